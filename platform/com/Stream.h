// Byte streams and byte arrays: IStream (a sequential stream with a seek pointer) and
// ILockBytes (random access bytes under a compound file), with the memory-backed and
// file-backed implementations of the component layer.
//
// Memory streams and byte arrays live on a `ByteStore`: a growable block of bytes that the
// caller may keep (and keep using) after the stream is gone, as a container keeps the block
// holding a control's saved state.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/sys/MemoryBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

// Access and sharing modes of streams and storages.
constexpr uint32_t STGM_READ = 0x0;
constexpr uint32_t STGM_WRITE = 0x1;
constexpr uint32_t STGM_READWRITE = 0x2;
constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
constexpr uint32_t STGM_SHARE_DENY_WRITE = 0x20;
constexpr uint32_t STGM_CREATE = 0x1000;
constexpr uint32_t STGM_TRANSACTED = 0x10000;

constexpr uint32_t STREAM_SEEK_SET = 0;
constexpr uint32_t STREAM_SEEK_CUR = 1;
constexpr uint32_t STREAM_SEEK_END = 2;

constexpr uint32_t STGTY_STORAGE = 1;
constexpr uint32_t STGTY_STREAM = 2;
constexpr uint32_t STGTY_LOCKBYTES = 3;

struct StatStg {
    std::u16string name;
    uint32_t type = STGTY_STREAM;
    uint64_t size = 0;
    Guid classId;
    uint32_t mode = 0;
};

struct IStream : IUnknown {
    static constexpr Guid iid = makeGuid(0x0000000C, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    // Reads up to `count` bytes; fewer (S_OK with *read < count) at the end.
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT Commit(uint32_t flags) = 0;
    virtual HRESULT Stat(StatStg* stat) = 0;
};

struct ILockBytes : IUnknown {
    static constexpr Guid iid = makeGuid(0x0000000A, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT Stat(StatStg* stat) = 0;
};

// A growable block of bytes. Memory streams and byte arrays share it with their creator.
class ByteStore {
public:
    virtual ~ByteStore() = default;
    virtual size_t size() const = 0;
    // Grows or shrinks the block, keeping its start; false when the memory is not there.
    virtual bool resize(size_t size) = 0;
    virtual uint8_t* data() = 0;
};

// The plain block: a vector.
class VectorByteStore : public ByteStore {
public:
    VectorByteStore() = default;
    explicit VectorByteStore(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }
    size_t size() const override { return m_bytes.size(); }
    bool resize(size_t size) override;
    uint8_t* data() override { return m_bytes.data(); }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// A movable memory block as a byte store. The block is not freed with the store unless
// `freeWithStore`; it moves as it grows (pointers a caller locked before are then stale).
std::shared_ptr<ByteStore> memoryBlockStore(MemoryHandle block, bool freeWithStore = false);

// A stream over the block, starting at offset 0. Writes overwrite from the seek position and
// grow the block; the block keeps its size otherwise (a save does not truncate it).
InterfacePtr<IStream> createStreamOnStore(std::shared_ptr<ByteStore> store);
// A byte array over the block.
InterfacePtr<ILockBytes> createLockBytesOnStore(std::shared_ptr<ByteStore> store);
// The same over a movable memory block (not freed with the stream or byte array). Memory
// blocks are limited to maximumMemoryBlockSize; a write past it fails with STG_E_MEDIUMFULL.
InterfacePtr<IStream> createStreamOnMemoryBlock(MemoryHandle block);
InterfacePtr<ILockBytes> createLockBytesOnMemoryBlock(MemoryHandle block);

// A byte array on a host file: opened for reading, or for reading and writing (created when
// `create`). Null with `status` set when the file cannot be opened.
InterfacePtr<ILockBytes> createLockBytesOnFile(const std::string& path, bool write, bool create, HRESULT* status = nullptr);

// Reads the whole rest of a stream (for tests and tools).
HRESULT readAll(IStream* stream, std::vector<uint8_t>& bytes);

} // namespace plat
