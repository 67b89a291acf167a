#include "tools/teskpack/OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::teskpack {

namespace {

// The named temporary of this run, for the signal handler: a path that is always either empty,
// a name that may exist, or a name that no longer does (unlinking it then does nothing).
char s_temporary[4096];
// Set once the new document is in place: the pack has succeeded, and a signal no longer ends it.
volatile sig_atomic_t s_renamed = 0;

extern "C" void removeTemporaryAndEnd(int signal)
{
    if (s_renamed)
        return;
    if (s_temporary[0])
        ::unlink(s_temporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void removeTemporaryOnSignals()
{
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

// Set before the name can exist, cleared once it cannot any more.
void noteTemporary(const std::string& path)
{
    s_temporary[0] = '\0';
    if (path.size() < sizeof s_temporary)
        std::memcpy(s_temporary, path.c_str(), path.size() + 1);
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
    return false;
}

bool writeAll(int descriptor, const std::vector<uint8_t>& bytes, std::string& reason)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(reason, written < 0 ? errno : ENOSPC);
        done += size_t(written);
    }
    return true;
}

// The names of this run's temporaries: ".NAME.teskpack-PID", then with "-N" when taken.
std::string temporaryPrefix(const std::string& name)
{
    // Room for the suffix within the longest name a folder holds.
    return "." + name.substr(0, 200) + ".teskpack-";
}

std::string temporaryName(const std::string& name, int attempt)
{
    return temporaryPrefix(name) + std::to_string(::getpid()) + (attempt ? "-" + std::to_string(attempt) : "");
}

// Removes the temporaries of runs into this output that ended without removing theirs: their
// process is gone and nothing holds the lock a run keeps on its temporary.
void removeLeftTemporaries(int folder, const std::string& name)
{
    const int listed = ::dup(folder);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    const std::string prefix = temporaryPrefix(name);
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

// The new document's descriptor made ready to be named: locked (so that no other run takes it
// for a temporary left behind), with the old document's permissions, written whole and on the
// disk.
bool prepare(int descriptor, const struct stat* old, const std::vector<uint8_t>& bytes, std::string& reason)
{
    ::flock(descriptor, LOCK_EX);
    if (old && ::fchmod(descriptor, old->st_mode & 07777) != 0)
        return fail(reason, errno);
    return writeAll(descriptor, bytes, reason) && (::fsync(descriptor) == 0 || fail(reason, errno));
}

// Gives the unnamed file a temporary name; false when it cannot (no /proc, and the program may
// not link by descriptor).
bool linkIn(int descriptor, int folder, const std::string& folderPath, const std::string& name, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryName(name, attempt);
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

int createNamed(int folder, const std::string& folderPath, const std::string& name, std::string& temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryName(name, attempt);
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

// A device or a pipe takes the bytes as they come: it holds no document to keep.
bool writeInto(const std::string& output, const std::vector<uint8_t>& bytes, std::string& reason)
{
    Descriptor file(::open(output.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.value < 0)
        return fail(reason, errno);
    return writeAll(file.value, bytes, reason);
}

} // namespace

std::optional<std::string> outputRefusal(const std::string& source, const std::string& output)
{
    struct stat outputStatus;
    const bool exists = ::stat(output.c_str(), &outputStatus) == 0;
    if (output.empty())
        return "the output's name is empty";
    if (output.back() == '/' || (exists && S_ISDIR(outputStatus.st_mode)))
        return output + " is a folder: name the document to make in it (teskpack SOURCE FOLDER/NAME.tsk)";
    struct stat sourceStatus;
    if (exists && ::stat(source.c_str(), &sourceStatus) == 0 && sourceStatus.st_dev == outputStatus.st_dev
        && sourceStatus.st_ino == outputStatus.st_ino)
        return output + " is the source itself: name another file for the document (teskpack SOURCE OUTPUT)";
    return std::nullopt;
}

bool replaceFile(const std::string& output, const std::vector<uint8_t>& bytes, std::string& reason)
{
    struct stat old;
    const bool exists = ::stat(output.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return writeInto(output, bytes, reason);
    // Through a symbolic link, the file it leads to is the one replaced.
    std::string path = output;
    struct stat link;
    if (exists && ::lstat(output.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(output.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    const size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.value < 0)
        return fail(reason, errno);
    removeTemporaryOnSignals();
    removeLeftTemporaries(folder.value, name);

    std::string temporary;
    Descriptor file(::openat(folder.value, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    bool linked = false;
    if (file.value >= 0) {
        if (!prepare(file.value, exists ? &old : nullptr, bytes, reason))
            return false; // unnamed, it goes with its descriptor
        linked = linkIn(file.value, folder.value, folderPath, name, temporary);
        if (!linked) {
            ::close(file.value);
            file.value = -1;
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return fail(reason, errno);
    }
    if (!linked) {
        file.value = createNamed(folder.value, folderPath, name, temporary);
        if (file.value < 0)
            return fail(reason, errno);
        if (!prepare(file.value, exists ? &old : nullptr, bytes, reason)) {
            ::unlinkat(folder.value, temporary.c_str(), 0);
            noteTemporary("");
            return false;
        }
    }
    // The signals wait while the rename is made: once it is, the pack has succeeded.
    sigset_t signals, before;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    ::sigprocmask(SIG_BLOCK, &signals, &before);
    const bool renamed = ::renameat(folder.value, temporary.c_str(), folder.value, name.c_str()) == 0;
    const int error = errno;
    s_renamed = renamed;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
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

} // namespace vn::teskpack
