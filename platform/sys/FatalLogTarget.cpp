#include "platform/sys/FatalLogTarget.h"

#include "platform/sys/DeviceWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr const char* kMarkName = "user.vandrel.fatal-log";
constexpr char kMarkValue[] = "1";

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether the file holds only what a fatal log holds: text whose every line ends in CR LF, and
// none of the system's own stored files (a universe file's "Palette:" line, a text object file's
// header line). What earlier builds, which made no mark, left at the log's default place.
bool holdsOnlyLogLines(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char bytes[65536];
    const std::size_t size = std::fread(bytes, 1, sizeof bytes, file);
    const bool whole = std::feof(file);
    char last[2] = {'\r', '\n'};
    if (!whole && std::fseek(file, -2, SEEK_END) == 0 && std::fread(last, 1, 2, file) != 2)
        last[0] = 0;
    std::fclose(file);
    if (size == 0)
        return true;
    if (whole && size >= 2) {
        last[0] = bytes[size - 2];
        last[1] = bytes[size - 1];
    }
    if (last[0] != '\r' || last[1] != '\n')
        return false;
    std::size_t firstEnd = size;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\0' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')))
            return false;
        if (bytes[i] == '\n' && firstEnd == size)
            firstEnd = i - 1;
    }
    const std::string first(bytes, firstEnd);
    if (strcasecmp(first.c_str(), "palette:") == 0)
        return false;
    // "CLASS#NUMBER *": the header of a text object file.
    const std::size_t hash = first.find('#');
    return !(hash != std::string::npos && hash > 0 && first.size() > hash + 3
             && first.compare(first.size() - 2, 2, " *") == 0
             && first.find_first_not_of("0123456789", hash + 1) == first.size() - 2);
}

} // namespace

bool isMarkedFatalLog(const std::string& host)
{
    char value[8];
    const ssize_t size = ::getxattr(host.c_str(), kMarkName, value, sizeof value);
    return size == ssize_t(sizeof kMarkValue - 1) && std::memcmp(value, kMarkValue, std::size_t(size)) == 0;
}

void markAsFatalLog(const std::string& host)
{
    struct stat status;
    if (::stat(host.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || isMarkedFatalLog(host))
        return;
    // A file system without extended attributes keeps no mark: the next run refuses the file.
    ::setxattr(host.c_str(), kMarkName, kMarkValue, sizeof kMarkValue - 1, 0);
}

std::string fatalLogTargetRefusal(const std::string& host, bool defaultPlace)
{
    if (host.empty())
        return {};
    // The program's own descriptors: standard error and those it was started with are written
    // where they stand; one of its own making is not.
    if (const int own = ownDescriptorOf(host); own >= 0) {
        const std::string refusal = ownDescriptorRefusal(own);
        return refusal.empty() ? refusal : "names " + refusal;
    }
    struct stat status;
    if (::stat(host.c_str(), &status) != 0)
        return {}; // nothing there yet (or nothing to be had: no line can go there)
    struct stat errors;
    if (::fstat(STDERR_FILENO, &errors) == 0 && sameFile(status, errors))
        return {}; // standard error itself, appended or not
    if (!S_ISREG(status.st_mode))
        return {}; // a pipe or a device is written into; a folder gets nothing
    if (status.st_size > 0 && !isMarkedFatalLog(host) && !(defaultPlace && holdsOnlyLogLines(host)))
        return "names a file that is no fatal log (it lacks the mark of one this program made)";
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "names a fatal log nobody may write (mode " + std::to_string((status.st_mode >> 6) & 7)
            + std::to_string((status.st_mode >> 3) & 7) + std::to_string(status.st_mode & 7) + ")";
    if (::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0)
        return "names a fatal log this user may not write (" + std::string(std::strerror(errno)) + ")";
    return {};
}

} // namespace plat
