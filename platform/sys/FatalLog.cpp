#include "platform/sys/FatalLog.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"
#include "platform/sys/PathMapping.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace plat {

namespace {

std::mutex s_logLock;
bool s_firstLineWritten = false;
std::atomic<bool> s_copyToStandardError{false};

// The log's path in the platform's form: VN_FATAL_LOG, else the system's own default.
std::string storedPath()
{
    const char* setting = std::getenv("VN_FATAL_LOG");
    return setting && *setting ? setting : "c:\\Fatal.lst";
}

} // namespace

std::string fatalLogPath() { return mapPath(storedPath()); }

void copyFatalLogToStandardError(bool copy) { s_copyToStandardError = copy; }

void fatalLog(const char* text)
{
    std::lock_guard<std::mutex> lock(s_logLock);
    std::string line = text ? text : "";
    line += '\n';   // text mode: written as CR LF
    if (s_copyToStandardError) {
        const std::string copy = "[fatal log] " + utf8FromAnsi(line);
        std::fwrite(copy.data(), 1, copy.size(), stderr);
        std::fflush(stderr);
    }
    std::unique_ptr<File> file = File::open(storedPath(), s_firstLineWritten ? "at" : "wt");
    if (!file)
        return;
    file->write(line);
    s_firstLineWritten = true;
}

void restartFatalLogForTest()
{
    std::lock_guard<std::mutex> lock(s_logLock);
    s_firstLineWritten = false;
}

} // namespace plat
