#include "platform/sys/FatalLog.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/DeviceWrite.h"
#include "platform/sys/File.h"
#include "platform/sys/FileReplacement.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RepeatedFailures.h"
#include "platform/sys/StandardError.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::mutex s_logLock;
bool s_firstLineWritten = false;
std::atomic<bool> s_copyToStandardError{false};
std::atomic<bool> s_fileRefused{false};
// The host path of the log as last mapped, and the setting it was mapped from: the line of a
// program short of memory goes there without anything being allocated.
char s_hostPath[4096];
std::string* s_mappedFrom = new std::string; // kept for the whole process

// The log's path in the platform's form: VN_FATAL_LOG, else the system's own default.
std::string storedPath()
{
    const char* setting = std::getenv("VN_FATAL_LOG");
    return setting && *setting ? setting : "c:\\Fatal.lst";
}

// Maps the setting when it changed (under the log's lock).
void mapSetting(const std::string& stored)
{
    if (stored == *s_mappedFrom)
        return;
    const std::string host = mapPath(stored);
    s_hostPath[0] = '\0';
    if (host.size() < sizeof s_hostPath)
        std::memcpy(s_hostPath, host.c_str(), host.size() + 1);
    *s_mappedFrom = stored;
}

void writeAll(int descriptor, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        size -= std::size_t(written);
    }
}

// The line through the system's calls alone, each line end as CR LF: nothing is allocated.
void writeWithoutMemory(const char* line, bool truncate)
{
    if (!s_hostPath[0])
        return;
    const int descriptor =
        ::open(s_hostPath, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0666);
    if (descriptor < 0)
        return;
    for (const char* start = line;;) {
        const char* end = std::strchr(start, '\n');
        writeAll(descriptor, start, end ? std::size_t(end - start) : std::strlen(start));
        if (!end)
            break;
        writeAll(descriptor, "\r\n", 2);
        start = end + 1;
    }
    writeAll(descriptor, "\r\n", 2);
    ::close(descriptor);
    s_firstLineWritten = true;
}

// The line on standard error, never waiting there (StandardError.h). The line that tells of the
// first copy standard error left out, for the log's file; empty otherwise.
std::string copyToStandardError(const char* line)
{
    std::string leftOutLine;
    try {
        writeStandardError("[fatal log] " + utf8FromAnsi(std::string(line) + '\n'), leftOutLine);
    } catch (...) {
        // As it stands: converting it needs memory.
        if (writeStandardError("[fatal log] ", leftOutLine) == StandardErrorWrite::written
            && writeStandardError(line, leftOutLine) == StandardErrorWrite::written)
            writeStandardError("\n", leftOutLine);
    }
    return leftOutLine;
}

// A line the log's pipe or device could not take, said once for each reason on standard error
// (from any thread: a pipe's rest is written by a thread of its own).
void tellLost(const std::string& path, const std::string& reason)
{
    static auto* told = new SharedRepeatedFailures;
    const std::string line = "fatal log: cannot write " + path + ": " + reason;
    if (told->isNew(line)) {
        std::string leftOutLine;
        writeStandardError(line + '\n', leftOutLine);
    }
}

// Whether the log's path names the program's own standard error (/dev/stderr, or the file or
// pipe it is redirected to): the copy on standard error is then the line, written once.
bool namesStandardError(const char* host)
{
    struct stat log, errors;
    return ::stat(host, &log) == 0 && ::fstat(STDERR_FILENO, &errors) == 0 && log.st_dev == errors.st_dev
        && log.st_ino == errors.st_ino;
}

// A log that is no regular file, written without waiting for another program: the program's own
// descriptor ("/dev/stderr") where it stands, or a pipe or a device (a pipe nobody reads loses
// the line, told once). False when the path is no such thing.
bool writeIntoNonFile(const std::string& host, const std::string& line)
{
    const int own = ownDescriptorOf(host);
    struct stat status;
    if (own < 0 && (::stat(host.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
        return false;
    const std::string bytes = withCrLfLineEnds(line);
    const LaterFailure later = [host](const std::string& reason) { tellLost(host, reason); };
    std::string reason;
    if (!(own >= 0 ? writeIntoOwnDescriptor(own, bytes, reason, later) : writeIntoDevice(host, bytes, reason, later)))
        tellLost(host, reason);
    return true;
}

// A fatal log names an existing file that a run may write over only when the file is a log:
// text whose every line ends in CR LF, as the log writes them, and none of the system's own
// stored files (a universe file's "Palette:" line, a text object file's header line).
bool looksLikeLog(const std::string& path)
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

std::string fatalLogPath() { return mapPath(storedPath()); }

void copyFatalLogToStandardError(bool copy) { s_copyToStandardError = copy; }

void fatalLog(const char* text) noexcept
{
    std::lock_guard<std::mutex> lock(s_logLock);
    const char* line = text ? text : "";
    const std::string leftOutLine = s_copyToStandardError ? copyToStandardError(line) : std::string();
    if (s_fileRefused)
        return;
    try {
        mapSetting(storedPath());
        std::string withEnd = line;
        withEnd += '\n'; // text mode: written as CR LF
        if (!leftOutLine.empty())
            withEnd += leftOutLine + '\n';
        failWritesPastTheSizeLimit();
        if (s_copyToStandardError && namesStandardError(s_hostPath))
            return;
        if (writeIntoNonFile(s_hostPath, withEnd)) {
            s_firstLineWritten = true;
            return;
        }
        std::unique_ptr<File> file = File::open(*s_mappedFrom, s_firstLineWritten ? "at" : "wt");
        if (!file)
            return;
        file->write(withEnd);
        s_firstLineWritten = true;
    } catch (...) {
        // Short of memory: the line all the same, to the path mapped last.
        writeWithoutMemory(line, !s_firstLineWritten);
    }
}

std::string fatalLogRefusal()
{
    std::lock_guard<std::mutex> lock(s_logLock);
    const std::string stored = storedPath();
    mapSetting(stored);
    const std::string host = s_hostPath;
    struct stat status;
    if (host.empty() || ::stat(host.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || looksLikeLog(host))
        return {};
    s_fileRefused = true;
    return "VN_FATAL_LOG=\"" + stored + "\" names a file that is no fatal log" + (host == stored ? "" : " (" + host + ")")
        + ": it is left as it is";
}

void restartFatalLogForTest()
{
    std::lock_guard<std::mutex> lock(s_logLock);
    s_firstLineWritten = false;
    s_fileRefused = false;
    mapSetting(storedPath());
}

} // namespace plat
