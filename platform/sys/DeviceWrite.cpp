#include "platform/sys/DeviceWrite.h"

#include "platform/sys/EndingWaits.h"
#include "platform/sys/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// How often a write that waits for its reader looks whether the program is ending.
constexpr int kEndLookMilliseconds = 20;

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

// Waits until the descriptor takes more bytes; false, with the reason, once the program is ending
// or the wait fails.
bool waitUntilWritable(int descriptor, std::string& reason)
{
    for (;;) {
        if (waitsEnded())
            return fail(reason, EINTR, "the program is ending");
        struct pollfd ready = {descriptor, POLLOUT, 0};
        const int answered = ::poll(&ready, 1, kEndLookMilliseconds);
        if (answered > 0)
            return true; // writable, or an error the next write answers
        if (answered < 0 && errno != EINTR)
            return fail(reason, errno);
    }
}

} // namespace

bool writeIntoDevice(const std::string& path, std::string_view bytes, std::string& reason)
{
    const FileDescriptor device(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!device.isOpen()) {
        const int error = errno;
        struct stat status;
        if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
            return fail(reason, error, "no program reads the pipe");
        return fail(reason, error);
    }
    PipeSignalHold pipeSignal;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(device.get(), bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            if (!waitUntilWritable(device.get(), reason))
                return false;
            continue;
        }
        if (written < 0 && errno == EPIPE)
            pipeSignal.raised();
        return fail(reason, written < 0 ? errno : ENOSPC);
    }
    return true;
}

} // namespace plat
