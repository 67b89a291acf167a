#include "tools/teskpack/ExistingOutput.h"

#include "tools/words/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::teskpack {

namespace {

// What the first bytes of a file that is no packed document show it to be.
std::string kindOf(std::string_view head)
{
    if (tools::isUtf16Text(head))
        return "a text in UTF-16";
    if (!tools::holdsBinaryData(head)) {
        // A project source names its document on a line of its own.
        for (size_t start = 0; start < head.size();) {
            const size_t end = std::min(head.find_first_of("\r\n", start), head.size());
            const std::string_view line = head.substr(start, end - start);
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string_view::npos && line.substr(first).rfind("document ", 0) == 0)
                return "a project source";
            start = end + 1;
        }
        return "a text";
    }
    constexpr std::pair<std::string_view, const char*> pictures[] = {
        {std::string_view("\x89PNG\r\n\x1A\n", 8), "a PNG picture"},
        {std::string_view("\xFF\xD8\xFF", 3), "a JPEG picture"},
        {"GIF8", "a GIF picture"},
        {"BM", "a BMP picture"},
    };
    for (const auto& [signature, kind] : pictures)
        if (head.rfind(signature, 0) == 0)
            return kind;
    return "a file of binary data";
}

} // namespace

std::optional<Refusal> existingOutputRefusal(const std::string& output)
{
    struct stat status;
    if (::stat(output.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0)
        return std::nullopt;
    const int file = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return Refusal{1, "cannot write " + output + ": it cannot be read to see that it is a packed Tesk document ("
                              + std::strerror(errno) + ")"};
    char buffer[4096];
    ssize_t got;
    do
        got = ::read(file, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    const int error = errno;
    ::close(file);
    if (got < 0)
        return Refusal{1, "cannot write " + output + ": it cannot be read to see that it is a packed Tesk document ("
                              + std::strerror(error) + ")"};
    const std::string_view head(buffer, size_t(got));
    if (!tools::isCompoundFile(head))
        return Refusal{2, output + " is " + kindOf(head)
                              + ", not a packed Tesk document: teskpack replaces only a document (name another OUTPUT)"};
    // A document nobody may write (mode 0444) is one its author keeps as it is, root's too.
    const bool mayWrite = ::faccessat(AT_FDCWD, output.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
    if (!mayWrite || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Refusal{1, "cannot write " + output + ": read-only"};
    return std::nullopt;
}

} // namespace vn::teskpack
