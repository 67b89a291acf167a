#include "platform/sys/RegistryFile.h"

#include "platform/sys/EndingWaits.h"
#include "platform/sys/FileReplacement.h"
#include "platform/sys/LockQueue.h"
#include "platform/sys/RegularFileRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::atomic<int64_t> s_lockWaitMilliseconds{RegistryFile::lockWait.count()};

// What one read of the file takes at most: the program's end is looked at between them.
constexpr size_t kReadPiece = size_t(1) << 20;


RegistryFile::Stamp stampOf(const struct stat& st)
{
    RegistryFile::Stamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folders leading to `path` (mode 0700 for new ones).
void makeParentFolders(const std::string& path)
{
    std::string folder = directoryOf(path);
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/')
            ::mkdir(folder.substr(0, i).c_str(), 0700);
    }
}

}  // namespace

RegistryFile::RegistryFile(std::string path) : m_path(std::move(path)) {}

void RegistryFile::setWriteHookForTesting(std::function<bool(WriteStep)> hook)
{
    if (!hook) {
        setReplaceHookForTesting(nullptr);
        return;
    }
    setReplaceHookForTesting([hook = std::move(hook)](ReplaceStep step, std::size_t&) {
        const WriteStep asked = step == ReplaceStep::createTemporary ? WriteStep::createTemporary
            : step == ReplaceStep::writeTemporary                    ? WriteStep::writeTemporary
                                                                     : WriteStep::renameTemporary;
        return hook(asked) ? 0 : EIO;
    });
}

void RegistryFile::setLockWaitForTesting(std::chrono::milliseconds wait) { s_lockWaitMilliseconds = wait.count(); }

std::chrono::milliseconds RegistryFile::lockWaitNow() { return std::chrono::milliseconds(s_lockWaitMilliseconds.load()); }

RegistryFile::Stamp RegistryFile::currentStamp() const
{
    struct stat st;
    if (::stat(m_path.c_str(), &st) != 0)
        return {};
    return stampOf(st);
}

RegistryFile::Stamp RegistryFile::load(RegistryTree& tree, bool lockHeld, std::string& problem) const
{
    tree = RegistryTree();
    problem.clear();
    // Not blocking: a pipe named as the registry is refused, not waited on.
    int descriptor = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // No file there (nor, for ENOTDIR, the folder it would be in): an empty store.
        if (errno != ENOENT && errno != ENOTDIR)
            problem = std::strerror(errno);
        return {};
    }
    struct stat st;
    std::string error;
    std::vector<uint8_t> bytes;
    Stamp stamp;
    if (::fstat(descriptor, &st) != 0) {
        problem = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > registryLimits::maxFileSize) {
        error = "larger than " + std::to_string(registryLimits::maxFileSize) + " bytes";
    } else {
        stamp = stampOf(st);
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            // A long read ends with the program (its exit time, a quit signal); its first piece
            // is always read, so that a store of usual size is read whole.
            if (done > 0 && waitsEnded()) {
                problem = kReadEndedReason;
                break;
            }
            ssize_t got = ::read(descriptor, bytes.data() + done, std::min<size_t>(bytes.size() - done, kReadPiece));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                problem = std::strerror(errno);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        if (problem.empty() && done != bytes.size())
            error = "cannot read the whole file";
    }
    ::close(descriptor);
    if (!problem.empty())
        return {};
    if (error.empty() && tree.parse(bytes.data(), bytes.size(), error))
        return stamp;

    tree = RegistryTree();
    // A damaged file the user may not write, or nobody may (mode 0444), stays where it is, as it is.
    if (::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0
        || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        problem = "damaged (" + error + ")";
        return {};
    }
    if (lockHeld) {
        setAside(error);
        return {};
    }
    // Another process may have replaced the file meanwhile: look again under the lock.
    WriteLock lock(m_path);
    if (!lock.held()) {
        std::fprintf(stderr, "registry: %s is damaged (%s); using an empty registry\n", m_path.c_str(),
            error.c_str());
        return {};
    }
    return load(tree, true, problem);
}

void RegistryFile::setAside(const std::string& reason) const
{
    const std::string file = replacedFile(m_path);  // through a link, the damaged file itself
    std::string aside = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string candidate = aside;
    struct stat st;
    for (int n = 1; ::lstat(candidate.c_str(), &st) == 0; ++n)
        candidate = aside + "-" + std::to_string(n);
    if (::rename(file.c_str(), candidate.c_str()) == 0) {
        std::fprintf(stderr, "registry: %s is damaged (%s); kept as %s, starting an empty registry\n",
            m_path.c_str(), reason.c_str(), candidate.c_str());
    } else {
        std::fprintf(stderr, "registry: %s is damaged (%s) and cannot be set aside (%s); using an empty registry\n",
            m_path.c_str(), reason.c_str(), std::strerror(errno));
    }
}

bool RegistryFile::replace(const std::vector<uint8_t>& bytes, std::string& error) const
{
    makeParentFolders(replacedFile(m_path));
    ReplaceOptions options;
    options.writeIntoDevices = false;
    return replaceFile(m_path, bytes, error, options);
}

RegistryFile::WriteLock::WriteLock(const std::string& registryPath, std::chrono::milliseconds wait,
                                   std::chrono::milliseconds stall)
{
    // Beside the file a link leads to: every name of one registry shares one lock.
    const std::string file = replacedFile(registryPath);
    makeParentFolders(file);
    const std::string lockPath = file + ".lock";
    m_descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A folder the user may not write: the registry file itself carries the lock, as it is
        // written in place there, never replaced.
        m_descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (m_descriptor < 0) {
        m_problem = std::strerror(errno);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // The last moment others were seen waiting ahead: writers taking their turns.
    auto turnsSeen = start;
    // Writers take their turns in the order they came. Past half the wait one takes the lock
    // whenever it is free: a stopped program's place in the queue holds nobody for ever.
    LockQueue queue(file + ".queue.lock");
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const auto waited = now - start;
        const bool ahead = queue.someoneAhead();
        if (ahead)
            turnsSeen = now;
        if (waited >= wait / 2 || !ahead) {
            if (::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK) {
                m_problem = std::strerror(errno);
                break;
            }
        }
        if (waitsEnded()) {
            m_problem = "the registry is locked by another program, and this one is ending";
            m_heldElsewhere = true;
            break;
        }
        if (waited >= wait || (stall.count() > 0 && now - turnsSeen >= stall)) {
            m_problem = "the registry is locked by another program";
            m_heldElsewhere = true;
            break;
        }
        queue.join();
        pauseUnlessEnded(std::chrono::milliseconds(1));
    }
    ::close(m_descriptor);
    m_descriptor = -1;
}

RegistryFile::WriteLock::~WriteLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);  // closing releases the lock
}

}  // namespace plat
