#include "tools/words/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    int descriptor = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return failure(TextFile::Fault::cannotOpen, errno);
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
    // At most one byte past the limit, so that a larger file is known as such.
    TextFile file;
    char buffer[65536];
    int error = 0;
    while (file.bytes.size() <= maximumSize) {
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
