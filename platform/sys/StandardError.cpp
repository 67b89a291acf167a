#include "platform/sys/StandardError.h"

#include "platform/sys/DeviceWrite.h"
#include "platform/sys/FatalLog.h"
#include "platform/sys/WriteFailureSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::atomic<bool> s_leftOutTold{false};

// The rest of a write handed to the writing thread: its failure (the reader went, the program
// ends) leaves that rest out, which nobody waits to hear.
void forgetLaterFailure(const std::string&) {}

std::string leftOutReason(const std::string& reason, int error)
{
    // The pipe's own description cannot be opened without a reader.
    if (error == ENXIO)
        return "no program reads it any more";
    if (error == EBADF)
        return "it is closed";
    return reason;
}

// The bytes through the system's calls alone, for a program short of memory: a file as ever, a
// pipe or a terminal through a description of its own that never blocks (what it does not take
// at once is left out), a reader that went answering an error.
bool writeWithoutMemory(std::string_view bytes) noexcept
{
    struct stat status;
    if (::fstat(STDERR_FILENO, &status) != 0)
        return false;
    const bool own = !S_ISREG(status.st_mode);
    const int descriptor = own ? ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : STDERR_FILENO;
    if (descriptor < 0)
        return false;
    sigset_t pipe, before, pending;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const bool wasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &before);
    std::size_t done = 0;
    bool raised = false;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        raised = written < 0 && errno == EPIPE;
        break;
    }
    if (raised && !wasPending) {
        const struct timespec none {};
        while (::sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (own)
        ::close(descriptor);
    return done == bytes.size();
}

} // namespace

StandardErrorWrite writeStandardError(std::string_view bytes, std::string& leftOutLine) noexcept
{
    leftOutLine.clear();
    try {
        std::string reason;
        if (writeIntoOwnDescriptor(STDERR_FILENO, bytes, reason, forgetLaterFailure))
            return StandardErrorWrite::written;
        const int error = errno;
        if (s_leftOutTold.exchange(true))
            return StandardErrorWrite::leftOut;
        leftOutLine = "standard error takes no more (" + leftOutReason(reason, error)
            + "): what it cannot take at once is left out there";
        return StandardErrorWrite::firstLeftOut;
    } catch (...) {
        // Short of memory.
        return writeWithoutMemory(bytes) ? StandardErrorWrite::written : StandardErrorWrite::leftOut;
    }
}

bool writeStandardError(std::string_view bytes) noexcept
{
    std::string leftOutLine;
    const StandardErrorWrite written = writeStandardError(bytes, leftOutLine);
    if (written == StandardErrorWrite::firstLeftOut)
        fatalLog(leftOutLine.c_str());
    return written == StandardErrorWrite::written;
}

StandardErrorBuffer::int_type StandardErrorBuffer::overflow(int_type character)
{
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    m_pending += traits_type::to_char_type(character);
    return character;
}

std::streamsize StandardErrorBuffer::xsputn(const char* bytes, std::streamsize count)
{
    m_pending.append(bytes, std::size_t(count));
    return count;
}

int StandardErrorBuffer::sync()
{
    if (!m_pending.empty())
        writeStandardError(m_pending);
    m_pending.clear();
    return 0;
}

void surviveBrokenPipes() { turnIntoWriteError(SIGPIPE); }

} // namespace plat
