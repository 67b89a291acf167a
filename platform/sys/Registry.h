// The registry: a hierarchical store of keys and typed values shared by every process of the
// user, kept in one file (VN_REGISTRY, by default "vandrel/registry.vnreg" in the user's data
// folder).
//
// Keys are reached through handles: four predefined roots and the handles that open and create
// answer, valid until closed. A handle remembers the path of its key, so a key deleted (by this
// process or another) answers keyDeleted. Paths are key names joined by backslashes; empty
// components are skipped, so "" names the key itself. The classes root is a view of
// localMachine\SOFTWARE\Classes, as on the platform this stands in for.
//
// Every read first picks up a newer file written by another process. Every change re-reads the
// file under the write lock, applies itself and replaces the file before it answers success;
// when the file cannot be written the change is not made and the answer is cannotWrite. A lock
// that another program holds costs one short wait (callerLockWait, RegistryFile.h), never one per
// change: the change is made in the store and kept, with every later one, and a thread of the
// store's own writes them all once the lock is free (each read sees them meanwhile); at the
// store's end (the program's exit) they are written if the lock comes free within the wait, or,
// once the program is ending (its exit time, a quit signal), within that time. Told once:
// "registry: PATH is locked by another program: the changes wait for it". A file
// that cannot be read (RegistryFile.h) answers cannotRead to reads and cannotWrite to changes,
// and is never written over. Each says why in one line on standard error ("registry: cannot
// read PATH: REASON" once until the file can be read again, "registry: cannot write PATH:
// REASON" once for each reason).
// The store is safe to use from several threads.
#pragma once

#include "platform/sys/RegistryFile.h"
#include "platform/sys/RegistryTree.h"
#include "platform/sys/RepeatedFailures.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat {

// Results keep the platform's error numbers where it has one.
enum class RegistryResult : int32_t {
    success = 0,
    fileNotFound = 2,        // no such key or value
    accessDenied = 5,        // handle opened for reading, key with subkeys, root or protected key
    invalidHandle = 6,
    invalidParameter = 87,
    nameTooLong = 206,       // key name over 255 bytes, value name over 16383
    moreData = 234,          // the buffer is too small; the size needed is answered
    noMoreItems = 259,       // enumeration index past the end
    cannotRead = 1012,       // the registry file cannot be read
    cannotWrite = 1013,      // the registry file could not be replaced
    keyDeleted = 1018,       // the key of an open handle no longer exists
    keyTooDeep = 0x20000001, // more than 128 levels
    dataTooLarge = 0x20000002, // a value over 1 MiB, or the whole store over 64 MiB
};

const char* describe(RegistryResult result);

// A key handle. The roots are fixed values; opened keys get small numbers.
enum class RegistryKey : uint32_t {
    none = 0,
    classesRoot = 0x80000000,
    currentUser = 0x80000001,
    localMachine = 0x80000002,
    users = 0x80000003,
};

enum class RegistryAccess : uint32_t { read = 1, write = 2, all = 3 };

enum class RegistryDisposition { createdNew, openedExisting };

class Registry {
public:
    explicit Registry(std::string filePath);
    // Writes the changes still kept (see above).
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The store of this process, on the file of defaultFilePath() at first use.
    static Registry& process();
    // Points the process store at another file and closes its open handles (tools and tests).
    static void useProcessFile(std::string filePath);
    // VN_REGISTRY, else $XDG_DATA_HOME/vandrel/registry.vnreg, else ~/.local/share/vandrel/registry.vnreg.
    static std::string defaultFilePath();

    std::string filePath() const;
    // Why the file could not be read at the last look; empty when it could (or does not exist).
    std::string readProblem() const;

    RegistryResult openKey(RegistryKey parent, std::string_view subKey, RegistryAccess access, RegistryKey& opened);
    // Opens the key, creating it and any missing key above it.
    RegistryResult createKey(RegistryKey parent, std::string_view subKey, RegistryAccess access, RegistryKey& opened,
        RegistryDisposition* disposition = nullptr);
    RegistryResult closeKey(RegistryKey key);

    // Reads value `name` ("" is the default value). With `data` null only the size is answered;
    // when *size is smaller than the data the answer is moreData and *size the size needed.
    RegistryResult queryValue(RegistryKey key, std::string_view name, RegistryValueType* type, uint8_t* data,
        uint32_t* size);
    RegistryResult queryValue(RegistryKey key, std::string_view name, RegistryValue& value);

    // Creates or replaces value `name`, type included.
    RegistryResult setValue(RegistryKey key, std::string_view name, RegistryValueType type, const void* data,
        uint32_t size);
    // A text value with its terminating zero byte.
    RegistryResult setText(RegistryKey key, std::string_view name, std::string_view text);
    RegistryResult setDword(RegistryKey key, std::string_view name, uint32_t value);

    // Subkeys in name order (case ignored), values in creation order.
    RegistryResult enumerateKey(RegistryKey key, uint32_t index, std::string& name);
    RegistryResult enumerateValue(RegistryKey key, uint32_t index, std::string& name, RegistryValue* value = nullptr);

    RegistryResult deleteValue(RegistryKey key, std::string_view name);
    // Deletes a key that has no subkeys ("" deletes the key of `parent` itself).
    RegistryResult deleteKey(RegistryKey parent, std::string_view subKey);
    // Deletes a key with everything below it; "" empties the key of `parent` but keeps it.
    RegistryResult deleteTree(RegistryKey parent, std::string_view subKey);

private:
    struct Handle {
        RegistryRoot root = RegistryRoot::localMachine;
        std::vector<std::string> path;  // folded names below the root
        RegistryAccess access = RegistryAccess::all;
    };

    RegistryResult resolve(RegistryKey key, Handle& handle) const;
    RegistryNode* find(const Handle& handle);
    RegistryNode* parentOf(const Handle& handle);
    void refresh();
    void adoptLoaded(RegistryFile::Stamp stamp);
    RegistryKey addHandle(Handle handle);
    RegistryResult save();
    RegistryResult refuseWrite(const std::string& reason);
    template <typename Change>
    RegistryResult change(RegistryKey key, Change&& apply);
    template <typename Change>
    RegistryResult keep(const Handle& handle, const Change& apply);
    template <typename Change>
    RegistryResult applyToNode(const Handle& handle, const Change& apply, bool& changed);
    void replayKept();
    void writeKept();
    // Writes what is kept before the store or the program goes; waits for the writing thread.
    void finishKeptChanges();

    mutable std::mutex m_mutex;
    RegistryFile m_file;
    RegistryTree m_tree;
    RegistryFile::Stamp m_stamp;
    bool m_loaded = false;
    std::string m_readProblem;       // why the file could not be read; empty when it could
    std::string m_toldReadProblem;   // the last read problem said on standard error
    RepeatedFailures m_toldWriteProblems;   // the reasons of refused changes said
    std::map<uint32_t, Handle> m_handles;
    uint32_t m_nextHandle = 1;
    // Changes made while another program holds the lock, in their order: each makes its change
    // again on a tree read from the file, until they are written.
    std::vector<std::function<void()>> m_kept;
    std::thread m_keptWriter;
    bool m_writingKept = false;   // the thread runs
    bool m_finishing = false;     // the store or the program goes: one last wait
};

}  // namespace plat
