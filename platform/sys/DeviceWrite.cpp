#include "platform/sys/DeviceWrite.h"

#include "platform/sys/EndingWaits.h"
#include "platform/sys/FileDescriptor.h"
#include "platform/sys/LinkFollowing.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// How often a write that waits for its reader looks whether the program is ending.
constexpr int kEndLookMilliseconds = 20;

constexpr const char* kEndingReason = "the program is ending";
constexpr const char* kStillWaitingReason = "the last write still waits for the reader";

bool fail(std::string& reason, int error, const char* text = nullptr)
{
    reason = text ? text : std::strerror(error);
    errno = error;
    return false;
}

// SIGPIPE held back on this thread while it writes: a reader that went answers EPIPE, and the
// signal the write raised is taken away unless one was pending already.
class PipeSignalHold {
public:
    PipeSignalHold()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        m_wasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~PipeSignalHold()
    {
        if (m_raised && !m_wasPending) {
            const struct timespec none {};
            while (::sigtimedwait(&m_pipe, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    PipeSignalHold(const PipeSignalHold&) = delete;
    PipeSignalHold& operator=(const PipeSignalHold&) = delete;
    void raised() { m_raised = true; }

private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_wasPending = false;
    bool m_raised = false;
};

// A device or pipe being written without blocking: a descriptor of its own (a socket is sent to
// without waiting instead), and where the bytes stand.
struct Target {
    FileDescriptor descriptor;
    bool socket = false;
    dev_t device = 0;
    ino_t inode = 0;
};

enum class Step { done, full, failed };

// Writes what the target takes now; `done` advances. `error` is set when it failed.
Step writeWhatFits(const Target& target, std::string_view bytes, std::size_t& done, int& error)
{
    PipeSignalHold pipeSignal;
    while (done < bytes.size()) {
        const ssize_t written = target.socket
            ? ::send(target.descriptor.get(), bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL)
            : ::write(target.descriptor.get(), bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Step::full;
        if (written < 0 && errno == EPIPE)
            pipeSignal.raised();
        error = written < 0 ? errno : ENOSPC;
        return Step::failed;
    }
    return Step::done;
}

// Waits until the descriptor takes more bytes; false, with the reason, once the program is ending
// or the wait fails.
bool waitUntilWritable(int descriptor, std::string& reason)
{
    for (;;) {
        if (waitsEnded())
            return fail(reason, EINTR, kEndingReason);
        struct pollfd ready = {descriptor, POLLOUT, 0};
        const int answered = ::poll(&ready, 1, kEndLookMilliseconds);
        if (answered > 0)
            return true; // writable, or an error the next write answers
        if (answered < 0 && errno != EINTR)
            return fail(reason, errno);
    }
}

// The rests of writes that wait for their readers, written by a thread of their own.
class WaitingWrites {
public:
    // Whether a rest still waits for that device or pipe.
    bool waitsFor(const Target& target)
    {
        std::lock_guard lock(m_mutex);
        for (const Rest& rest : m_rests)
            if (rest.target.device == target.device && rest.target.inode == target.inode)
                return true;
        return false;
    }

    void add(Target target, std::string_view bytes, std::size_t done, LaterFailure later)
    {
        std::lock_guard lock(m_mutex);
        m_rests.push_back(Rest{std::move(target), std::string(bytes.substr(done)), 0, std::move(later)});
        if (!m_started) {
            m_started = true;
            std::atexit([] { waitingWrites().endAtExit(); });
            std::at_quick_exit([] { waitingWrites().endAtExit(); });
            std::thread([this] { run(); }).detach();
        }
        m_changed.notify_all();
    }

    // The waits end, and their failures are told, before the program goes.
    void endAtExit()
    {
        endWaits();
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(1), [&] { return m_rests.empty() && !m_telling; });
    }

    static WaitingWrites& waitingWrites()
    {
        static auto* instance = new WaitingWrites; // kept: the thread may outlive static objects
        return *instance;
    }

private:
    struct Rest {
        Target target;
        std::string bytes;
        std::size_t done;
        LaterFailure later;
    };

    void run()
    {
        for (;;) {
            std::vector<struct pollfd> ready;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return !m_rests.empty(); });
                for (const Rest& rest : m_rests)
                    ready.push_back({rest.target.descriptor.get(), POLLOUT, 0});
            }
            ::poll(ready.data(), ready.size(), kEndLookMilliseconds);
            std::vector<std::pair<LaterFailure, std::string>> failures;
            {
                std::lock_guard lock(m_mutex);
                const bool ending = waitsEnded();
                for (auto rest = m_rests.begin(); rest != m_rests.end();) {
                    int error = 0;
                    const Step step = ending ? Step::failed : writeWhatFits(rest->target, rest->bytes, rest->done, error);
                    if (step == Step::full) {
                        ++rest;
                        continue;
                    }
                    if (step == Step::failed && rest->later)
                        failures.emplace_back(std::move(rest->later), ending ? kEndingReason : std::strerror(error));
                    rest = m_rests.erase(rest);
                }
                m_telling = !failures.empty();
            }
            for (auto& [later, reason] : failures)
                later(reason);
            {
                std::lock_guard lock(m_mutex);
                m_telling = false;
            }
            m_changed.notify_all(); // endAtExit looks whether all went
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<Rest> m_rests;
    bool m_started = false;
    bool m_telling = false; // failures taken from the list are being told
};

// Writes the bytes into the target, the rest handed to the writing thread when `later` is given
// and the target is full, else waited for until the program is ending.
bool writeInto(Target target, std::string_view bytes, std::string& reason, const LaterFailure& later)
{
    struct stat status;
    if (::fstat(target.descriptor.get(), &status) == 0) {
        target.device = status.st_dev;
        target.inode = status.st_ino;
    }
    WaitingWrites& waiting = WaitingWrites::waitingWrites();
    if (waiting.waitsFor(target))
        return fail(reason, EAGAIN, kStillWaitingReason);
    std::size_t done = 0;
    for (;;) {
        int error = 0;
        const Step step = writeWhatFits(target, bytes, done, error);
        if (step == Step::done)
            return true;
        if (step == Step::failed)
            return fail(reason, error);
        if (later) {
            waiting.add(std::move(target), bytes, done, later);
            return true;
        }
        if (!waitUntilWritable(target.descriptor.get(), reason))
            return false;
    }
}

// The descriptor that the path names when it is one of the program's own descriptor folders
// ("/proc/PID/fd", "/proc/PID/task/TID/fd", and "/dev/fd" or "/proc/self/fd" leading there);
// -1 otherwise.
int descriptorNamed(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size())
        return -1;
    const std::string name = path.substr(slash + 1);
    if (name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    char folder[PATH_MAX];
    if (!::realpath(slash == 0 ? "/" : path.substr(0, slash).c_str(), folder))
        return -1;
    const std::string own = "/proc/" + std::to_string(::getpid());
    const std::string real = folder;
    const bool ownFolder = real == own + "/fd"
        || (real.rfind(own + "/task/", 0) == 0 && real.size() > 3 && real.compare(real.size() - 3, 3, "/fd") == 0);
    return ownFolder ? std::atoi(name.c_str()) : -1;
}

// The descriptors open when the program started (before any of its own code ran), with the file
// each was on. Taken by the lowest library's first initialiser.
constexpr int kDescriptorsSeenAtStart = 256;
struct StartDescriptor {
    bool open = false;
    dev_t device = 0;
    ino_t inode = 0;
};
StartDescriptor s_atStart[kDescriptorsSeenAtStart];
std::atomic<bool> s_notedAtStart{false};

__attribute__((constructor(101))) void noteDescriptorsAtLoad() { noteDescriptorsGivenAtStart(); }

} // namespace

void noteDescriptorsGivenAtStart()
{
    if (s_notedAtStart.exchange(true))
        return;
    for (int descriptor = 0; descriptor < kDescriptorsSeenAtStart; ++descriptor) {
        struct stat status;
        if (::fstat(descriptor, &status) == 0)
            s_atStart[descriptor] = {true, status.st_dev, status.st_ino};
    }
}

bool givenAtStart(int descriptor)
{
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return false;
    // Past the ones looked at, a descriptor is taken as given (a shell's "300> file").
    if (descriptor >= kDescriptorsSeenAtStart)
        return true;
    const StartDescriptor& seen = s_atStart[descriptor];
    return seen.open && seen.device == status.st_dev && seen.inode == status.st_ino;
}

std::string ownDescriptorRefusal(int descriptor)
{
    if (givenAtStart(descriptor))
        return {};
    return "the program's own internal descriptor " + std::to_string(descriptor) + ", not one it was given";
}

bool writeIntoDevice(const std::string& path, std::string_view bytes, std::string& reason, const LaterFailure& later)
{
    Target target;
    target.descriptor.reset(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.descriptor.isOpen()) {
        const int error = errno;
        struct stat status;
        if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
            return fail(reason, error, "no program reads the pipe");
        return fail(reason, error);
    }
    return writeInto(std::move(target), bytes, reason, later);
}

int ownDescriptorOf(const std::string& path)
{
    int descriptor = -1;
    followLinks(path, [&](const std::string& step) { return (descriptor = descriptorNamed(step)) >= 0; });
    return descriptor >= 0 && ::fcntl(descriptor, F_GETFD) != -1 ? descriptor : -1;
}

bool writeIntoOwnDescriptor(int descriptor, std::string_view bytes, std::string& reason, const LaterFailure& later)
{
    // After what the program printed through its standard streams. A stream with nothing
    // pending is not flushed: that would wait for its lock, which a thread blocked writing
    // there holds (standard error is unbuffered).
    if (descriptor == STDOUT_FILENO && __fpending(stdout) > 0)
        std::fflush(stdout);
    else if (descriptor == STDERR_FILENO && __fpending(stderr) > 0)
        std::fflush(stderr);
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return fail(reason, errno);
    if (S_ISREG(status.st_mode)) {
        // Where the descriptor stands, as the program's own lines go: nothing is cut.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail(reason, written < 0 ? errno : ENOSPC);
            done += std::size_t(written);
        }
        return true;
    }
    // A pipe, a terminal or a device: a description of its own that never blocks, the program's
    // own left as it is; a socket is sent to without waiting.
    Target target;
    target.descriptor.reset(
        ::open(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.descriptor.isOpen()) {
        if (!S_ISSOCK(status.st_mode))
            return fail(reason, errno);
        target.descriptor.reset(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
        target.socket = true;
        if (!target.descriptor.isOpen())
            return fail(reason, errno);
    }
    return writeInto(std::move(target), bytes, reason, later);
}

} // namespace plat
