#include "platform/com/Stream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plat {

bool VectorByteStore::resize(size_t size)
{
    try {
        m_bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

namespace {

class MemoryBlockStore : public ByteStore {
public:
    MemoryBlockStore(MemoryHandle block, bool freeWithStore)
        : m_block(block)
        , m_free(freeWithStore)
    {
    }
    ~MemoryBlockStore() override
    {
        if (m_free)
            freeMemory(m_block);
    }
    size_t size() const override { return memorySize(m_block); }
    bool resize(size_t size) override
    {
        return reallocateMemory(m_block, size, MemoryFill::zero, MemoryMove::allowed);
    }
    // The block's memory stays where it is until it is resized, locked or not.
    uint8_t* data() override
    {
        void* pointer = lockMemory(m_block);
        if (pointer)
            unlockMemory(m_block);
        return static_cast<uint8_t*>(pointer);
    }

private:
    MemoryHandle m_block;
    bool m_free;
};

HRESULT readFromStore(ByteStore& store, uint64_t offset, void* buffer, uint32_t count, uint32_t* read)
{
    uint32_t available = 0;
    if (offset < store.size())
        available = uint32_t(std::min<uint64_t>(count, store.size() - offset));
    if (available)
        std::memcpy(buffer, store.data() + offset, available);
    if (read)
        *read = available;
    return S_OK;
}

HRESULT writeToStore(ByteStore& store, uint64_t offset, const void* buffer, uint32_t count, uint32_t* written)
{
    if (written)
        *written = 0;
    if (count == 0)
        return S_OK;
    uint64_t end = offset + count;
    if (end > maximumMemoryBlockSize)
        return STG_E_MEDIUMFULL;
    if (end > store.size() && !store.resize(size_t(end)))
        return STG_E_MEDIUMFULL;
    std::memcpy(store.data() + offset, buffer, count);
    if (written)
        *written = count;
    return S_OK;
}

class MemoryStream : public ComObject<IStream> {
public:
    explicit MemoryStream(std::shared_ptr<ByteStore> store)
        : m_store(std::move(store))
    {
    }

    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        uint32_t done = 0;
        HRESULT status = readFromStore(*m_store, m_position, buffer, count, &done);
        m_position += done;
        if (read)
            *read = done;
        return status;
    }

    HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override
    {
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        uint32_t done = 0;
        HRESULT status = writeToStore(*m_store, m_position, buffer, count, &done);
        m_position += done;
        if (written)
            *written = done;
        return status;
    }

    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) override
    {
        int64_t base;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = int64_t(m_position);
            break;
        case STREAM_SEEK_END:
            base = int64_t(m_store->size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        if ((move < 0 && base + move < 0) || (move > 0 && base > INT64_MAX - move))
            return STG_E_INVALIDFUNCTION;
        m_position = uint64_t(base + move);
        if (position)
            *position = m_position;
        return S_OK;
    }

    HRESULT SetSize(uint64_t size) override
    {
        if (size > maximumMemoryBlockSize || !m_store->resize(size_t(size)))
            return STG_E_MEDIUMFULL;
        return S_OK;
    }

    HRESULT Commit(uint32_t) override { return S_OK; }

    HRESULT Stat(StatStg* stat) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = StatStg {};
        stat->type = STGTY_STREAM;
        stat->size = m_store->size();
        stat->mode = STGM_READWRITE;
        return S_OK;
    }

private:
    std::shared_ptr<ByteStore> m_store;
    uint64_t m_position = 0;
};

class MemoryLockBytes : public ComObject<ILockBytes> {
public:
    explicit MemoryLockBytes(std::shared_ptr<ByteStore> store)
        : m_store(std::move(store))
    {
    }

    HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) override
    {
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        return readFromStore(*m_store, offset, buffer, count, read);
    }
    HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) override
    {
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        return writeToStore(*m_store, offset, buffer, count, written);
    }
    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(uint64_t size) override
    {
        if (size > maximumMemoryBlockSize || !m_store->resize(size_t(size)))
            return STG_E_MEDIUMFULL;
        return S_OK;
    }
    HRESULT Stat(StatStg* stat) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = StatStg {};
        stat->type = STGTY_LOCKBYTES;
        stat->size = m_store->size();
        return S_OK;
    }

private:
    std::shared_ptr<ByteStore> m_store;
};

} // namespace

std::shared_ptr<ByteStore> memoryBlockStore(MemoryHandle block, bool freeWithStore)
{
    return std::make_shared<MemoryBlockStore>(block, freeWithStore);
}

InterfacePtr<IStream> createStreamOnMemoryBlock(MemoryHandle block)
{
    return createStreamOnStore(memoryBlockStore(block));
}

InterfacePtr<ILockBytes> createLockBytesOnMemoryBlock(MemoryHandle block)
{
    return createLockBytesOnStore(memoryBlockStore(block));
}

InterfacePtr<IStream> createStreamOnStore(std::shared_ptr<ByteStore> store)
{
    return InterfacePtr<IStream>::adopt(new MemoryStream(std::move(store)));
}

InterfacePtr<ILockBytes> createLockBytesOnStore(std::shared_ptr<ByteStore> store)
{
    return InterfacePtr<ILockBytes>::adopt(new MemoryLockBytes(std::move(store)));
}

HRESULT readAll(IStream* stream, std::vector<uint8_t>& bytes)
{
    if (!stream)
        return E_POINTER;
    uint8_t buffer[65536];
    for (;;) {
        uint32_t read = 0;
        PLAT_RETURN_IF_FAILED(stream->Read(buffer, sizeof buffer, &read));
        if (read == 0)
            return S_OK;
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
}

} // namespace plat
