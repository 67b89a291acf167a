#include "tools/words/TextFile.h"

#include "platform/sys/EndingWaits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::tools {

namespace {

bool isTextByte(unsigned char byte) { return byte >= 0x20 || byte == '\t' || (byte >= '\n' && byte <= '\r'); }

// The signature of a compound file, the container of a packed Tesk document.
constexpr std::string_view kCompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

TextFile failure(TextFile::Fault fault, int error = 0)
{
    TextFile file;
    file.fault = fault;
    if (error)
        file.reason = std::strerror(error);
    return file;
}

// How often a read that waits for its writer looks whether the program is ending.
constexpr int kEndLookMilliseconds = 20;

// Waits until the descriptor has bytes to read or its writer went; false once the program is
// ending. A FIFO that no writer opened yet answers neither (its end comes after a writer).
bool waitUntilReadable(int descriptor)
{
    for (;;) {
        if (plat::waitsEnded())
            return false;
        struct pollfd ready = {descriptor, POLLIN, 0};
        const int answered = ::poll(&ready, 1, kEndLookMilliseconds);
        if (answered > 0 || (answered < 0 && errno != EINTR))
            return true; // readable, at its end, or a failure the read answers
    }
}

} // namespace

bool holdsBinaryData(std::string_view bytes)
{
    return !std::all_of(bytes.begin(), bytes.end(), [](char c) { return isTextByte(static_cast<unsigned char>(c)); });
}

bool isCompoundFile(std::string_view bytes) { return bytes.rfind(kCompoundFileSignature, 0) == 0; }

bool isUtf16Text(std::string_view bytes)
{
    if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0)
        return true;
    // The first characters (up to 64), in either byte order.
    const size_t units = std::min<size_t>(bytes.size() / 2, 64);
    if (units == 0)
        return false;
    for (size_t high : {size_t(0), size_t(1)}) {
        bool all = true;
        for (size_t i = 0; i < units && all; ++i)
            all = bytes[2 * i + high] == '\0' && bytes[2 * i + 1 - high] != '\0'
                && isTextByte(static_cast<unsigned char>(bytes[2 * i + 1 - high]));
        if (all)
            return true;
    }
    return false;
}

std::string_view withoutByteOrderMark(std::string_view bytes)
{
    return bytes.substr(bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
}

TextFile readTextFile(const std::string& path, size_t maximumSize)
{
    const bool standardInput = path == "-";
    // A FIFO opens at once, its writer or not; the reads wait for the writer below.
    int descriptor = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failure(TextFile::Fault::cannotOpen, errno);
    if (!standardInput)
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        if (!standardInput)
            ::close(descriptor);
        return standardInput && error == EBADF ? failure(TextFile::Fault::closedInput)
                                               : failure(TextFile::Fault::cannotRead, error);
    }
    if (S_ISDIR(status.st_mode)) {
        if (!standardInput)
            ::close(descriptor);
        return failure(TextFile::Fault::folder);
    }
    // A pipe, a FIFO, a terminal: its bytes come when its writer sends them.
    const bool waits = !S_ISREG(status.st_mode);
    // At most one byte past the limit, so that a larger file is known as such.
    TextFile file;
    char buffer[65536];
    int error = 0;
    bool ended = false;
    while (file.bytes.size() <= maximumSize) {
        if (waits && !waitUntilReadable(descriptor)) {
            ended = true;
            break;
        }
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        file.bytes.append(buffer, size_t(got));
    }
    if (!standardInput)
        ::close(descriptor);
    if (ended)
        return failure(TextFile::Fault::ended);
    if (error)
        return failure(TextFile::Fault::cannotRead, error);
    if (file.bytes.size() > maximumSize)
        return failure(TextFile::Fault::tooLarge);
    if (holdsBinaryData(file.bytes)) {
        TextFile binary = failure(TextFile::Fault::binary);
        binary.packedDocument = isCompoundFile(file.bytes);
        binary.utf16 = isUtf16Text(file.bytes);
        return binary;
    }
    file.bytes.erase(0, file.bytes.size() - withoutByteOrderMark(file.bytes).size());
    return file;
}

} // namespace vn::tools
