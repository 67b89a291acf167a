#include "platform/sys/ReplacementTemporaries.h"

#include "platform/sys/DataFolder.h"
#include "platform/sys/FileDescriptor.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Room for the passing name's end within the longest name a folder holds.
constexpr std::size_t kLongestKeptName = 200;
// No process number is larger (the system's own limit).
constexpr long kLargestProcess = 4194304;

bool isTagCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '+'; }

// The process whose passing name this is: "LEAD" + "TAG-PID" or "TAG-PID.N" (the tag of a
// program's name, when checked); 0 when the name is none of ours.
long processOfPassingName(const std::string& entry, const std::string& lead, bool tagChecked)
{
    if (entry.size() <= lead.size() || entry.compare(0, lead.size(), lead) != 0)
        return 0;
    const std::size_t dash = entry.rfind('-');
    if (dash == std::string::npos || dash <= lead.size())
        return 0;
    for (std::size_t i = lead.size(); tagChecked && i < dash; ++i)
        if (!isTagCharacter(entry[i]))
            return 0;
    const char* digits = entry.c_str() + dash + 1;
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return 0;
    char* end = nullptr;
    const long process = std::strtol(digits, &end, 10);
    if (*end == '.' && std::isdigit(static_cast<unsigned char>(end[1])))
        std::strtol(end + 1, &end, 10);
    return *end == '\0' && process > 0 && process <= kLargestProcess ? process : 0;
}

// What every passing name of a file starts with.
std::string passingNameLead(const std::string& fileName) { return "." + fileName.substr(0, kLongestKeptName) + "."; }

bool processIsGone(long process) { return ::kill(pid_t(process), 0) != 0 && errno == ESRCH; }

// Makes the folder and those above it that are missing, for the user alone.
bool makeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Removes the passing names starting with `lead` whose process is gone and that nothing holds:
// new versions (regular files), and with `allKinds` what a replacement had just put aside (it may
// be a link or a pipe that took the file's place meanwhile), folders excepted.
void removeLeft(int folder, const std::string& lead, bool allKinds)
{
    const int listed = ::dup(folder);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        const long process = processOfPassingName(name, lead, !allKinds);
        struct stat status;
        if (process == 0 || !processIsGone(process) || ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(status.st_mode)) {
            if (allKinds && !S_ISDIR(status.st_mode))
                ::unlinkat(folder, name.c_str(), 0);
            continue;
        }
        // A replacement that holds it (a process of another system sharing the folder) keeps it.
        const FileDescriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.isOpen() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, name.c_str(), 0);
    }
    ::closedir(entries);
}

} // namespace

std::string passingName(const std::string& fileName, const std::string& tag, int attempt)
{
    return passingNameLead(fileName) + tag + "-" + std::to_string(::getpid()) + (attempt ? "." + std::to_string(attempt) : "");
}

void removeLeftPassingNames(int folder, const std::string& fileName)
{
    removeLeft(folder, passingNameLead(fileName), false);
}

void removeLeftPassingNames(int passingFolder) { removeLeft(passingFolder, ".", true); }

std::string passingFolderPath()
{
    const std::string data = programDataFolder();
    if (data.empty())
        return {};
    const std::string folder = data + "/replacing";
    struct stat status;
    return (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) || makeFolders(folder) ? folder : std::string();
}

} // namespace plat
