// The registry file on disk: loading, replacing it whole, and the lock that serialises the
// read-modify-write cycles of several processes.
//
// A write goes to "<file>.tmp", is flushed to disk and then renamed over the file, so a reader
// or a crash sees either the old file or the new one, never a mix. Writers hold an exclusive
// flock on "<file>.lock" (the file itself cannot carry the lock, since the rename replaces it)
// and re-read the file under it before changing anything. A file that cannot be read as a
// registry is renamed aside ("<file>.corrupt-<seconds>") with a message on standard error,
// and the store starts empty.
#pragma once

#include "platform/sys/RegistryTree.h"

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

class RegistryFile {
public:
    explicit RegistryFile(std::string path);

    const std::string& path() const { return m_path; }

    // Identity of the file's current content: a replacement always changes the inode.
    struct Stamp {
        bool exists = false;
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t modifiedNanoseconds = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Stamp currentStamp() const;

    // Loads the file into `tree` (empty when there is none) and answers the stamp of what was
    // read. `lockHeld` says whether the caller holds the write lock; setting a damaged file
    // aside takes it otherwise.
    Stamp load(RegistryTree& tree, bool lockHeld) const;

    // Replaces the file with `bytes`; false with `error` set when any step fails, in which
    // case the old file is untouched.
    bool replace(const std::vector<uint8_t>& bytes, std::string& error) const;

    // The exclusive write lock, held for the object's life.
    class WriteLock {
    public:
        explicit WriteLock(const std::string& registryPath);
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;
        bool held() const { return m_descriptor >= 0; }

    private:
        int m_descriptor = -1;
    };

    // Test hook called at each step of `replace`; answering false makes that step fail.
    enum class WriteStep { createTemporary, writeTemporary, renameTemporary };
    static void setWriteHookForTesting(std::function<bool(WriteStep)> hook);

private:
    void setAside(const std::string& reason) const;

    std::string m_path;
};

}  // namespace plat
