#include "platform/com/Storage.h"

#include "platform/com/CompoundFile.h"
#include "platform/sys/PathMapping.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

bool writable(uint32_t mode)
{
    return (mode & (STGM_WRITE | STGM_READWRITE)) != 0;
}

bool validName(const char16_t* name)
{
    if (!name || !*name)
        return false;
    std::u16string_view text(name);
    if (text.size() > compound::maximumNameLength)
        return false;
    return text.find_first_of(u"/\\:!") == std::u16string_view::npos;
}

// What every storage and stream of one compound file shares. Reading documents read through
// `reader`; writable ones keep the tree in `root` and write it back to `bytes`.
struct Document {
    InterfacePtr<ILockBytes> bytes;
    bool canWrite = false;
    bool dirty = false;
    std::unique_ptr<CompoundFileReader> reader;
    CompoundNode root;
    std::vector<std::unique_ptr<CompoundNode>> detached; // removed elements that open streams may still use

    ~Document()
    {
        if (canWrite && dirty)
            flush();
    }

    HRESULT flush()
    {
        std::vector<uint8_t> file;
        PLAT_RETURN_IF_FAILED(writeCompoundFile(root, file));
        PLAT_RETURN_IF_FAILED(bytes->SetSize(file.size()));
        uint32_t written = 0;
        PLAT_RETURN_IF_FAILED(bytes->WriteAt(0, file.data(), uint32_t(file.size()), &written));
        if (written != file.size())
            return STG_E_WRITEFAULT;
        dirty = false;
        return bytes->Flush();
    }
};

// Copies a storage of a read document into writable nodes (opening a file for writing).
// `budget` is what is left of the file's size: damaged files whose streams share sectors
// cannot make the copy larger than the file.
HRESULT materialize(CompoundFileReader& reader, uint32_t entry, CompoundNode& node, uint64_t& budget, int depth = 0)
{
    if (depth > 256)
        return STG_E_DOCFILECORRUPT; // no real document nests storages this deep

    node.classId = reader.entries()[entry].classId;
    for (uint32_t child : reader.children(entry)) {
        const CompoundEntry& item = reader.entries()[child];
        auto childNode = std::make_unique<CompoundNode>();
        childNode->name = item.name;
        childNode->isStorage = item.type == compound::storage;
        if (childNode->isStorage) {
            PLAT_RETURN_IF_FAILED(materialize(reader, child, *childNode, budget, depth + 1));
        } else {
            if (item.size > budget)
                return STG_E_DOCFILECORRUPT;
            budget -= item.size;
            childNode->data.resize(size_t(item.size));
            uint32_t read = 0;
            PLAT_RETURN_IF_FAILED(reader.read(child, 0, childNode->data.data(), uint32_t(item.size), &read));
        }
        node.children.push_back(std::move(childNode));
    }
    return S_OK;
}

class ReadStream : public ComObject<IStream> {
public:
    ReadStream(std::shared_ptr<Document> document, uint32_t entry)
        : m_document(std::move(document))
        , m_entry(entry)
    {
    }

    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        uint32_t done = 0;
        HRESULT status = m_document->reader->read(m_entry, m_position, buffer, count, &done);
        m_position += done;
        if (read)
            *read = done;
        return status;
    }
    HRESULT Write(const void*, uint32_t, uint32_t* written) override
    {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) override
    {
        int64_t base = origin == STREAM_SEEK_SET ? 0
            : origin == STREAM_SEEK_CUR          ? int64_t(m_position)
                                                 : int64_t(m_document->reader->entries()[m_entry].size);
        if (origin > STREAM_SEEK_END || (move < 0 && base + move < 0))
            return STG_E_INVALIDFUNCTION;
        m_position = uint64_t(base + move);
        if (position)
            *position = m_position;
        return S_OK;
    }
    HRESULT SetSize(uint64_t) override { return STG_E_ACCESSDENIED; }
    HRESULT Commit(uint32_t) override { return S_OK; }
    HRESULT Stat(StatStg* stat) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        const CompoundEntry& entry = m_document->reader->entries()[m_entry];
        *stat = StatStg { entry.name, STGTY_STREAM, entry.size, entry.classId, STGM_READ };
        return S_OK;
    }

private:
    std::shared_ptr<Document> m_document;
    uint32_t m_entry;
    uint64_t m_position = 0;
};

class WriteStream : public ComObject<IStream> {
public:
    WriteStream(std::shared_ptr<Document> document, CompoundNode* node, bool canWrite)
        : m_document(std::move(document))
        , m_node(node)
        , m_canWrite(canWrite)
    {
    }

    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        uint32_t done = 0;
        if (m_position < m_node->data.size())
            done = uint32_t(std::min<uint64_t>(count, m_node->data.size() - m_position));
        if (done)
            std::memcpy(buffer, m_node->data.data() + m_position, done);
        m_position += done;
        if (read)
            *read = done;
        return S_OK;
    }
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override
    {
        if (written)
            *written = 0;
        if (!m_canWrite)
            return STG_E_ACCESSDENIED;
        if (count == 0)
            return S_OK;
        uint64_t end = m_position + count;
        if (end > 0xFFFFFFFFull)
            return STG_E_MEDIUMFULL;
        if (end > m_node->data.size())
            m_node->data.resize(size_t(end));
        std::memcpy(m_node->data.data() + m_position, buffer, count);
        m_position = end;
        m_document->dirty = true;
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) override
    {
        int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? int64_t(m_position) : int64_t(m_node->data.size());
        if (origin > STREAM_SEEK_END || (move < 0 && base + move < 0))
            return STG_E_INVALIDFUNCTION;
        m_position = uint64_t(base + move);
        if (position)
            *position = m_position;
        return S_OK;
    }
    HRESULT SetSize(uint64_t size) override
    {
        if (!m_canWrite)
            return STG_E_ACCESSDENIED;
        if (size > 0xFFFFFFFFull)
            return STG_E_MEDIUMFULL;
        m_node->data.resize(size_t(size));
        m_document->dirty = true;
        return S_OK;
    }
    HRESULT Commit(uint32_t) override { return S_OK; }
    HRESULT Stat(StatStg* stat) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = StatStg { m_node->name, STGTY_STREAM, m_node->data.size(), m_node->classId, m_canWrite ? STGM_READWRITE : STGM_READ };
        return S_OK;
    }

private:
    std::shared_ptr<Document> m_document;
    CompoundNode* m_node;
    bool m_canWrite;
    uint64_t m_position = 0;
};

class StorageObject : public ComObject<IStorage> {
public:
    // A storage of a read document (by entry) or of a writable one (by node).
    StorageObject(std::shared_ptr<Document> document, uint32_t entry, CompoundNode* node, bool isRoot)
        : m_document(std::move(document))
        , m_entry(entry)
        , m_node(node)
        , m_isRoot(isRoot)
    {
    }

    HRESULT CreateStream(const char16_t* name, uint32_t mode, IStream** stream) override
    {
        if (!stream)
            return STG_E_INVALIDPOINTER;
        *stream = nullptr;
        CompoundNode* node = nullptr;
        if (HRESULT made = createChild(name, mode, false, node); made != S_OK)
            return made;
        *stream = new WriteStream(m_document, node, true);
        return S_OK;
    }

    HRESULT OpenStream(const char16_t* name, uint32_t mode, IStream** stream) override
    {
        if (!stream)
            return STG_E_INVALIDPOINTER;
        *stream = nullptr;
        if (!name)
            return STG_E_INVALIDNAME;
        if (m_node) {
            CompoundNode* node = m_node->findChild(name);
            if (!node || node->isStorage)
                return STG_E_FILENOTFOUND;
            *stream = new WriteStream(m_document, node, writable(mode));
            return S_OK;
        }
        if (writable(mode))
            return STG_E_ACCESSDENIED;
        uint32_t entry = m_document->reader->find(m_entry, name);
        if (entry == compound::noStream || m_document->reader->entries()[entry].type != compound::stream)
            return STG_E_FILENOTFOUND;
        *stream = new ReadStream(m_document, entry);
        return S_OK;
    }

    HRESULT CreateStorage(const char16_t* name, uint32_t mode, IStorage** storage) override
    {
        if (!storage)
            return STG_E_INVALIDPOINTER;
        *storage = nullptr;
        CompoundNode* node = nullptr;
        if (HRESULT made = createChild(name, mode, true, node); made != S_OK)
            return made;
        *storage = new StorageObject(m_document, 0, node, false);
        return S_OK;
    }

    HRESULT OpenStorage(const char16_t* name, uint32_t mode, IStorage** storage) override
    {
        if (!storage)
            return STG_E_INVALIDPOINTER;
        *storage = nullptr;
        if (!name)
            return STG_E_INVALIDNAME;
        if (m_node) {
            CompoundNode* node = m_node->findChild(name);
            if (!node || !node->isStorage)
                return STG_E_FILENOTFOUND;
            *storage = new StorageObject(m_document, 0, node, false);
            return S_OK;
        }
        if (writable(mode))
            return STG_E_ACCESSDENIED;
        uint32_t entry = m_document->reader->find(m_entry, name);
        if (entry == compound::noStream || m_document->reader->entries()[entry].type != compound::storage)
            return STG_E_FILENOTFOUND;
        *storage = new StorageObject(m_document, entry, nullptr, false);
        return S_OK;
    }

    HRESULT DestroyElement(const char16_t* name) override
    {
        if (!name)
            return STG_E_INVALIDNAME;
        if (!m_node)
            return STG_E_ACCESSDENIED;
        return removeChild(name) ? S_OK : STG_E_FILENOTFOUND;
    }

    HRESULT Elements(std::vector<StatStg>* elements) override
    {
        if (!elements)
            return STG_E_INVALIDPOINTER;
        elements->clear();
        if (m_node) {
            for (const auto& child : m_node->children) {
                elements->push_back(StatStg { child->name, child->isStorage ? STGTY_STORAGE : STGTY_STREAM,
                    child->isStorage ? 0 : child->data.size(), child->classId, 0 });
            }
            std::sort(elements->begin(), elements->end(),
                [](const StatStg& a, const StatStg& b) { return compareEntryNames(a.name, b.name) < 0; });
            return S_OK;
        }
        for (uint32_t child : m_document->reader->children(m_entry)) {
            const CompoundEntry& entry = m_document->reader->entries()[child];
            bool isStorage = entry.type == compound::storage;
            elements->push_back(StatStg { entry.name, isStorage ? STGTY_STORAGE : STGTY_STREAM, isStorage ? 0 : entry.size, entry.classId, 0 });
        }
        return S_OK;
    }

    HRESULT Commit(uint32_t) override
    {
        if (!m_document->canWrite)
            return S_OK;
        return m_document->flush();
    }

    HRESULT SetClass(const Guid& classId) override
    {
        if (!m_node)
            return STG_E_ACCESSDENIED;
        m_node->classId = classId;
        m_document->dirty = true;
        return S_OK;
    }

    HRESULT Stat(StatStg* stat) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        if (m_node)
            *stat = StatStg { m_isRoot ? u"Root Entry" : m_node->name, STGTY_STORAGE, 0, m_node->classId, STGM_READWRITE };
        else
            *stat = StatStg { m_document->reader->entries()[m_entry].name, STGTY_STORAGE, 0,
                m_document->reader->entries()[m_entry].classId, STGM_READ };
        return S_OK;
    }

private:
    // A new stream or storage element of that name in this storage, replacing one of the name
    // where the mode says to create; the error to return otherwise.
    HRESULT createChild(const char16_t* name, uint32_t mode, bool isStorage, CompoundNode*& node)
    {
        if (!validName(name))
            return STG_E_INVALIDNAME;
        if (!m_node)
            return STG_E_ACCESSDENIED;
        CompoundNode* existing = m_node->findChild(name);
        if (existing && !(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        if (existing)
            removeChild(name);
        node = addChild(name, isStorage);
        return S_OK;
    }

    CompoundNode* addChild(const char16_t* name, bool isStorage)
    {
        auto node = std::make_unique<CompoundNode>();
        node->name = name;
        node->isStorage = isStorage;
        m_node->children.push_back(std::move(node));
        m_document->dirty = true;
        return m_node->children.back().get();
    }

    // A removed element's streams may still be open: they keep writing into a detached node.
    bool removeChild(std::u16string_view name)
    {
        auto& children = m_node->children;
        for (auto it = children.begin(); it != children.end(); ++it) {
            if (compareEntryNames((*it)->name, name) == 0) {
                m_document->detached.push_back(std::move(*it));
                children.erase(it);
                m_document->dirty = true;
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<Document> m_document;
    uint32_t m_entry;
    CompoundNode* m_node;
    bool m_isRoot;
};

} // namespace

HRESULT createStorageOnLockBytes(ILockBytes* bytes, uint32_t mode, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!bytes)
        return STG_E_INVALIDPOINTER;
    if (!writable(mode))
        return STG_E_INVALIDFLAG;
    auto document = std::make_shared<Document>();
    document->bytes = InterfacePtr<ILockBytes>(bytes);
    document->canWrite = true;
    document->dirty = true; // an empty compound file is written even when nothing is added
    document->root.isStorage = true;
    document->root.name = u"Root Entry";
    *storage = new StorageObject(document, 0, &document->root, true);
    return S_OK;
}

HRESULT openStorageOnLockBytes(ILockBytes* bytes, uint32_t mode, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!bytes)
        return STG_E_INVALIDPOINTER;
    auto document = std::make_shared<Document>();
    document->bytes = InterfacePtr<ILockBytes>(bytes);
    PLAT_RETURN_IF_FAILED(CompoundFileReader::open(bytes, document->reader));
    if (!writable(mode)) {
        *storage = new StorageObject(document, 0, nullptr, true);
        return S_OK;
    }
    document->root.isStorage = true;
    document->root.name = u"Root Entry";
    StatStg stat;
    PLAT_RETURN_IF_FAILED(bytes->Stat(&stat));
    uint64_t budget = stat.size;
    PLAT_RETURN_IF_FAILED(materialize(*document->reader, 0, document->root, budget));
    document->reader.reset();
    document->canWrite = true;
    *storage = new StorageObject(document, 0, &document->root, true);
    return S_OK;
}

HRESULT createStorageFile(const std::string& path, uint32_t mode, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    std::string hostPath = mapPath(path);
    if (hostPath.empty())
        return STG_E_PATHNOTFOUND;
    HRESULT status = S_OK;
    InterfacePtr<ILockBytes> bytes = createLockBytesOnFile(hostPath, true, true, &status);
    if (!bytes)
        return status;
    return createStorageOnLockBytes(bytes.get(), mode | STGM_READWRITE, storage);
}

HRESULT openStorageFile(const std::string& path, uint32_t mode, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    std::string hostPath = mapPath(path);
    if (hostPath.empty())
        return STG_E_PATHNOTFOUND;
    HRESULT status = S_OK;
    InterfacePtr<ILockBytes> bytes = createLockBytesOnFile(hostPath, writable(mode), false, &status);
    if (!bytes)
        return status;
    return openStorageOnLockBytes(bytes.get(), mode, storage);
}

} // namespace plat
