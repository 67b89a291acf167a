#include "platform/sys/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The named temporary being written, for the signal handler: a path that is always either
// empty, a name that may exist, or a name that no longer does (unlinking it then does nothing).
// Kept only once the handler is installed (one thread writes then: the programs that ask for it).
char s_temporary[4096];
std::atomic<bool> s_cleanOnSignals{false};
// Set once a replacement is in place: the program's work has succeeded, and a signal no longer
// ends it.
volatile sig_atomic_t s_replaced = 0;

extern "C" void removeTemporaryAndEnd(int signal)
{
    if (s_replaced)
        return;
    if (s_temporary[0])
        ::unlink(s_temporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Set before the name can exist, cleared once it cannot any more.
void noteTemporary(const std::string& path)
{
    if (!s_cleanOnSignals.load())
        return;
    s_temporary[0] = '\0';
    if (path.size() < sizeof s_temporary)
        std::memcpy(s_temporary, path.c_str(), path.size() + 1);
}

std::mutex s_hookMutex;
std::function<int(ReplaceStep, std::size_t&)> s_hook;

// The error number the test hook makes the step fail with; 0 without a hook.
int injectedFailure(ReplaceStep step, std::size_t& allowed)
{
    std::lock_guard lock(s_hookMutex);
    return s_hook ? s_hook(step, allowed) : 0;
}

struct Descriptor {
    int value = -1;
    explicit Descriptor(int descriptor) : value(descriptor) {}
    ~Descriptor()
    {
        if (value >= 0)
            ::close(value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

bool fail(std::string& reason, int error)
{
    reason = std::strerror(error);
    errno = error;
    return false;
}

bool writeAll(int descriptor, std::string_view bytes, std::string& reason, bool hooked)
{
    std::size_t allowed = bytes.size();
    const int injected = hooked ? injectedFailure(ReplaceStep::writeTemporary, allowed) : 0;
    const std::size_t size = injected ? std::min(allowed, bytes.size()) : bytes.size();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(reason, written < 0 ? errno : ENOSPC);
        done += std::size_t(written);
    }
    return injected ? fail(reason, injected) : true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryPrefix(const std::string& name, const std::string& tag)
{
    // Room for the suffix within the longest name a folder holds.
    return "." + name.substr(0, 200) + "." + tag + "-";
}

std::string temporaryName(const std::string& prefix, int attempt)
{
    return prefix + std::to_string(::getpid()) + (attempt ? "-" + std::to_string(attempt) : "");
}

// Removes the temporaries of replacements of this file that ended without removing theirs:
// their process is gone and nothing holds the lock a replacement keeps on its temporary.
void removeLeftTemporaries(int folder, const std::string& prefix)
{
    const int listed = ::dup(folder);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string entryName = entry->d_name;
        if (entryName.rfind(prefix, 0) != 0)
            continue;
        const long process = std::strtol(entryName.c_str() + prefix.size(), nullptr, 10);
        if (process <= 0 || ::kill(pid_t(process), 0) == 0 || errno != ESRCH)
            continue;
        Descriptor file(::openat(folder, entryName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (file.value >= 0 && ::flock(file.value, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, entryName.c_str(), 0);
    }
    ::closedir(entries);
}

// The new file's descriptor made ready to be named: locked (so that no other replacement takes
// it for a temporary left behind), with the old file's permissions and owners where they may be
// kept, written whole and on the disk.
bool prepare(int descriptor, const struct stat* old, std::string_view bytes, std::string& reason)
{
    ::flock(descriptor, LOCK_EX);
    if (old) {
        if (::fchmod(descriptor, old->st_mode & 07777) != 0)
            return fail(reason, errno);
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            && ::fchown(descriptor, old->st_uid, old->st_gid) != 0) {
            // Owners another user may not give away stay the writer's.
        }
    }
    return writeAll(descriptor, bytes, reason, true) && (::fsync(descriptor) == 0 || fail(reason, errno));
}

// Gives the unnamed file a temporary name; false when it cannot (no /proc, and the program may
// not link by descriptor).
bool linkIn(int descriptor, int folder, const std::string& folderPath, const std::string& prefix, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryName(prefix, attempt);
        noteTemporary(folderPath + "/" + temporary);
        if (::linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0
            || ::linkat(descriptor, "", folder, temporary.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    noteTemporary("");
    return false;
}

int createNamed(int folder, const std::string& folderPath, const std::string& prefix, std::string& temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryName(prefix, attempt);
        noteTemporary(folderPath + "/" + temporary);
        const int descriptor = ::openat(folder, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            if (descriptor < 0)
                noteTemporary("");
            return descriptor;
        }
    }
    noteTemporary("");
    errno = EEXIST;
    return -1;
}

// A device or a pipe takes the bytes as they come: it holds no file to keep.
bool writeInto(const std::string& path, std::string_view bytes, std::string& reason)
{
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.value < 0)
        return fail(reason, errno);
    return writeAll(file.value, bytes, reason, false);
}

} // namespace

std::string replacedFile(const std::string& path)
{
    std::string current = path;
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return current;
        const std::string next(target, std::size_t(length));
        current = next[0] == '/' ? next : folderOf(current) + "/" + next;
    }
    return current;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& reason, const ReplaceOptions& options)
{
    if (path.empty())
        return fail(reason, ENOENT);
    if (path.back() == '/')
        return fail(reason, EISDIR);
    const std::string target = replacedFile(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return fail(reason, errno);
    if (exists && S_ISDIR(old.st_mode))
        return fail(reason, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) {
        if (options.writeIntoDevices)
            return writeInto(target, bytes, reason);
        reason = "not a regular file";
        errno = EINVAL;
        return false;
    }
    // A file the user may not write is not the user's to replace; nor is one that nobody may
    // write (mode 0444), root's too: its owner keeps it as it is.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(reason, errno);
    if (exists && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return fail(reason, EACCES);

    const std::string folderPath = folderOf(target);
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = temporaryPrefix(
        name, options.temporaryTag.empty() ? std::string(program_invocation_short_name) : options.temporaryTag);
    Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.value < 0)
        return fail(reason, errno);
    removeLeftTemporaries(folder.value, prefix);

    std::size_t all = bytes.size();
    if (const int injected = injectedFailure(ReplaceStep::createTemporary, all))
        return fail(reason, injected);
    std::string temporary;
    Descriptor file(::openat(folder.value, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    bool linked = false;
    if (file.value >= 0) {
        if (!prepare(file.value, exists ? &old : nullptr, bytes, reason))
            return false; // unnamed, it goes with its descriptor
        linked = linkIn(file.value, folder.value, folderPath, prefix, temporary);
        if (!linked) {
            ::close(file.value);
            file.value = -1;
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return fail(reason, errno);
    }
    if (!linked) {
        file.value = createNamed(folder.value, folderPath, prefix, temporary);
        if (file.value < 0)
            return fail(reason, errno);
        if (!prepare(file.value, exists ? &old : nullptr, bytes, reason)) {
            ::unlinkat(folder.value, temporary.c_str(), 0);
            noteTemporary("");
            return false;
        }
    }
    const int injected = injectedFailure(ReplaceStep::renameTemporary, all);
    // With the signals' handler installed, they wait while the rename is made: once it is, the
    // program's work has succeeded.
    const bool holdSignals = s_cleanOnSignals.load();
    sigset_t signals, before;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    if (holdSignals)
        ::sigprocmask(SIG_BLOCK, &signals, &before);
    const bool renamed = !injected && ::renameat(folder.value, temporary.c_str(), folder.value, name.c_str()) == 0;
    const int error = injected ? injected : errno;
    if (holdSignals) {
        s_replaced = renamed;
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    if (!renamed) {
        ::unlinkat(folder.value, temporary.c_str(), 0);
        noteTemporary("");
        return fail(reason, error);
    }
    noteTemporary("");
    // The rename itself on the disk.
    ::fsync(folder.value);
    return true;
}

bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& reason,
                 const ReplaceOptions& options)
{
    return replaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), reason,
                       options);
}

void removeTemporaryOnEndingSignals()
{
    if (s_cleanOnSignals.exchange(true))
        return;
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    // A signal the program was started to ignore (a background job's interrupt) stays ignored.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

void setReplaceHookForTesting(std::function<int(ReplaceStep, std::size_t&)> hook)
{
    std::lock_guard lock(s_hookMutex);
    s_hook = std::move(hook);
}

} // namespace plat
