#include "platform/sys/PathMapping.h"

#include "platform/sys/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// A path taken apart: the drive it starts from (0 for the host's root) and its names (UTF-8).
struct PathParts {
    char drive = 0;
    std::vector<std::string> names;
};

struct CurrentDirectoryState {
    std::mutex mutex;
    std::optional<PathParts> parts; // none: the process's working folder
};

CurrentDirectoryState& currentState()
{
    static auto* state = new CurrentDirectoryState;
    return *state;
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperLetter(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Appends the names of a text (split at either separator) to the parts, applying "." and "..".
void appendNames(PathParts& parts, std::string_view text, bool textIsAnsi)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        std::string_view name = text.substr(start, end - start);
        if (name == "..") {
            if (!parts.names.empty())
                parts.names.pop_back();
        } else if (!name.empty() && name != ".") {
            parts.names.push_back(textIsAnsi ? utf8FromAnsi(name) : std::string(name));
        }
        start = end + 1;
    }
}

PathParts workingFolderParts()
{
    PathParts parts;
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return parts;
        buffer.resize(buffer.size() * 2);
    }
    appendNames(parts, buffer.data(), false);
    return parts;
}

PathParts currentParts()
{
    auto& state = currentState();
    std::lock_guard lock(state.mutex);
    if (state.parts)
        return *state.parts;
    return workingFolderParts();
}

std::optional<PathParts> parse(std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    PathParts parts;
    std::string_view rest;
    if (path[0] == '/') {
        rest = path.substr(1);
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        return std::nullopt;
    } else if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
        parts.drive = upperLetter(path[0]);
        rest = path.substr(2);
    } else if (isSeparator(path[0])) {
        char drive = currentParts().drive;
        parts.drive = drive ? drive : 'C';
        rest = path.substr(1);
    } else {
        parts = currentParts();
        rest = path;
    }
    appendNames(parts, rest, true);
    return parts;
}

std::string rootOf(const PathParts& parts)
{
    return parts.drive ? driveFolder(parts.drive) : std::string("/");
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::u32string folded(std::string_view utf8)
{
    std::u32string text = codePointsFromUtf8(utf8);
    for (char32_t& c : text)
        c = foldCase(c);
    return text;
}

// The entry of the folder whose name equals the given one but for letter case; of several,
// the first in byte order, so that the choice does not depend on the listing's order.
std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return std::nullopt;
    const std::u32string wanted = folded(name);
    std::optional<std::string> found;
    while (dirent* entry = ::readdir(directory)) {
        std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        if (folded(candidate) == wanted && (!found || candidate < *found))
            found = std::move(candidate);
    }
    ::closedir(directory);
    return found;
}

std::string build(const PathParts& parts, bool resolveCase)
{
    std::string path = rootOf(parts);
    if (path.empty())
        return path;
    std::size_t i = 0;
    if (resolveCase) {
        for (; i < parts.names.size(); ++i) {
            std::string candidate = join(path, parts.names[i]);
            struct stat info;
            if (::lstat(candidate.c_str(), &info) == 0) {
                path = std::move(candidate);
                continue;
            }
            auto actual = findIgnoringCase(path, parts.names[i]);
            if (!actual)
                break;
            path = join(path, *actual);
        }
    }
    for (; i < parts.names.size(); ++i)
        path = join(path, parts.names[i]);
    return path;
}

std::string defaultDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        return data;
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.local/share";
    return "/tmp";
}

} // namespace

std::string driveFolder(char letter)
{
    if (!isAsciiLetter(letter))
        return {};
    const char upper = upperLetter(letter);
    const std::string variable = std::string("VN_DRIVE_") + upper;
    const char* setting = std::getenv(variable.c_str());
    if (setting && *setting) {
        std::string folder = setting;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    return defaultDataFolder() + "/vandrel/drive-" + static_cast<char>(upper - 'A' + 'a');
}

std::string mapPath(std::string_view path)
{
    auto parts = parse(path);
    return parts ? build(*parts, true) : std::string();
}

std::string mapPathLexically(std::string_view path)
{
    auto parts = parse(path);
    return parts ? build(*parts, false) : std::string();
}

std::string platformPathFromHost(std::string_view hostPath)
{
    PathParts parts;
    appendNames(parts, hostPath, false);
    auto joinWithBackslashes = [](const std::vector<std::string>& names, std::size_t from) {
        std::string text;
        for (std::size_t i = from; i < names.size(); ++i) {
            if (i > from)
                text += '\\';
            text += ansiFromUtf8(names[i]);
        }
        return text;
    };
    if (hostPath.empty() || hostPath[0] != '/')
        return joinWithBackslashes(parts.names, 0);

    // The drive whose folder holds the path, the deepest such folder first.
    char bestDrive = 0;
    std::size_t bestDepth = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string folder = driveFolder(letter);
        if (folder.empty() || folder[0] != '/')
            continue;
        PathParts driveParts;
        appendNames(driveParts, folder, false);
        const auto& names = driveParts.names;
        if (names.size() > parts.names.size() || (bestDrive && names.size() <= bestDepth))
            continue;
        if (std::equal(names.begin(), names.end(), parts.names.begin())) {
            bestDrive = letter;
            bestDepth = names.size();
        }
    }
    if (bestDrive)
        return std::string(1, bestDrive) + ":\\" + joinWithBackslashes(parts.names, bestDepth);
    return "/" + joinWithBackslashes(parts.names, 0);
}

bool isRootPath(std::string_view path)
{
    auto parts = parse(path);
    return parts && parts->names.empty();
}

std::string currentDirectory()
{
    return build(currentParts(), true);
}

bool setCurrentDirectory(std::string_view path)
{
    auto parts = parse(path);
    if (!parts)
        return false;
    struct stat info;
    const std::string host = build(*parts, true);
    if (::stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    auto& state = currentState();
    std::lock_guard lock(state.mutex);
    state.parts = std::move(*parts);
    return true;
}

} // namespace plat
