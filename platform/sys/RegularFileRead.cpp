#include "platform/sys/RegularFileRead.h"

#include "platform/sys/EndingWaits.h"
#include "platform/sys/FileDescriptor.h"
#include "platform/sys/FileKind.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool fail(std::string& reason, const std::string& text)
{
    reason = text;
    return false;
}

// The regular file at the path, open, and the bytes to read of it (its size then, within the
// limit); -1 with the reason for anything else. Nothing here waits: a FIFO opens at once without
// blocking, and is refused.
int openRegular(const std::string& hostPath, uint64_t& mostBytes, std::string& reason)
{
    if (hostPath.empty())
        return fail(reason, std::strerror(ENOENT)), -1;
    FileDescriptor file(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen())
        return fail(reason, openFailureReason(hostPath, errno)), -1;
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return fail(reason, std::strerror(errno)), -1;
    if (S_ISDIR(status.st_mode))
        return fail(reason, std::strerror(EISDIR)), -1;
    if (S_ISFIFO(status.st_mode)) {
        // Without a writer a read answers the end at once; with one, it would wait for its bytes.
        char byte;
        const bool nobodyWrites = ::read(file.get(), &byte, 1) == 0;
        return fail(reason, nobodyWrites ? "no program writes the pipe" : notRegularReason(status.st_mode)), -1;
    }
    if (!S_ISREG(status.st_mode))
        return fail(reason, notRegularReason(status.st_mode)), -1;
    if (uint64_t(status.st_size) > mostBytes)
        return fail(reason, "larger than " + std::to_string(mostBytes) + " bytes"), -1;
    mostBytes = uint64_t(status.st_size);
    // A regular file's reads never wait on another program: they may block as usual.
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file.release();
}

struct BoundedStream {
    int descriptor;
    uint64_t mostBytes;
    uint64_t position = 0;
};

ssize_t readBounded(void* cookie, char* buffer, size_t size)
{
    auto& stream = *static_cast<BoundedStream*>(cookie);
    if (waitsEnded()) {
        errno = EINTR;
        return -1;
    }
    const size_t wanted = size_t(std::min<uint64_t>(size, stream.mostBytes - std::min(stream.position, stream.mostBytes)));
    if (wanted == 0)
        return 0;
    for (;;) {
        const ssize_t got = ::read(stream.descriptor, buffer, wanted);
        if (got < 0 && errno == EINTR && !waitsEnded())
            continue;
        if (got > 0)
            stream.position += uint64_t(got);
        return got;
    }
}

int seekBounded(void* cookie, off64_t* offset, int whence)
{
    auto& stream = *static_cast<BoundedStream*>(cookie);
    const off_t at = ::lseek(stream.descriptor, *offset, whence);
    if (at < 0)
        return -1;
    stream.position = uint64_t(at);
    *offset = at;
    return 0;
}

int closeBounded(void* cookie)
{
    auto* stream = static_cast<BoundedStream*>(cookie);
    const int closed = ::close(stream->descriptor);
    delete stream;
    return closed;
}

} // namespace

std::FILE* openRegularFile(const std::string& hostPath, uint64_t mostBytes, std::string& reason)
{
    // Read up to the size the file has now: one that grows meanwhile is not followed.
    const int descriptor = openRegular(hostPath, mostBytes, reason);
    if (descriptor < 0)
        return nullptr;
    auto* stream = new BoundedStream{descriptor, mostBytes};
    const cookie_io_functions_t functions = {readBounded, nullptr, seekBounded, closeBounded};
    std::FILE* file = ::fopencookie(stream, "rb", functions);
    if (!file) {
        reason = std::strerror(errno);
        closeBounded(stream);
    }
    return file;
}

bool readEnded(std::FILE* stream) { return std::ferror(stream) && waitsEnded(); }

bool readRegularFile(const std::string& hostPath, uint64_t mostBytes, std::string& content, std::string& reason)
{
    content.clear();
    const FileDescriptor file(openRegular(hostPath, mostBytes, reason));
    if (!file.isOpen())
        return false;
    content.reserve(size_t(mostBytes));
    char buffer[65536];
    while (content.size() < mostBytes) {
        if (waitsEnded())
            return fail(reason, kReadEndedReason);
        const ssize_t got = ::read(file.get(), buffer, size_t(std::min<uint64_t>(sizeof buffer, mostBytes - content.size())));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(reason, std::strerror(errno));
        if (got == 0)
            break;
        content.append(buffer, size_t(got));
    }
    return true;
}

} // namespace plat
