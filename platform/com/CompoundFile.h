// The compound file format: a small file system inside one file. The file is cut into
// sectors (512 bytes in version 3, 4096 in version 4) after a header; the allocation table
// (FAT, located through the header's list and the DIFAT sectors) chains the sectors of each
// stream; streams under 4096 bytes live in 64-byte mini sectors inside the mini stream (the
// root entry's stream), chained by the mini FAT; the directory is an array of 128-byte
// entries whose siblings form a tree ordered by name length, then by upper-case name.
//
// The reader trusts nothing: every sector index, chain and size is checked against the file,
// so a damaged file gives STG_E_DOCFILECORRUPT (or STG_E_INVALIDHEADER), never a loop, a
// crash or an allocation beyond the file's own size. The writer writes version 3.
#pragma once

#include "platform/com/Stream.h"

#include <map>
#include <memory>
#include <vector>

namespace plat {

namespace compound {

constexpr uint32_t freeSector = 0xFFFFFFFF;
constexpr uint32_t endOfChain = 0xFFFFFFFE;
constexpr uint32_t fatSector = 0xFFFFFFFD;
constexpr uint32_t difatSector = 0xFFFFFFFC;
constexpr uint32_t noStream = 0xFFFFFFFF;
constexpr uint32_t miniStreamCutoff = 4096;
constexpr uint32_t miniSectorSize = 64;
constexpr uint32_t directoryEntrySize = 128;
constexpr size_t maximumNameLength = 31; // characters, without the terminating zero

enum EntryType : uint8_t { unused = 0, storage = 1, stream = 2, root = 5 };

} // namespace compound

struct CompoundEntry {
    std::u16string name;
    uint8_t type = compound::unused;
    uint8_t color = 1;
    uint32_t left = compound::noStream;
    uint32_t right = compound::noStream;
    uint32_t child = compound::noStream;
    Guid classId;
    uint32_t stateBits = 0;
    uint32_t startSector = compound::endOfChain;
    uint64_t size = 0;
};

// The order of names in a directory tree: shorter first, then by upper-case characters.
int compareEntryNames(std::u16string_view left, std::u16string_view right);

class CompoundFileReader {
public:
    // Reads and checks the header, allocation tables and directory.
    static HRESULT open(ILockBytes* bytes, std::unique_ptr<CompoundFileReader>& reader);

    uint16_t majorVersion() const { return m_majorVersion; }
    uint32_t sectorSize() const { return m_sectorSize; }
    const std::vector<CompoundEntry>& entries() const { return m_entries; }
    // The entries of a storage (the root is entry 0), in name order.
    const std::vector<uint32_t>& children(uint32_t entry) const { return m_children[entry]; }
    // The child of `storage` named `name` (case ignored); noStream when none.
    uint32_t find(uint32_t storage, std::u16string_view name) const;

    // Reads stream bytes; fewer than asked at the end of the stream.
    HRESULT read(uint32_t entry, uint64_t offset, void* buffer, uint32_t count, uint32_t* read);

private:
    explicit CompoundFileReader(ILockBytes* bytes);
    HRESULT load();
    HRESULT readSector(uint32_t sector, uint8_t* buffer);
    HRESULT followChain(uint32_t start, uint64_t neededSectors, std::vector<uint32_t>& sectors) const;
    HRESULT followMiniChain(uint32_t start, uint64_t neededSectors, std::vector<uint32_t>& sectors) const;
    HRESULT readRegular(const std::vector<uint32_t>& chain, uint64_t offset, uint8_t* buffer, uint32_t count);
    HRESULT buildTree();
    const std::vector<uint32_t>* chainOf(uint32_t entry, HRESULT& status);

    InterfacePtr<ILockBytes> m_bytes;
    uint64_t m_fileSize = 0;
    uint16_t m_majorVersion = 3;
    uint32_t m_sectorSize = 512;
    uint32_t m_sectorCount = 0;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<uint32_t> m_miniStreamChain;
    uint64_t m_miniStreamSize = 0;
    std::vector<CompoundEntry> m_entries;
    std::vector<std::vector<uint32_t>> m_children;
    std::map<uint32_t, std::vector<uint32_t>> m_chains; // sector (or mini sector) chain per stream entry
    uint64_t m_cachedChainEntries = 0;
};

// A storage or stream to write: a storage has children, a stream has data.
struct CompoundNode {
    std::u16string name;
    bool isStorage = false;
    Guid classId;
    std::vector<uint8_t> data;
    std::vector<std::unique_ptr<CompoundNode>> children;

    CompoundNode* findChild(std::u16string_view name) const;
};

// Lays out a version 3 file holding the tree under `root` (the root storage's name is written
// as "Root Entry").
HRESULT writeCompoundFile(const CompoundNode& root, std::vector<uint8_t>& file);

} // namespace plat
