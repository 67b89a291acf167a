#include "platform/com/CompoundFile.h"

#include "platform/com/Bstr.h"

#include <algorithm>
#include <cstring>

namespace plat {

using namespace compound;

namespace {

const uint8_t signature[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
constexpr uint32_t headerSize = 512;
constexpr uint32_t headerDifatCount = 109;

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t get64(const uint8_t* p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }
void put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void put64(uint8_t* p, uint64_t v)
{
    put32(p, uint32_t(v));
    put32(p + 4, uint32_t(v >> 32));
}

char16_t upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

uint64_t divideRoundingUp(uint64_t value, uint64_t divisor)
{
    return value / divisor + (value % divisor ? 1 : 0);
}

} // namespace

int compareEntryNames(std::u16string_view left, std::u16string_view right)
{
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    for (size_t i = 0; i < left.size(); ++i) {
        char16_t a = upper(left[i]);
        char16_t b = upper(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

CompoundFileReader::CompoundFileReader(ILockBytes* bytes)
    : m_bytes(bytes)
{
}

HRESULT CompoundFileReader::open(ILockBytes* bytes, std::unique_ptr<CompoundFileReader>& reader)
{
    if (!bytes)
        return STG_E_INVALIDPOINTER;
    std::unique_ptr<CompoundFileReader> created(new CompoundFileReader(bytes));
    PLAT_RETURN_IF_FAILED(created->load());
    reader = std::move(created);
    return S_OK;
}

HRESULT CompoundFileReader::readSector(uint32_t sector, uint8_t* buffer)
{
    if (sector >= m_sectorCount)
        return STG_E_DOCFILECORRUPT;
    uint32_t read = 0;
    PLAT_RETURN_IF_FAILED(m_bytes->ReadAt((uint64_t(sector) + 1) * m_sectorSize, buffer, m_sectorSize, &read));
    if (read < m_sectorSize) {
        // Only the last sector of a file may end early; its missing tail reads as zeros.
        if ((uint64_t(sector) + 1) * m_sectorSize + read < m_fileSize)
            return STG_E_DOCFILECORRUPT;
        std::memset(buffer + read, 0, m_sectorSize - read);
    }
    return S_OK;
}

HRESULT CompoundFileReader::followChain(uint32_t start, uint64_t neededSectors, std::vector<uint32_t>& sectors) const
{
    sectors.clear();
    uint32_t sector = start;
    // A chain never holds more sectors than the file: longer means a loop.
    while (sector != endOfChain && sectors.size() < neededSectors) {
        if (sector >= m_sectorCount || sector >= m_fat.size() || sectors.size() >= m_sectorCount)
            return STG_E_DOCFILECORRUPT;
        sectors.push_back(sector);
        sector = m_fat[sector];
    }
    if (neededSectors != UINT64_MAX && sectors.size() < neededSectors)
        return STG_E_DOCFILECORRUPT;
    return S_OK;
}

HRESULT CompoundFileReader::followMiniChain(uint32_t start, uint64_t neededSectors, std::vector<uint32_t>& sectors) const
{
    sectors.clear();
    uint64_t miniSectorCount = divideRoundingUp(m_miniStreamSize, miniSectorSize);
    uint32_t sector = start;
    while (sector != endOfChain && sectors.size() < neededSectors) {
        if (sector >= miniSectorCount || sector >= m_miniFat.size() || sectors.size() >= miniSectorCount)
            return STG_E_DOCFILECORRUPT;
        sectors.push_back(sector);
        sector = m_miniFat[sector];
    }
    if (sectors.size() < neededSectors)
        return STG_E_DOCFILECORRUPT;
    return S_OK;
}

HRESULT CompoundFileReader::load()
{
    StatStg stat;
    PLAT_RETURN_IF_FAILED(m_bytes->Stat(&stat));
    m_fileSize = stat.size;
    uint8_t header[headerSize];
    uint32_t read = 0;
    PLAT_RETURN_IF_FAILED(m_bytes->ReadAt(0, header, headerSize, &read));
    if (read < headerSize || std::memcmp(header, signature, sizeof signature) != 0)
        return STG_E_INVALIDHEADER;
    m_majorVersion = get16(header + 0x1A);
    uint16_t byteOrder = get16(header + 0x1C);
    uint16_t sectorShift = get16(header + 0x1E);
    uint16_t miniSectorShift = get16(header + 0x20);
    if (byteOrder != 0xFFFE || miniSectorShift != 6)
        return STG_E_INVALIDHEADER;
    if (!((m_majorVersion == 3 && sectorShift == 9) || (m_majorVersion == 4 && sectorShift == 12)))
        return STG_E_INVALIDHEADER;
    m_sectorSize = 1u << sectorShift;
    uint64_t totalSectors = divideRoundingUp(m_fileSize, m_sectorSize);
    m_sectorCount = totalSectors > 0 ? uint32_t(std::min<uint64_t>(totalSectors - 1, 0xFFFFFFFAu)) : 0;
    uint32_t fatCount = get32(header + 0x2C);
    uint32_t firstDirectory = get32(header + 0x30);
    uint32_t cutoff = get32(header + 0x38);
    uint32_t firstMiniFat = get32(header + 0x3C);
    uint32_t firstDifat = get32(header + 0x44);
    uint32_t difatCount = get32(header + 0x48);
    if (cutoff != miniStreamCutoff)
        return STG_E_INVALIDHEADER;
    if (fatCount > m_sectorCount || difatCount > m_sectorCount)
        return STG_E_DOCFILECORRUPT;

    // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<uint32_t> fatSectors;
    for (uint32_t i = 0; i < headerDifatCount && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(get32(header + 0x4C + 4 * i));
    std::vector<uint8_t> sector(m_sectorSize);
    uint32_t entriesPerSector = m_sectorSize / 4;
    uint32_t difatSectorsRead = 0;
    for (uint32_t next = firstDifat; fatSectors.size() < fatCount;) {
        if (next == endOfChain || next == freeSector || difatSectorsRead >= m_sectorCount)
            return STG_E_DOCFILECORRUPT;
        PLAT_RETURN_IF_FAILED(readSector(next, sector.data()));
        ++difatSectorsRead;
        for (uint32_t i = 0; i + 1 < entriesPerSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(get32(sector.data() + 4 * i));
        next = get32(sector.data() + 4 * (entriesPerSector - 1));
    }
    m_fat.reserve(size_t(fatCount) * entriesPerSector);
    for (uint32_t fatSectorIndex : fatSectors) {
        PLAT_RETURN_IF_FAILED(readSector(fatSectorIndex, sector.data()));
        for (uint32_t i = 0; i < entriesPerSector; ++i)
            m_fat.push_back(get32(sector.data() + 4 * i));
    }

    // The directory.
    std::vector<uint32_t> directoryChain;
    PLAT_RETURN_IF_FAILED(followChain(firstDirectory, UINT64_MAX, directoryChain));
    if (directoryChain.empty())
        return STG_E_DOCFILECORRUPT;
    uint32_t entriesPerDirectorySector = m_sectorSize / directoryEntrySize;
    m_entries.reserve(directoryChain.size() * entriesPerDirectorySector);
    for (uint32_t directorySector : directoryChain) {
        PLAT_RETURN_IF_FAILED(readSector(directorySector, sector.data()));
        for (uint32_t i = 0; i < entriesPerDirectorySector; ++i) {
            const uint8_t* raw = sector.data() + i * directoryEntrySize;
            CompoundEntry entry;
            entry.type = raw[0x42];
            uint16_t nameBytes = get16(raw + 0x40);
            if (entry.type == storage || entry.type == stream || entry.type == root) {
                if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2)
                    return STG_E_DOCFILECORRUPT;
                for (uint16_t c = 0; c + 1 < nameBytes / 2; ++c)
                    entry.name.push_back(char16_t(get16(raw + 2 * c)));
            } else {
                entry.type = unused;
            }
            entry.color = raw[0x43];
            entry.left = get32(raw + 0x44);
            entry.right = get32(raw + 0x48);
            entry.child = get32(raw + 0x4C);
            entry.classId = Guid::fromBytes(raw + 0x50);
            entry.stateBits = get32(raw + 0x60);
            entry.startSector = get32(raw + 0x74);
            // Version 3 files may leave garbage in the size's high half.
            entry.size = m_majorVersion == 3 ? get32(raw + 0x78) : get64(raw + 0x78);
            m_entries.push_back(std::move(entry));
        }
    }
    if (m_entries[0].type != root)
        return STG_E_DOCFILECORRUPT;

    // The mini stream (the root entry's stream) and its allocation table.
    m_miniStreamSize = m_entries[0].size;
    if (m_miniStreamSize > uint64_t(m_sectorCount) * m_sectorSize)
        return STG_E_DOCFILECORRUPT;
    PLAT_RETURN_IF_FAILED(followChain(m_entries[0].startSector, divideRoundingUp(m_miniStreamSize, m_sectorSize), m_miniStreamChain));
    if (firstMiniFat != endOfChain && firstMiniFat != freeSector) {
        std::vector<uint32_t> miniFatChain;
        PLAT_RETURN_IF_FAILED(followChain(firstMiniFat, UINT64_MAX, miniFatChain));
        m_miniFat.reserve(miniFatChain.size() * entriesPerSector);
        for (uint32_t miniFatSector : miniFatChain) {
            PLAT_RETURN_IF_FAILED(readSector(miniFatSector, sector.data()));
            for (uint32_t i = 0; i < entriesPerSector; ++i)
                m_miniFat.push_back(get32(sector.data() + 4 * i));
        }
    }
    return buildTree();
}

HRESULT CompoundFileReader::buildTree()
{
    m_children.assign(m_entries.size(), {});
    std::vector<bool> visited(m_entries.size(), false);
    visited[0] = true;
    // Each storage's siblings tree, walked in order with an explicit stack (no recursion on
    // file data); an entry reached twice means a cycle or shared subtree.
    std::vector<uint32_t> storages { 0 };
    while (!storages.empty()) {
        uint32_t parent = storages.back();
        storages.pop_back();
        std::vector<uint32_t> stack;
        uint32_t current = m_entries[parent].child;
        while (current != noStream || !stack.empty()) {
            while (current != noStream) {
                if (current >= m_entries.size() || visited[current] || m_entries[current].type == unused
                    || m_entries[current].type == root)
                    return STG_E_DOCFILECORRUPT;
                visited[current] = true;
                stack.push_back(current);
                current = m_entries[current].left;
            }
            uint32_t entry = stack.back();
            stack.pop_back();
            m_children[parent].push_back(entry);
            if (m_entries[entry].type == storage)
                storages.push_back(entry);
            current = m_entries[entry].right;
        }
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CompoundEntry& entry = m_entries[i];
        if (entry.type != stream)
            continue;
        uint64_t limit = entry.size < miniStreamCutoff ? m_miniStreamSize : uint64_t(m_sectorCount) * m_sectorSize;
        if (entry.size > limit)
            return STG_E_DOCFILECORRUPT;
    }
    return S_OK;
}

uint32_t CompoundFileReader::find(uint32_t storageEntry, std::u16string_view name) const
{
    if (storageEntry >= m_children.size())
        return noStream;
    for (uint32_t child : m_children[storageEntry]) {
        if (compareEntryNames(m_entries[child].name, name) == 0)
            return child;
    }
    return noStream;
}

const std::vector<uint32_t>* CompoundFileReader::chainOf(uint32_t entry, HRESULT& status)
{
    auto found = m_chains.find(entry);
    if (found != m_chains.end())
        return &found->second;
    const CompoundEntry& item = m_entries[entry];
    std::vector<uint32_t> chain;
    if (item.size < miniStreamCutoff)
        status = followMiniChain(item.startSector, divideRoundingUp(item.size, miniSectorSize), chain);
    else
        status = followChain(item.startSector, divideRoundingUp(item.size, m_sectorSize), chain);
    if (failed(status))
        return nullptr;
    // Streams of a damaged file may all claim the same long chain: the cache never holds more
    // entries than twice the file's sectors (and mini sectors), so it stays within the file's size.
    uint64_t limit = 2 * (uint64_t(m_sectorCount) + divideRoundingUp(m_miniStreamSize, miniSectorSize)) + 64;
    if (m_cachedChainEntries + chain.size() > limit) {
        m_chains.clear();
        m_cachedChainEntries = 0;
    }
    m_cachedChainEntries += chain.size();
    return &m_chains.emplace(entry, std::move(chain)).first->second;
}

HRESULT CompoundFileReader::readRegular(const std::vector<uint32_t>& chain, uint64_t offset, uint8_t* buffer, uint32_t count)
{
    while (count > 0) {
        uint64_t index = offset / m_sectorSize;
        uint32_t within = uint32_t(offset % m_sectorSize);
        if (index >= chain.size())
            return STG_E_DOCFILECORRUPT;
        // Contiguous sectors are read in one go.
        uint64_t run = 1;
        while (index + run < chain.size() && chain[index + run] == chain[index] + run
            && (run * m_sectorSize - within) < count)
            ++run;
        uint32_t length = uint32_t(std::min<uint64_t>(count, run * m_sectorSize - within));
        uint64_t fileOffset = (uint64_t(chain[index]) + 1) * m_sectorSize + within;
        uint32_t read = 0;
        PLAT_RETURN_IF_FAILED(m_bytes->ReadAt(fileOffset, buffer, length, &read));
        if (read < length)
            return STG_E_DOCFILECORRUPT; // the file ends inside the stream
        buffer += length;
        offset += length;
        count -= length;
    }
    return S_OK;
}

HRESULT CompoundFileReader::read(uint32_t entry, uint64_t offset, void* output, uint32_t count, uint32_t* read)
{
    if (read)
        *read = 0;
    if (entry >= m_entries.size() || m_entries[entry].type != stream)
        return STG_E_INVALIDHANDLE;
    const CompoundEntry& item = m_entries[entry];
    if (offset >= item.size || count == 0)
        return S_OK;
    uint32_t wanted = uint32_t(std::min<uint64_t>(count, item.size - offset));
    HRESULT status = S_OK;
    const std::vector<uint32_t>* chain = chainOf(entry, status);
    if (!chain)
        return status;
    auto* buffer = static_cast<uint8_t*>(output);
    if (item.size >= miniStreamCutoff) {
        status = readRegular(*chain, offset, buffer, wanted);
    } else {
        uint32_t remaining = wanted;
        uint64_t position = offset;
        while (remaining > 0 && succeeded(status)) {
            uint64_t index = position / miniSectorSize;
            uint32_t within = uint32_t(position % miniSectorSize);
            uint32_t length = std::min(remaining, miniSectorSize - within);
            status = readRegular(m_miniStreamChain, uint64_t((*chain)[index]) * miniSectorSize + within, buffer, length);
            buffer += length;
            position += length;
            remaining -= length;
        }
    }
    if (failed(status))
        return status;
    if (read)
        *read = wanted;
    return S_OK;
}

CompoundNode* CompoundNode::findChild(std::u16string_view childName) const
{
    for (const auto& child : children) {
        if (compareEntryNames(child->name, childName) == 0)
            return child.get();
    }
    return nullptr;
}

namespace {

// The directory as the writer lays it out: entry 0 is the root.
struct FlatEntry {
    const CompoundNode* node;
    CompoundEntry entry;
};

// Builds a balanced tree over `sorted` (indices into `flat`) and answers its top; nodes on
// the deepest level are red, the others black, which keeps the tree a valid red-black tree.
uint32_t buildSiblingTree(std::vector<FlatEntry>& flat, const std::vector<uint32_t>& sorted, size_t begin, size_t end,
    int depth, int deepest)
{
    if (begin >= end)
        return noStream;
    size_t middle = begin + (end - begin) / 2;
    CompoundEntry& entry = flat[sorted[middle]].entry;
    entry.color = depth == deepest && depth > 0 ? 0 : 1;
    entry.left = buildSiblingTree(flat, sorted, begin, middle, depth + 1, deepest);
    entry.right = buildSiblingTree(flat, sorted, middle + 1, end, depth + 1, deepest);
    return sorted[middle];
}

int treeDepth(size_t count)
{
    int depth = -1;
    while (count > 0) {
        ++depth;
        count /= 2;
    }
    return depth; // depth of the deepest level of a midpoint tree with `count` nodes, 0-based
}

void flatten(const CompoundNode& node, std::vector<FlatEntry>& flat, uint32_t index)
{
    std::vector<uint32_t> childIndices;
    for (const auto& child : node.children) {
        FlatEntry item { child.get(), {} };
        item.entry.name = child->name;
        item.entry.type = child->isStorage ? storage : stream;
        item.entry.classId = child->classId;
        flat.push_back(item);
        childIndices.push_back(uint32_t(flat.size() - 1));
    }
    std::sort(childIndices.begin(), childIndices.end(), [&](uint32_t a, uint32_t b) {
        return compareEntryNames(flat[a].entry.name, flat[b].entry.name) < 0;
    });
    // Midpoint trees are filled level by level except the last; its depth is floor(log2(n)).
    int deepest = childIndices.empty() ? 0 : treeDepth(childIndices.size());
    uint32_t top = buildSiblingTree(flat, childIndices, 0, childIndices.size(), 0, deepest);
    flat[index].entry.child = top;
    for (uint32_t childIndex : childIndices) {
        if (flat[childIndex].node->isStorage)
            flatten(*flat[childIndex].node, flat, childIndex);
    }
}

} // namespace

HRESULT writeCompoundFile(const CompoundNode& rootNode, std::vector<uint8_t>& file)
{
    constexpr uint32_t sectorSize = 512;
    constexpr uint32_t entriesPerSector = sectorSize / 4;

    std::vector<FlatEntry> flat;
    FlatEntry rootEntry { &rootNode, {} };
    rootEntry.entry.name = u"Root Entry";
    rootEntry.entry.type = root;
    rootEntry.entry.classId = rootNode.classId;
    flat.push_back(rootEntry);
    flatten(rootNode, flat, 0);
    for (const FlatEntry& item : flat) {
        if (item.entry.name.size() > maximumNameLength)
            return STG_E_INVALIDNAME;
        if (!item.node->isStorage && item.node->data.size() > 0xFFFFFFFFull)
            return STG_E_MEDIUMFULL;
    }

    // The mini stream: small streams, each rounded up to whole mini sectors.
    std::vector<uint8_t> miniStream;
    std::vector<uint32_t> miniFat;
    for (size_t i = 1; i < flat.size(); ++i) {
        const CompoundNode& node = *flat[i].node;
        CompoundEntry& entry = flat[i].entry;
        if (node.isStorage) {
            entry.startSector = 0;
            continue;
        }
        entry.size = node.data.size();
        if (node.data.empty() || node.data.size() >= miniStreamCutoff) {
            entry.startSector = endOfChain;
            continue;
        }
        uint32_t first = uint32_t(miniFat.size());
        uint32_t count = uint32_t(divideRoundingUp(node.data.size(), miniSectorSize));
        for (uint32_t k = 0; k < count; ++k)
            miniFat.push_back(k + 1 < count ? first + k + 1 : endOfChain);
        entry.startSector = first;
        miniStream.insert(miniStream.end(), node.data.begin(), node.data.end());
        miniStream.resize(size_t(miniFat.size()) * miniSectorSize, 0);
    }

    uint32_t directorySectors = uint32_t(divideRoundingUp(flat.size(), sectorSize / directoryEntrySize));
    uint32_t miniFatSectors = uint32_t(divideRoundingUp(miniFat.size(), entriesPerSector));
    uint32_t miniStreamSectors = uint32_t(divideRoundingUp(miniStream.size(), sectorSize));
    uint64_t dataSectors = 0;
    for (size_t i = 1; i < flat.size(); ++i) {
        if (!flat[i].node->isStorage && flat[i].node->data.size() >= miniStreamCutoff)
            dataSectors += divideRoundingUp(flat[i].node->data.size(), sectorSize);
    }
    uint64_t contentSectors = directorySectors + miniFatSectors + miniStreamSectors + dataSectors;
    // The FAT must also cover its own sectors and the DIFAT sectors that list it.
    uint64_t fatSectors = 1;
    uint64_t difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > headerDifatCount ? divideRoundingUp(fatSectors - headerDifatCount, entriesPerSector - 1) : 0;
        uint64_t total = contentSectors + fatSectors + difatSectors;
        if (fatSectors * entriesPerSector >= total)
            break;
        ++fatSectors;
    }
    uint64_t totalSectors = contentSectors + fatSectors + difatSectors;
    if (totalSectors >= 0xFFFFFFF0ull)
        return STG_E_MEDIUMFULL;

    std::vector<uint32_t> fat(size_t(fatSectors) * entriesPerSector, freeSector);
    uint32_t next = 0;
    auto chainRun = [&](uint32_t count) -> uint32_t {
        if (count == 0)
            return endOfChain;
        uint32_t first = next;
        for (uint32_t k = 0; k < count; ++k)
            fat[first + k] = k + 1 < count ? first + k + 1 : endOfChain;
        next += count;
        return first;
    };
    uint32_t firstFat = next;
    for (uint64_t k = 0; k < fatSectors; ++k)
        fat[next++] = fatSector;
    uint32_t firstDifat = difatSectors ? next : endOfChain;
    for (uint64_t k = 0; k < difatSectors; ++k)
        fat[next++] = difatSector;
    uint32_t firstDirectory = chainRun(directorySectors);
    uint32_t firstMiniFat = chainRun(miniFatSectors);
    uint32_t miniStreamStart = chainRun(miniStreamSectors);
    flat[0].entry.startSector = miniStream.empty() ? endOfChain : miniStreamStart;
    flat[0].entry.size = miniStream.size();
    std::vector<std::pair<uint32_t, const std::vector<uint8_t>*>> bigStreams;
    for (size_t i = 1; i < flat.size(); ++i) {
        const CompoundNode& node = *flat[i].node;
        if (!node.isStorage && node.data.size() >= miniStreamCutoff) {
            flat[i].entry.startSector = chainRun(uint32_t(divideRoundingUp(node.data.size(), sectorSize)));
            bigStreams.emplace_back(flat[i].entry.startSector, &node.data);
        }
    }

    file.assign(size_t(headerSize + totalSectors * sectorSize), 0);
    auto sectorAt = [&](uint32_t sector) { return file.data() + headerSize + size_t(sector) * sectorSize; };

    uint8_t* header = file.data();
    std::memcpy(header, signature, sizeof signature);
    put16(header + 0x18, 0x3E);
    put16(header + 0x1A, 3);
    put16(header + 0x1C, 0xFFFE);
    put16(header + 0x1E, 9);
    put16(header + 0x20, 6);
    put32(header + 0x2C, uint32_t(fatSectors));
    put32(header + 0x30, firstDirectory);
    put32(header + 0x38, miniStreamCutoff);
    put32(header + 0x3C, miniFat.empty() ? endOfChain : firstMiniFat);
    put32(header + 0x40, miniFatSectors);
    put32(header + 0x44, firstDifat);
    put32(header + 0x48, uint32_t(difatSectors));
    for (uint32_t i = 0; i < headerDifatCount; ++i)
        put32(header + 0x4C + 4 * i, i < fatSectors ? firstFat + i : freeSector);
    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (uint64_t d = 0; d < difatSectors; ++d) {
        uint8_t* sector = sectorAt(uint32_t(firstDifat + d));
        for (uint32_t i = 0; i + 1 < entriesPerSector; ++i) {
            uint64_t fatIndex = headerDifatCount + d * (entriesPerSector - 1) + i;
            put32(sector + 4 * i, fatIndex < fatSectors ? uint32_t(firstFat + fatIndex) : freeSector);
        }
        put32(sector + 4 * (entriesPerSector - 1), d + 1 < difatSectors ? uint32_t(firstDifat + d + 1) : endOfChain);
    }
    for (size_t i = 0; i < fat.size(); ++i)
        put32(sectorAt(firstFat) + 4 * i, fat[i]);
    // Directory, padded with unused entries.
    for (size_t i = 0; i < size_t(directorySectors) * (sectorSize / directoryEntrySize); ++i) {
        uint8_t* raw = sectorAt(firstDirectory) + i * directoryEntrySize;
        if (i >= flat.size()) {
            put32(raw + 0x44, noStream);
            put32(raw + 0x48, noStream);
            put32(raw + 0x4C, noStream);
            continue;
        }
        const CompoundEntry& entry = flat[i].entry;
        for (size_t c = 0; c < entry.name.size(); ++c)
            put16(raw + 2 * c, entry.name[c]);
        put16(raw + 0x40, uint16_t((entry.name.size() + 1) * 2));
        raw[0x42] = entry.type;
        raw[0x43] = entry.color;
        put32(raw + 0x44, entry.left);
        put32(raw + 0x48, entry.right);
        put32(raw + 0x4C, entry.child);
        auto classBytes = entry.classId.bytes();
        std::memcpy(raw + 0x50, classBytes.data(), 16);
        put32(raw + 0x74, entry.type == storage ? 0 : entry.startSector);
        put64(raw + 0x78, entry.type == storage ? 0 : entry.size);
    }
    // Mini FAT padded with free entries, mini stream, large streams.
    for (size_t i = 0; i < size_t(miniFatSectors) * entriesPerSector; ++i)
        put32(sectorAt(firstMiniFat) + 4 * i, i < miniFat.size() ? miniFat[i] : freeSector);
    if (!miniStream.empty())
        std::memcpy(sectorAt(miniStreamStart), miniStream.data(), miniStream.size());
    for (const auto& [start, data] : bigStreams)
        std::memcpy(sectorAt(start), data->data(), data->size());
    return S_OK;
}

} // namespace plat
