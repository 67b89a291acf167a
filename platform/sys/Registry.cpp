#include "platform/sys/Registry.h"

#include "platform/sys/DataFolder.h"
#include "platform/sys/EndingWaits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr uint32_t firstRootHandle = 0x80000000u;

// The classes root is this key below localMachine; it and its parent cannot be deleted.
const std::vector<std::string>& classesPath()
{
    static const std::vector<std::string> path = {foldRegistryName("SOFTWARE"), foldRegistryName("Classes")};
    return path;
}

bool hasAccess(RegistryAccess granted, RegistryAccess wanted)
{
    return (static_cast<uint32_t>(granted) & static_cast<uint32_t>(wanted)) == static_cast<uint32_t>(wanted);
}

// Splits a backslash path into folded names, skipping empty components.
RegistryResult splitPath(std::string_view path, std::vector<std::string>& names, std::vector<std::string>* original)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view name = path.substr(start, end - start);
        if (!name.empty()) {
            if (name.find('\0') != std::string_view::npos)
                return RegistryResult::invalidParameter;
            if (name.size() > registryLimits::maxKeyNameLength)
                return RegistryResult::nameTooLong;
            names.push_back(foldRegistryName(name));
            if (original)
                original->emplace_back(name);
        }
        start = end + 1;
    }
    return RegistryResult::success;
}

RegistryResult checkValueName(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        return RegistryResult::invalidParameter;
    if (name.size() > registryLimits::maxValueNameLength)
        return RegistryResult::nameTooLong;
    return RegistryResult::success;
}

// True when removing the key at `path` (or, with `contentsOnly`, the keys below it) would remove
// the key behind the classes root.
bool removesClassesKey(RegistryRoot root, const std::vector<std::string>& path, bool contentsOnly)
{
    if (root != RegistryRoot::localMachine)
        return false;
    const auto& protectedPath = classesPath();
    if (path.size() > protectedPath.size() || (contentsOnly && path.size() == protectedPath.size()))
        return false;
    if (!contentsOnly && path.empty())
        return false;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] != protectedPath[i])
            return false;
    return true;
}

std::mutex s_processMutex;
Registry* s_process = nullptr;

}  // namespace

const char* describe(RegistryResult result)
{
    switch (result) {
    case RegistryResult::success: return "success";
    case RegistryResult::fileNotFound: return "no such key or value";
    case RegistryResult::accessDenied: return "access denied";
    case RegistryResult::invalidHandle: return "invalid key handle";
    case RegistryResult::invalidParameter: return "invalid parameter";
    case RegistryResult::nameTooLong: return "name too long";
    case RegistryResult::moreData: return "more data than the buffer holds";
    case RegistryResult::noMoreItems: return "no more items";
    case RegistryResult::cannotRead: return "the registry file cannot be read";
    case RegistryResult::cannotWrite: return "the registry file cannot be written";
    case RegistryResult::keyDeleted: return "the key has been deleted";
    case RegistryResult::keyTooDeep: return "keys nested too deeply";
    case RegistryResult::dataTooLarge: return "data too large";
    }
    return "unknown registry result";
}

Registry::Registry(std::string filePath) : m_file(std::move(filePath)) {}

Registry::~Registry() { finishKeptChanges(); }

Registry& Registry::process()
{
    std::lock_guard lock(s_processMutex);
    if (!s_process) {
        s_process = new Registry(defaultFilePath());  // lives as long as the process
        // What another program's lock kept is written as the program ends, also when it ends
        // at once (std::quick_exit).
        std::atexit([] { s_process->finishKeptChanges(); });
        std::at_quick_exit([] { s_process->finishKeptChanges(); });
    }
    return *s_process;
}

void Registry::useProcessFile(std::string filePath)
{
    Registry& registry = process();
    registry.finishKeptChanges();
    std::lock_guard lock(registry.m_mutex);
    registry.m_finishing = false;
    registry.m_file = RegistryFile(std::move(filePath));
    registry.m_tree = RegistryTree();
    registry.m_stamp = {};
    registry.m_loaded = false;
    registry.m_readProblem.clear();
    registry.m_toldReadProblem.clear();
    registry.m_toldWriteProblems.forget();
    registry.m_handles.clear();
}

std::string Registry::defaultFilePath()
{
    if (const char* path = std::getenv("VN_REGISTRY"); path && *path)
        return path;
    if (const std::string data = programDataFolder(); !data.empty())
        return data + "/registry.vnreg";
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir || !*entry->pw_dir)
        return "registry.vnreg";
    return std::string(entry->pw_dir) + "/.local/share/vandrel/registry.vnreg";
}

std::string Registry::filePath() const
{
    std::lock_guard lock(m_mutex);
    return m_file.path();
}

std::string Registry::readProblem() const
{
    std::lock_guard lock(m_mutex);
    return m_readProblem;
}

RegistryResult Registry::resolve(RegistryKey key, Handle& handle) const
{
    uint32_t number = static_cast<uint32_t>(key);
    switch (key) {
    case RegistryKey::classesRoot:
        handle = {RegistryRoot::localMachine, classesPath(), RegistryAccess::all};
        return RegistryResult::success;
    case RegistryKey::localMachine: handle = {RegistryRoot::localMachine, {}, RegistryAccess::all}; return RegistryResult::success;
    case RegistryKey::currentUser: handle = {RegistryRoot::currentUser, {}, RegistryAccess::all}; return RegistryResult::success;
    case RegistryKey::users: handle = {RegistryRoot::users, {}, RegistryAccess::all}; return RegistryResult::success;
    default: break;
    }
    if (number >= firstRootHandle)
        return RegistryResult::invalidHandle;
    auto it = m_handles.find(number);
    if (it == m_handles.end())
        return RegistryResult::invalidHandle;
    handle = it->second;
    return RegistryResult::success;
}

RegistryNode* Registry::find(const Handle& handle)
{
    RegistryNode* node = &m_tree.root(handle.root);
    for (const auto& name : handle.path) {
        auto it = node->children.find(name);
        if (it == node->children.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

RegistryNode* Registry::parentOf(const Handle& handle)
{
    if (handle.path.empty())
        return nullptr;
    Handle parent = handle;
    parent.path.pop_back();
    return find(parent);
}

void Registry::adoptLoaded(RegistryFile::Stamp stamp)
{
    m_stamp = stamp;
    m_loaded = true;
    // The key behind the classes root always exists.
    m_tree.root(RegistryRoot::localMachine).addChild("SOFTWARE").addChild("Classes");
}

void Registry::refresh()
{
    if (m_loaded && m_readProblem.empty() && m_file.currentStamp() == m_stamp)
        return;
    adoptLoaded(m_file.load(m_tree, false, m_readProblem));
    replayKept();
    if (!m_readProblem.empty() && m_readProblem != m_toldReadProblem)
        std::fprintf(stderr, "registry: cannot read %s: %s\n", m_file.path().c_str(), m_readProblem.c_str());
    m_toldReadProblem = m_readProblem;
}

RegistryKey Registry::addHandle(Handle handle)
{
    uint32_t number = m_nextHandle;
    while (number == 0 || number >= firstRootHandle || m_handles.count(number))
        number = number + 1 >= firstRootHandle ? 1 : number + 1;
    m_nextHandle = number + 1;
    m_handles.emplace(number, std::move(handle));
    return static_cast<RegistryKey>(number);
}

RegistryResult Registry::save()
{
    std::vector<uint8_t> bytes = m_tree.serialize();
    std::string error;
    if (bytes.size() > registryLimits::maxFileSize) {
        m_loaded = false;  // the tree holds a change the file does not: read the file again
        return RegistryResult::dataTooLarge;
    }
    if (!m_file.replace(bytes, error))
        return refuseWrite(error);
    m_stamp = m_file.currentStamp();
    return RegistryResult::success;
}

RegistryResult Registry::refuseWrite(const std::string& reason)
{
    m_loaded = false;  // the tree may hold a change the file does not: read the file again
    if (m_toldWriteProblems.isNew(reason))
        std::fprintf(stderr, "registry: cannot write %s: %s\n", m_file.path().c_str(), reason.c_str());
    return RegistryResult::cannotWrite;
}

// The change made to the key's node in the store as it stands.
template <typename Change>
RegistryResult Registry::applyToNode(const Handle& handle, const Change& apply, bool& changed)
{
    RegistryNode* node = find(handle);
    if (!node)
        return RegistryResult::keyDeleted;
    return apply(handle, *node, changed);
}

// Runs `apply(handle, node, changed)` on the freshest tree under the write lock, and saves
// when it changed something. `apply` holds copies of what it needs: a change kept while another
// program holds the lock is made again later.
template <typename Change>
RegistryResult Registry::change(RegistryKey key, Change&& apply)
{
    Handle handle;
    if (RegistryResult r = resolve(key, handle); r != RegistryResult::success)
        return r;
    if (!hasAccess(handle.access, RegistryAccess::write))
        return RegistryResult::accessDenied;
    if (!m_kept.empty())
        return keep(handle, apply);
    RegistryFile::WriteLock lock(m_file.path(), RegistryFile::lockWaitNow(), RegistryFile::callerLockWait);
    if (!lock.held() && lock.heldElsewhere() && !waitsEnded())
        return keep(handle, apply);
    if (!lock.held())
        return refuseWrite(lock.problem());
    adoptLoaded(m_file.load(m_tree, true, m_readProblem));
    if (!m_readProblem.empty())
        return refuseWrite(m_readProblem);
    bool changed = false;
    RegistryResult result = applyToNode(handle, apply, changed);
    if (result != RegistryResult::success || !changed)
        return result;
    return save();
}

// Makes the change in the store as it stands (the file read again when it changed) and keeps
// it, to be written by the store's thread once the lock is free.
template <typename Change>
RegistryResult Registry::keep(const Handle& handle, const Change& apply)
{
    refresh();
    if (!m_readProblem.empty())
        return refuseWrite(m_readProblem);
    bool changed = false;
    RegistryResult result = applyToNode(handle, apply, changed);
    if (result != RegistryResult::success || !changed)
        return result;
    m_kept.push_back([this, handle, apply] {
        if (RegistryNode* again = find(handle)) {
            bool changedAgain = false;
            apply(handle, *again, changedAgain);
        }
    });
    const std::string told = m_file.path() + " is locked by another program: the changes wait for it";
    if (m_toldWriteProblems.isNew(told))
        std::fprintf(stderr, "registry: %s\n", told.c_str());
    if (!m_writingKept) {
        if (m_keptWriter.joinable())
            m_keptWriter.join();
        m_writingKept = true;
        m_keptWriter = std::thread([this] { writeKept(); });
    }
    return RegistryResult::success;
}

void Registry::replayKept()
{
    for (const std::function<void()>& again : m_kept)
        again();
}

// The store's thread: waits for the lock (never holding the store meanwhile), then writes the
// file read anew with every kept change made again.
void Registry::writeKept()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_kept.empty()) {
                m_writingKept = false;
                return;
            }
        }
        RegistryFile::WriteLock fileLock(m_file.path(), RegistryFile::lockWaitNow());
        std::lock_guard lock(m_mutex);
        if (fileLock.held()) {
            adoptLoaded(m_file.load(m_tree, true, m_readProblem));
            if (m_readProblem.empty()) {
                replayKept();
                m_kept.clear();
                if (save() != RegistryResult::success)
                    m_loaded = false;
            } else {
                m_kept.clear();
                refuseWrite(m_readProblem);
            }
        } else if (!fileLock.heldElsewhere() || m_finishing || waitsEnded()) {
            // No more waiting: the program is ending, or the lock cannot be had at all.
            m_kept.clear();
            refuseWrite(fileLock.problem());
        }
    }
}

void Registry::finishKeptChanges()
{
    std::thread writer;
    {
        std::lock_guard lock(m_mutex);
        m_finishing = true;
        writer = std::move(m_keptWriter);
    }
    if (writer.joinable())
        writer.join();
}

RegistryResult Registry::openKey(RegistryKey parent, std::string_view subKey, RegistryAccess access,
    RegistryKey& opened)
{
    opened = RegistryKey::none;
    std::lock_guard lock(m_mutex);
    Handle handle;
    if (RegistryResult r = resolve(parent, handle); r != RegistryResult::success)
        return r;
    std::vector<std::string> names;
    if (RegistryResult r = splitPath(subKey, names, nullptr); r != RegistryResult::success)
        return r;
    refresh();
    if (!m_readProblem.empty())
        return RegistryResult::cannotRead;
    if (!find(handle))
        return RegistryResult::keyDeleted;
    handle.path.insert(handle.path.end(), names.begin(), names.end());
    if (handle.path.size() > registryLimits::maxKeyDepth)
        return RegistryResult::fileNotFound;
    if (!find(handle))
        return RegistryResult::fileNotFound;
    handle.access = access;
    opened = addHandle(std::move(handle));
    return RegistryResult::success;
}

RegistryResult Registry::createKey(RegistryKey parent, std::string_view subKey, RegistryAccess access,
    RegistryKey& opened, RegistryDisposition* disposition)
{
    opened = RegistryKey::none;
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names, originals;
    if (RegistryResult r = splitPath(subKey, names, &originals); r != RegistryResult::success)
        return r;
    // What the change answers; a kept change made again later answers nobody.
    struct Created {
        Handle target;
        bool createdNew = false;
    };
    auto created = std::make_shared<Created>();
    RegistryResult result = change(parent, [names, originals, access, created](const Handle& handle, RegistryNode& node,
                                                                               bool& changed) {
        if (handle.path.size() + names.size() > registryLimits::maxKeyDepth)
            return RegistryResult::keyTooDeep;
        RegistryNode* current = &node;
        for (const auto& name : originals) {
            RegistryNode* next = current->child(name);
            if (!next) {
                next = &current->addChild(name);
                changed = created->createdNew = true;
            }
            current = next;
        }
        created->target = handle;
        created->target.path.insert(created->target.path.end(), names.begin(), names.end());
        created->target.access = access;
        return RegistryResult::success;
    });
    if (result != RegistryResult::success)
        return result;
    if (disposition)
        *disposition = created->createdNew ? RegistryDisposition::createdNew : RegistryDisposition::openedExisting;
    opened = addHandle(created->target);
    return RegistryResult::success;
}

RegistryResult Registry::closeKey(RegistryKey key)
{
    std::lock_guard lock(m_mutex);
    uint32_t number = static_cast<uint32_t>(key);
    if (number >= firstRootHandle && number <= static_cast<uint32_t>(RegistryKey::users))
        return RegistryResult::success;
    return m_handles.erase(number) ? RegistryResult::success : RegistryResult::invalidHandle;
}

RegistryResult Registry::queryValue(RegistryKey key, std::string_view name, RegistryValueType* type, uint8_t* data,
    uint32_t* size)
{
    if (data && !size)
        return RegistryResult::invalidParameter;
    RegistryValue value;
    if (RegistryResult r = queryValue(key, name, value); r != RegistryResult::success)
        return r;
    if (type)
        *type = value.type;
    uint32_t needed = static_cast<uint32_t>(value.data.size());
    if (!size)
        return RegistryResult::success;
    if (data && *size < needed) {
        *size = needed;
        return RegistryResult::moreData;
    }
    if (data && needed)
        std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return RegistryResult::success;
}

RegistryResult Registry::queryValue(RegistryKey key, std::string_view name, RegistryValue& value)
{
    if (RegistryResult r = checkValueName(name); r != RegistryResult::success)
        return r;
    std::lock_guard lock(m_mutex);
    Handle handle;
    if (RegistryResult r = resolve(key, handle); r != RegistryResult::success)
        return r;
    if (!hasAccess(handle.access, RegistryAccess::read))
        return RegistryResult::accessDenied;
    refresh();
    if (!m_readProblem.empty())
        return RegistryResult::cannotRead;
    RegistryNode* node = find(handle);
    if (!node)
        return RegistryResult::keyDeleted;
    const RegistryValue* found = node->value(name);
    if (!found)
        return RegistryResult::fileNotFound;
    value = *found;
    return RegistryResult::success;
}

RegistryResult Registry::setValue(RegistryKey key, std::string_view name, RegistryValueType type, const void* data,
    uint32_t size)
{
    if (RegistryResult r = checkValueName(name); r != RegistryResult::success)
        return r;
    if (!data && size > 0)
        return RegistryResult::invalidParameter;
    if (size > registryLimits::maxValueSize)
        return RegistryResult::dataTooLarge;
    RegistryValue value;
    value.type = type;
    if (size)
        value.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    std::lock_guard lock(m_mutex);
    return change(key, [name = std::string(name), value](const Handle&, RegistryNode& node, bool& changed) {
        const RegistryValue* existing = node.value(name);
        if (existing && *existing == value)
            return RegistryResult::success;
        node.setValue(name, value);
        changed = true;
        return RegistryResult::success;
    });
}

RegistryResult Registry::setText(RegistryKey key, std::string_view name, std::string_view text)
{
    std::string bytes(text);
    return setValue(key, name, RegistryValueType::text, bytes.c_str(), static_cast<uint32_t>(bytes.size() + 1));
}

RegistryResult Registry::setDword(RegistryKey key, std::string_view name, uint32_t value)
{
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return setValue(key, name, RegistryValueType::dword, bytes, 4);
}

RegistryResult Registry::enumerateKey(RegistryKey key, uint32_t index, std::string& name)
{
    std::lock_guard lock(m_mutex);
    Handle handle;
    if (RegistryResult r = resolve(key, handle); r != RegistryResult::success)
        return r;
    if (!hasAccess(handle.access, RegistryAccess::read))
        return RegistryResult::accessDenied;
    refresh();
    if (!m_readProblem.empty())
        return RegistryResult::cannotRead;
    RegistryNode* node = find(handle);
    if (!node)
        return RegistryResult::keyDeleted;
    if (index >= node->children.size())
        return RegistryResult::noMoreItems;
    auto it = node->children.begin();
    std::advance(it, index);
    name = it->second->name;
    return RegistryResult::success;
}

RegistryResult Registry::enumerateValue(RegistryKey key, uint32_t index, std::string& name, RegistryValue* value)
{
    std::lock_guard lock(m_mutex);
    Handle handle;
    if (RegistryResult r = resolve(key, handle); r != RegistryResult::success)
        return r;
    if (!hasAccess(handle.access, RegistryAccess::read))
        return RegistryResult::accessDenied;
    refresh();
    if (!m_readProblem.empty())
        return RegistryResult::cannotRead;
    RegistryNode* node = find(handle);
    if (!node)
        return RegistryResult::keyDeleted;
    if (index >= node->values.size())
        return RegistryResult::noMoreItems;
    name = node->values[index].first;
    if (value)
        *value = node->values[index].second;
    return RegistryResult::success;
}

RegistryResult Registry::deleteValue(RegistryKey key, std::string_view name)
{
    if (RegistryResult r = checkValueName(name); r != RegistryResult::success)
        return r;
    std::lock_guard lock(m_mutex);
    return change(key, [name = std::string(name)](const Handle&, RegistryNode& node, bool& changed) {
        if (!node.removeValue(name))
            return RegistryResult::fileNotFound;
        changed = true;
        return RegistryResult::success;
    });
}

RegistryResult Registry::deleteKey(RegistryKey parent, std::string_view subKey)
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    if (RegistryResult r = splitPath(subKey, names, nullptr); r != RegistryResult::success)
        return r;
    return change(parent, [this, names](const Handle& handle, RegistryNode&, bool& changed) {
        Handle target = handle;
        target.path.insert(target.path.end(), names.begin(), names.end());
        RegistryNode* node = find(target);
        if (!node)
            return RegistryResult::fileNotFound;
        if (target.path.empty() || removesClassesKey(target.root, target.path, false) || !node->children.empty())
            return RegistryResult::accessDenied;
        parentOf(target)->children.erase(target.path.back());
        changed = true;
        return RegistryResult::success;
    });
}

RegistryResult Registry::deleteTree(RegistryKey parent, std::string_view subKey)
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    if (RegistryResult r = splitPath(subKey, names, nullptr); r != RegistryResult::success)
        return r;
    return change(parent, [this, names](const Handle& handle, RegistryNode&, bool& changed) {
        Handle target = handle;
        target.path.insert(target.path.end(), names.begin(), names.end());
        RegistryNode* node = find(target);
        if (!node)
            return RegistryResult::fileNotFound;
        if (names.empty()) {
            if (removesClassesKey(target.root, target.path, true))
                return RegistryResult::accessDenied;
            changed = !node->children.empty() || !node->values.empty();
            node->children.clear();
            node->values.clear();
            return RegistryResult::success;
        }
        if (removesClassesKey(target.root, target.path, false))
            return RegistryResult::accessDenied;
        parentOf(target)->children.erase(target.path.back());
        changed = true;
        return RegistryResult::success;
    });
}

}  // namespace plat
