#include "platform/sys/FatalLog.h"

#include "platform/sys/File.h"
#include "platform/sys/PathMapping.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace plat {

namespace {

std::mutex s_logLock;
bool s_firstLineWritten = false;

// The log's path in the platform's form: VN_FATAL_LOG, else the system's own default.
std::string storedPath()
{
    const char* setting = std::getenv("VN_FATAL_LOG");
    return setting && *setting ? setting : "c:\\Fatal.lst";
}

} // namespace

std::string fatalLogPath() { return mapPath(storedPath()); }

void fatalLog(const char* text)
{
    std::lock_guard<std::mutex> lock(s_logLock);
    std::unique_ptr<File> file = File::open(storedPath(), s_firstLineWritten ? "at" : "wt");
    if (!file)
        return;
    std::string line = text ? text : "";
    line += '\n';   // text mode: written as CR LF
    file->write(line);
    s_firstLineWritten = true;
}

void restartFatalLogForTest()
{
    std::lock_guard<std::mutex> lock(s_logLock);
    s_firstLineWritten = false;
}

} // namespace plat
