#include "platform/sys/FileReplacement.h"

#include "platform/sys/DeviceWrite.h"
#include "platform/sys/FileDescriptor.h"
#include "platform/sys/InPlaceLocks.h"
#include "platform/sys/LinkFollowing.h"
#include "platform/sys/ReplacementTemporaries.h"
#include "platform/sys/WriteFailureSignals.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// How many times a new version is made again for a file that changed kind or place while it was
// written (a link or a pipe put in its place) before the replacement gives up.
constexpr int kMostRounds = 8;
// How many passing names one replacement tries when the first ones are taken.
constexpr int kMostAttempts = 16;

// The passing name being written, for the signal handler: a path that is always either empty, a
// name that may exist, or a name that no longer does (unlinking it then does nothing). Kept only
// once the handler is installed (one thread writes then: the programs that ask for it).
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

// With the signals' handler installed, they wait while the new version is put in place: once it
// is, the program's work has succeeded.
class EndingSignalsHold {
public:
    EndingSignalsHold() : m_held(s_cleanOnSignals.load())
    {
        if (!m_held)
            return;
        sigset_t signals;
        sigemptyset(&signals);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&signals, signal);
        ::sigprocmask(SIG_BLOCK, &signals, &m_before);
    }
    ~EndingSignalsHold()
    {
        if (m_held)
            ::sigprocmask(SIG_SETMASK, &m_before, nullptr);
    }
    EndingSignalsHold(const EndingSignalsHold&) = delete;
    EndingSignalsHold& operator=(const EndingSignalsHold&) = delete;
    void replaced()
    {
        if (m_held)
            s_replaced = 1;
    }

private:
    bool m_held;
    sigset_t m_before;
};

std::mutex s_hookMutex;
std::function<int(ReplaceStep, std::size_t&)> s_hook;

// The error number the test hook makes the step fail with; 0 without a hook.
int injectedFailure(ReplaceStep step, std::size_t& allowed)
{
    std::lock_guard lock(s_hookMutex);
    return s_hook ? s_hook(step, allowed) : 0;
}

bool fail(std::string& reason, int error)
{
    reason = std::strerror(error);
    errno = error;
    return false;
}

bool writeAll(int descriptor, std::string_view bytes, std::string& reason)
{
    std::size_t allowed = bytes.size();
    const int injected = injectedFailure(ReplaceStep::writeTemporary, allowed);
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

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the file (its path and status) is the user's to replace: one the user may not write is
// not, nor one that nobody may write (mode 0444), root's too: its owner keeps it as it is. False
// with the error number.
bool mayReplace(const std::string& path, const struct stat& status, int& error)
{
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        error = EACCES;
        return false;
    }
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return true;
    error = errno;
    return false;
}

// Gives the new version the file's permissions and, where they may be given, its owners.
bool takePermissions(int descriptor, const struct stat& file)
{
    struct stat own;
    if (::fstat(descriptor, &own) == 0 && (own.st_mode & 07777) == (file.st_mode & 07777) && own.st_uid == file.st_uid
        && own.st_gid == file.st_gid)
        return true;
    if (::fchmod(descriptor, file.st_mode & 07777) != 0)
        return false;
    if ((file.st_uid != ::geteuid() || file.st_gid != ::getegid()) && ::fchown(descriptor, file.st_uid, file.st_gid) != 0) {
        // Owners another user may not give away stay the writer's.
    }
    return true;
}

// Whether the new version has the file's owners (given where they may be given).
bool ownersKept(int descriptor, const struct stat& file)
{
    struct stat own;
    return ::fstat(descriptor, &own) == 0 && own.st_uid == file.st_uid && own.st_gid == file.st_gid;
}

// Gives the new version the extended attributes of the file (its access lists among them); false
// when one cannot be given (the new version would lose it).
bool takeAttributes(const std::string& file, int descriptor)
{
    std::vector<char> names(1024);
    ssize_t length;
    while ((length = ::listxattr(file.c_str(), names.data(), names.size())) < 0 && errno == ERANGE)
        names.resize(names.size() * 4);
    if (length < 0)
        return errno == ENOTSUP || errno == ENOENT; // none to keep
    std::vector<char> value(4096);
    for (const char* name = names.data(); name < names.data() + length; name += std::strlen(name) + 1) {
        ssize_t size;
        while ((size = ::getxattr(file.c_str(), name, value.data(), value.size())) < 0 && errno == ERANGE)
            value.resize(value.size() * 4);
        if (size < 0 && errno == ENODATA)
            continue; // gone meanwhile
        if (size < 0 || ::fsetxattr(descriptor, name, value.data(), std::size_t(size), 0) != 0)
            return false;
    }
    return true;
}

// Whether the user may give a new version that group.
bool inGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(count > 0 ? count : 0));
    return count > 0 && ::getgroups(count, groups.data()) == count
        && std::find(groups.begin(), groups.end(), group) != groups.end();
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The new version's passing name: a folder (a descriptor, owned when it is the passing folder)
// and a name in it; empty while it has none or once it is gone.
struct PassingName {
    int folder = -1;
    FileDescriptor passingFolder;
    std::string passingFolderPath; // where passingFolder is
    std::string name;

    // The passing folder is left only while a replacement uses it: once empty it goes (another
    // program's name in it keeps it; one about to use it names its file beside the file).
    ~PassingName()
    {
        if (passingFolder.isOpen() && !passingFolderPath.empty())
            ::rmdir(passingFolderPath.c_str());
    }

    // Removes the name when it still names the new version (`file`), never what took its place.
    void remove(int file)
    {
        struct stat named, own;
        if (!name.empty() && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && ::fstat(file, &own) == 0 && sameFile(named, own))
            ::unlinkat(folder, name.c_str(), 0);
        forget();
    }
    // The name no longer exists (renamed, or removed).
    void forget()
    {
        name.clear();
        noteTemporary("");
    }
};

// Gives the new version the first passing name in the folder that `take` takes (it answers
// false, with errno, when it cannot; EEXIST for a name in use); false when none is taken.
template <class Take>
bool takePassingName(int folder, const std::string& folderPath, const std::string& fileName, const std::string& tag,
                     PassingName& passing, Take take)
{
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        passing.folder = folder;
        passing.name = passingName(fileName, tag, attempt);
        noteTemporary(folderPath + "/" + passing.name);
        if (take(passing.name.c_str()))
            return true;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    passing.forget();
    errno = error;
    return false;
}

// Names the new version beside the file while it is written (a file system without unnamed
// files): its descriptor, -1 when it cannot be made.
int createNamed(int folder, const std::string& folderPath, const std::string& fileName, const std::string& tag,
                PassingName& passing)
{
    int descriptor = -1;
    takePassingName(folder, folderPath, fileName, tag, passing, [&](const char* name) {
        descriptor = ::openat(folder, name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        return descriptor >= 0;
    });
    return descriptor;
}

// Gives the unnamed new version its passing name in that folder; false when it cannot (errno).
bool linkInto(int file, int folder, const std::string& folderPath, const std::string& fileName, const std::string& tag,
              PassingName& passing)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    return takePassingName(folder, folderPath, fileName, tag, passing, [&](const char* name) {
        return ::linkat(file, "", folder, name, AT_EMPTY_PATH) == 0
            || ::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0;
    });
}

// The passing name of the unnamed new version: in the programs' passing folder when it is on the
// file's mount (a kill then leaves nothing beside the file), else beside the file.
bool linkIn(int file, int folder, const std::string& folderPath, const std::string& fileName, const std::string& tag,
            PassingName& passing)
{
    if (const std::string passingPath = passingFolderPath(); !passingPath.empty()) {
        FileDescriptor passingFolder(::open(passingPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (passingFolder.isOpen()) {
            removeLeftPassingNames(passingFolder.get());
            if (linkInto(file, passingFolder.get(), passingPath, fileName, tag, passing)) {
                passing.passingFolder = std::move(passingFolder);
                passing.passingFolderPath = passingPath;
                return true;
            }
        }
        // Not on the file's mount: the folder stays only while a replacement uses it.
        ::rmdir(passingPath.c_str());
    }
    return linkInto(file, folder, folderPath, fileName, tag, passing);
}

// replaced: the work is done; changed: the path leads elsewhere now, to be taken again; inPlace:
// the file cannot be replaced as it is (its owners, its attributes, its place), but written into.
enum class Outcome { replaced, failed, changed, inPlace };

Outcome failed(std::string& reason, int error)
{
    fail(reason, error);
    return Outcome::failed;
}

// The new version, written whole and on the disk, made ready to be named: locked (so that no
// other replacement takes it for a new version left behind), with the old file's permissions,
// owners and extended attributes (`replaced` when ready), or inPlace when they cannot be kept.
Outcome prepare(int descriptor, const std::string& target, const struct stat* old, std::string_view bytes,
                std::string& reason)
{
    ::flock(descriptor, LOCK_EX);
    if (old && !takePermissions(descriptor, *old))
        return failed(reason, errno);
    if (old && (!ownersKept(descriptor, *old) || !takeAttributes(target, descriptor)))
        return Outcome::inPlace;
    if (!writeAll(descriptor, bytes, reason))
        return Outcome::failed;
    return ::fsync(descriptor) == 0 ? Outcome::replaced : failed(reason, errno);
}

// Whether the existing regular file is written into rather than replaced: a file with several
// names (each name shows the new content, as an editor that keeps links writes it), one the
// user may write but not replace (a folder the user may not write, a sticky folder of another
// user, a file mounted in its place), or one whose owners could not be kept.
bool writtenInPlace(const std::string& target, const struct stat& old)
{
    if (old.st_nlink > 1)
        return true;
    struct stat folder;
    const std::string folderPath = folderOf(target);
    if (::stat(folderPath.c_str(), &folder) != 0)
        return false;
    if (::faccessat(AT_FDCWD, folderPath.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return true;
    const uid_t user = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && user != 0 && old.st_uid != user && folder.st_uid != user)
        return true;
    if (old.st_dev != folder.st_dev)
        return true;
    struct statx mount;
    if (::statx(AT_FDCWD, target.c_str(), 0, 0, &mount) == 0 && (mount.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        && (mount.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    return user != 0 && (old.st_uid != user || !inGroup(old.st_gid));
}

// Writes the bytes into the regular file itself, as a shell's ">" does, but without cutting it
// first: room for them is taken before anything changes (a full disk fails there), then they go
// over the old bytes and the file is cut to their size. Not atomic: a kill meanwhile leaves a mix.
bool writeInPlace(const std::string& target, std::string_view bytes, std::string& reason)
{
    const FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen())
        return fail(reason, errno);
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return fail(reason, errno);
    if (!S_ISREG(status.st_mode)) {
        reason = "the file kept changing while it was written";
        errno = EAGAIN;
        return false;
    }
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    // Readers that lock the file (the registry's) wait for the whole new content; a reader that
    // does not let go is passed by after a while.
    lockWholeForWriting(file.get(), std::chrono::seconds(2));
    if (bytes.size() > std::size_t(status.st_size)
        && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        return fail(reason, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(file.get(), bytes.data() + done, bytes.size() - done, off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(reason, written < 0 ? errno : ENOSPC);
        done += std::size_t(written);
    }
    if (::ftruncate(file.get(), off_t(bytes.size())) != 0 || ::fsync(file.get()) != 0)
        return fail(reason, errno);
    return true;
}

// The size limit of the files the program writes (ulimit -f), in bytes; none: the largest.
std::size_t fileSizeLimit()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    return std::size_t(limit.rlim_cur);
}

// Puts the new version (`file`, unnamed or under its passing name) in place of the file `name` in
// `folder`, taking what is there at that moment: its permissions, and whether it is still a file
// to replace (a link, a pipe or a folder put there meanwhile is put back, and the round starts
// again for what the path names then). The exchange hands back exactly what the name held; on a
// file system that exchanges no names the file is renamed over, as it stood a moment before.
Outcome putInPlace(const std::string& path, const std::string& target, int folder, const std::string& folderPath,
                   const std::string& name, const std::string& tag, int file, PassingName& passing, std::string& reason)
{
    struct stat now;
    const bool exists = ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacedFile(path) != target || (exists && !S_ISREG(now.st_mode))) {
        passing.remove(file);
        return Outcome::changed;
    }
    int error = 0;
    if (exists && !mayReplace(target, now, error)) {
        passing.remove(file);
        return failed(reason, error);
    }
    // A second name given meanwhile: written in place, so that every name keeps it.
    if (exists && now.st_nlink > 1) {
        passing.remove(file);
        return Outcome::inPlace;
    }
    if (exists && !takePermissions(file, now)) {
        error = errno;
        passing.remove(file);
        return failed(reason, error);
    }
    // An unnamed new version is named now, just before it takes the place.
    if (passing.name.empty() && !linkIn(file, folder, folderPath, name, tag, passing))
        return exists && (errno == EACCES || errno == EPERM) ? Outcome::inPlace : failed(reason, errno);
    std::size_t all = 0;
    if (const int injected = injectedFailure(ReplaceStep::renameTemporary, all)) {
        passing.remove(file);
        return failed(reason, injected);
    }
    EndingSignalsHold signalsHold;
    bool exchanged = false;
    int done = -1;
    if (exists) {
        done = ::renameat2(passing.folder, passing.name.c_str(), folder, name.c_str(), RENAME_EXCHANGE);
        exchanged = done == 0;
    }
    if (done != 0 && (!exists || errno == ENOENT)) {
        // No file there (or none any more): the name is taken only while it stays free.
        done = ::renameat2(passing.folder, passing.name.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
        if (done != 0 && errno == EEXIST) {
            passing.remove(file);
            return Outcome::changed;
        }
    }
    if (done != 0 && (errno == EINVAL || errno == ENOSYS))
        done = ::renameat(passing.folder, passing.name.c_str(), folder, name.c_str());
    if (done != 0) {
        error = errno;
        passing.remove(file);
        // A file mounted in its place, or one the folder's rules keep from being replaced.
        if (exists && (error == EBUSY || error == EXDEV || error == EPERM || error == EACCES))
            return Outcome::inPlace;
        return failed(reason, error);
    }
    if (!exchanged) {
        passing.forget();
    } else {
        // The passing name holds what the file's name held at the exchange. Kept open, what is
        // removed there is freed only afterwards.
        const FileDescriptor previous(::openat(passing.folder, passing.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat was;
        if (previous.isOpen() && ::fstat(previous.get(), &was) == 0) {
            const std::string previousPath = "/proc/self/fd/" + std::to_string(previous.get());
            const bool regular = S_ISREG(was.st_mode);
            if (!regular || !mayReplace(previousPath, was, error)) {
                // Put back as it was: the new version goes.
                ::renameat2(folder, name.c_str(), passing.folder, passing.name.c_str(), RENAME_EXCHANGE);
                passing.remove(file);
                return regular ? failed(reason, error) : Outcome::changed;
            }
            takePermissions(file, was);
        }
        ::unlinkat(passing.folder, passing.name.c_str(), 0);
        passing.forget();
    }
    signalsHold.replaced();
    // The rename itself on the disk.
    ::fsync(folder);
    return Outcome::replaced;
}

// Replaces the regular file `target` (or makes it, `old` null) that the path leads to.
Outcome replaceRegular(const std::string& path, const std::string& target, const struct stat* old, std::string_view bytes,
                       std::string& reason, const std::string& tag)
{
    const std::string folderPath = folderOf(target);
    const std::string name = nameOf(target);
    const FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return failed(reason, errno);
    removeLeftPassingNames(folder.get(), name);

    std::size_t all = bytes.size();
    if (const int injected = injectedFailure(ReplaceStep::createTemporary, all))
        return failed(reason, injected);
    PassingName passing;
    FileDescriptor file(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.isOpen() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        file.reset(createNamed(folder.get(), folderPath, name, tag, passing));
    if (!file.isOpen())
        return old && (errno == EACCES || errno == EPERM) ? Outcome::inPlace : failed(reason, errno);
    if (const Outcome ready = prepare(file.get(), target, old, bytes, reason); ready != Outcome::replaced) {
        const int error = errno;
        passing.remove(file.get()); // an unnamed one goes with its descriptor
        errno = error;
        return ready;
    }
    return putInPlace(path, target, folder.get(), folderPath, name, tag, file.get(), passing, reason);
}

} // namespace

std::string replacedFile(const std::string& path) { return followLinks(path); }

bool replaceFile(const std::string& path, std::string_view bytes, std::string& reason, const ReplaceOptions& options)
{
    if (path.empty())
        return fail(reason, ENOENT);
    if (path.back() == '/')
        return fail(reason, EISDIR);
    failWritesPastTheSizeLimit();
    // The program's own output, error or other descriptor: written where it stands.
    if (const int own = ownDescriptorOf(path); own >= 0) {
        // One of the program's own making (an internal pipe) is no place for a user's bytes.
        if (std::string refusal = ownDescriptorRefusal(own); !refusal.empty()) {
            reason = std::move(refusal);
            errno = EPERM;
            return false;
        }
        if (options.writeIntoDevices)
            return writeIntoOwnDescriptor(own, bytes, reason, options.laterFailure);
        reason = "not a regular file";
        errno = EINVAL;
        return false;
    }
    // Past the size limit nothing is begun: the old file stays, and nothing is left beside it.
    if (bytes.size() > fileSizeLimit())
        return fail(reason, EFBIG);
    const std::string tag = options.temporaryTag.empty() ? std::string(program_invocation_short_name) : options.temporaryTag;
    // What the path leads to is taken again when it changed while the new version was written.
    for (int round = 0; round < kMostRounds; ++round) {
        const std::string target = replacedFile(path);
        struct stat old;
        const bool exists = ::stat(target.c_str(), &old) == 0;
        if (!exists && errno != ENOENT)
            return fail(reason, errno);
        if (exists && S_ISDIR(old.st_mode))
            return fail(reason, EISDIR);
        if (exists && !S_ISREG(old.st_mode)) {
            if (options.writeIntoDevices)
                return writeIntoDevice(target, bytes, reason, options.laterFailure);
            reason = "not a regular file";
            errno = EINVAL;
            return false;
        }
        int error = 0;
        if (exists && !mayReplace(target, old, error))
            return fail(reason, error);
        if (exists && writtenInPlace(target, old))
            return writeInPlace(target, bytes, reason);
        const Outcome outcome = replaceRegular(path, target, exists ? &old : nullptr, bytes, reason, tag);
        if (outcome == Outcome::inPlace)
            return writeInPlace(target, bytes, reason);
        if (outcome != Outcome::changed)
            return outcome == Outcome::replaced;
    }
    reason = "the file kept changing while it was written";
    errno = EAGAIN;
    return false;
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

void failWritesPastTheSizeLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { turnIntoWriteError(SIGXFSZ); });
}

void setReplaceHookForTesting(std::function<int(ReplaceStep, std::size_t&)> hook)
{
    std::lock_guard lock(s_hookMutex);
    s_hook = std::move(hook);
}

} // namespace plat
