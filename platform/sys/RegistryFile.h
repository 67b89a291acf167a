// The registry file on disk: loading, replacing it whole, and the lock that serialises the
// read-modify-write cycles of several processes.
//
// A write replaces the file whole (FileReplacement.h): a reader or a crash sees either the old
// file or the new one, never a mix; the file keeps its permissions, and through a symbolic link
// its target is the file replaced. Writers hold an exclusive flock on "<file>.lock" beside that
// target (the file itself cannot carry the lock, since the rename replaces it) and re-read the
// file under it before changing anything. Writers that wait take their turns in the order they
// came (LockQueue.h, "<file>.queue.lock"), so none that is merely kept waiting by others runs out
// of time. The lock is waited for a few seconds at most, and not at all once the program is
// ending (EndingWaits.h: a quit request, the exit time).
//
// Only a missing file means an empty registry. A file that cannot be read (no permission, too
// many open files, a read error), that is no regular file (a folder, a device, a FIFO, a socket:
// said by its kind) or that is larger than any registry (maxFileSize) is a problem: the file
// stays as it is, where it is, no change is written over it, and nothing is made beside it (the
// lock file is made only once the target is known to be a regular file or none). A regular file
// whose content is no registry is renamed aside ("<file>.corrupt-<seconds>") with a message on
// standard error, and the store starts empty. A file written in place (InPlaceLocks.h) is read
// once its writer is done: a reader never takes a write under way for a damaged file.
#pragma once

#include "platform/sys/RegistryTree.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    // aside takes it otherwise. A file that cannot be read leaves the tree empty and `problem`
    // the system's reason; `problem` is emptied otherwise.
    Stamp load(RegistryTree& tree, bool lockHeld, std::string& problem) const;

    // Replaces the file with `bytes`; false with `error` set when any step fails, in which
    // case the old file is untouched.
    bool replace(const std::vector<uint8_t>& bytes, std::string& error) const;

    // The exclusive write lock, held for the object's life, waited for that long at most (past
    // half of it, taken whenever free, turns or not), and no longer than `stall` (0: no such
    // bound) once no other writer waits its turn ahead (the lock is then held by a program that does not let go);
    // when it cannot be had, problem() says why ("the registry is locked by another program"),
    // and heldElsewhere() whether it was only that the lock stayed taken.
    class WriteLock {
    public:
        explicit WriteLock(const std::string& registryPath, std::chrono::milliseconds wait = lockWaitNow(),
                           std::chrono::milliseconds stall = std::chrono::milliseconds(0));
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;
        bool held() const { return m_descriptor >= 0; }
        bool heldElsewhere() const { return m_heldElsewhere; }
        const std::string& problem() const { return m_problem; }

    private:
        int m_descriptor = -1;
        bool m_heldElsewhere = false;
        std::string m_problem;
    };

    // How long a write waits for the lock that another process holds: the thread that writes
    // the changes kept meanwhile (Registry.h) waits this long each time; a change itself waits
    // so long only while other writers take their turns, and callerLockWait once none waits
    // ahead of it.
    static constexpr std::chrono::milliseconds lockWait{3000};
    static constexpr std::chrono::milliseconds callerLockWait{100};
    static std::chrono::milliseconds lockWaitNow();
    static void setLockWaitForTesting(std::chrono::milliseconds wait);

    // Test hook called at each step of `replace`; answering false makes that step fail.
    enum class WriteStep { createTemporary, writeTemporary, renameTemporary };
    static void setWriteHookForTesting(std::function<bool(WriteStep)> hook);

private:
    void setAside(const std::string& reason) const;

    std::string m_path;
};

}  // namespace plat
