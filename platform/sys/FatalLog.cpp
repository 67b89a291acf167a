#include "platform/sys/FatalLog.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/FatalLogTarget.h"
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
#include <sys/xattr.h>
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

// Whether the log goes to its default place, which no user named.
bool atDefaultPlace()
{
    const char* setting = std::getenv("VN_FATAL_LOG");
    return !setting || !*setting;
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
    const int descriptor = ::open(s_hostPath, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_APPEND, 0666);
    if (descriptor < 0)
        return;
    if (truncate) {
        // Only a file that is surely a fatal log is emptied (FatalLogTarget.h).
        struct stat status;
        char mark[8];
        if (::fstat(descriptor, &status) != 0
            || (S_ISREG(status.st_mode) && status.st_size > 0
                && ::fgetxattr(descriptor, "user.vandrel.fatal-log", mark, sizeof mark) < 0)) {
            ::close(descriptor);
            return;
        }
        if (S_ISREG(status.st_mode))
            ::ftruncate(descriptor, 0);
    }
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
    int own = ownDescriptorOf(host);
    // The file standard error goes to, by its own name: written where standard error stands.
    if (own < 0 && namesStandardError(host.c_str()))
        own = STDERR_FILENO;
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
        if (!s_firstLineWritten) {
            // The first line empties the file: only one that is surely a fatal log.
            if (const std::string refusal = fatalLogTargetRefusal(s_hostPath, atDefaultPlace()); !refusal.empty()) {
                s_fileRefused = true;
                tellLost(s_hostPath, "VN_FATAL_LOG " + refusal + ": it is left as it is");
                return;
            }
        }
        if (s_copyToStandardError && namesStandardError(s_hostPath)) {
            s_firstLineWritten = true;
            return;
        }
        if (writeIntoNonFile(s_hostPath, withEnd)) {
            s_firstLineWritten = true;
            return;
        }
        std::unique_ptr<File> file = File::open(*s_mappedFrom, s_firstLineWritten ? "at" : "wt");
        if (!file) {
            struct stat status;
            const int error = errno;
            if (::stat(s_hostPath, &status) != 0 || !S_ISDIR(status.st_mode)) // a folder gets nothing, quietly
                tellLost(s_hostPath, std::strerror(error));
            return;
        }
        file->write(withEnd);
        file.reset();
        if (!s_firstLineWritten)
            markAsFatalLog(s_hostPath);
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
    const std::string refusal = fatalLogTargetRefusal(host, atDefaultPlace());
    if (refusal.empty())
        return {};
    s_fileRefused = true;
    return "VN_FATAL_LOG=\"" + stored + "\" " + refusal + (host == stored ? "" : " (" + host + ")") + ": it is left as it is";
}

void restartFatalLogForTest()
{
    std::lock_guard<std::mutex> lock(s_logLock);
    s_firstLineWritten = false;
    s_fileRefused = false;
    mapSetting(storedPath());
}

} // namespace plat
