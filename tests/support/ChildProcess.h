// Running a piece of a test in a process of its own: as an ordinary user (the tests run as root
// on the build machine, where no permission stops a file from being read or replaced), or in a
// mount namespace of its own with a small file system mounted (a full disk), with what it
// writes on standard error kept in a file.
#pragma once

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vn::testing {

// The status a child answers when it could not become what it was asked to be, and when its
// body let an exception out (the child never goes back to the test program's code).
constexpr int childCannotStart = 77;
constexpr int childThrew = 78;

struct ChildSetting {
    bool unprivileged = false;   // as the user nobody (65534) when the test runs as root
    std::string smallDisk;       // a folder to mount a tmpfs of `smallDiskBytes` on, privately
    long smallDiskBytes = 0;
    std::string errorsPath;      // where standard error goes; empty: where it went
};

// Runs `body` in a forked child with that setting and answers its exit status (body's answer),
// childCannotStart when the setting could not be arranged, -1 when the child did not end
// normally. The child ends with _exit, running no destructor of the test program's objects.
inline int runInChild(const ChildSetting& setting, const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!setting.errorsPath.empty()) {
            const int errors = ::open(setting.errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (errors < 0 || ::dup2(errors, STDERR_FILENO) < 0)
                ::_exit(childCannotStart);
        }
        if (!setting.smallDisk.empty()) {
            const std::string size = "size=" + std::to_string(setting.smallDiskBytes);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", setting.smallDisk.c_str(), "tmpfs", 0, size.c_str()) != 0)
                ::_exit(childCannotStart);
        }
        if (setting.unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0)
                ::_exit(childCannotStart);
        }
        int status = childThrew;
        try {
            status = body();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another process holding an exclusive lock (flock) on the file while the object lives, as a
// stopped program holds one.
class FileLockHolder {
public:
    explicit FileLockHolder(const std::string& lockPath)
    {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_process = ::fork();
        if (m_process == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
            const char held = lock >= 0 && ::flock(lock, LOCK_EX) == 0 ? 1 : 0;
            [[maybe_unused]] ssize_t told = ::write(ready[1], &held, 1);
            char ignored;
            [[maybe_unused]] ssize_t ended = ::read(release[0], &ignored, 1); // until the test lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = 0;
        m_held = m_process > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~FileLockHolder()
    {
        if (m_release >= 0)
            ::close(m_release);
        if (m_process > 0)
            ::waitpid(m_process, nullptr, 0);
    }
    FileLockHolder(const FileLockHolder&) = delete;
    FileLockHolder& operator=(const FileLockHolder&) = delete;
    bool held() const { return m_held; }

private:
    pid_t m_process = -1;
    int m_release = -1;
    bool m_held = false;
};

} // namespace vn::testing
