#include "core/FatalLog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vn {

namespace {

std::mutex s_logLock;
bool s_firstLineWritten = false;

// Maps a stored path to the host: a host path starting with '/' stays; "X:" maps to the
// folder VN_DRIVE_X (default: the user's data folder); backslashes become slashes.
std::string mapStoredPath(const std::string& stored)
{
    if (!stored.empty() && stored[0] == '/')
        return stored;
    std::string rest = stored;
    std::string prefix;
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        std::string variable = std::string("VN_DRIVE_") + letter;
        if (const char* folder = std::getenv(variable.c_str()); folder && *folder) {
            prefix = folder;
        } else {
            const char* data = std::getenv("XDG_DATA_HOME");
            const char* home = std::getenv("HOME");
            prefix = data && *data ? std::string(data) : std::string(home ? home : ".") + "/.local/share";
            prefix += std::string("/vandrel/drive_") + static_cast<char>(std::tolower(letter));
        }
        rest = rest.substr(2);
    }
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    if (prefix.empty())
        return rest;
    if (!rest.empty() && rest[0] != '/')
        prefix += '/';
    return prefix + rest;
}

} // namespace

std::string fatalLogPath()
{
    const char* setting = std::getenv("VN_FATAL_LOG");
    return mapStoredPath(setting && *setting ? setting : "c:\\Fatal.lst");
}

void fatalLog(const char* text)
{
    std::string path = fatalLogPath();
    std::lock_guard<std::mutex> lock(s_logLock);
    std::FILE* file = std::fopen(path.c_str(), s_firstLineWritten ? "ab" : "wb");
    if (!file)
        return;
    std::fprintf(file, "%s\r\n", text ? text : "");
    std::fclose(file);
    s_firstLineWritten = true;
}

void restartFatalLogForTest()
{
    std::lock_guard<std::mutex> lock(s_logLock);
    s_firstLineWritten = false;
}

} // namespace vn
