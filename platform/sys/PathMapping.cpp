#include "platform/sys/PathMapping.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/HostNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

// The names of a path, split at '/' (and at '\\' when backslashes separate), empty ones and "."
// left out, ".." kept.
std::vector<std::string_view> splitNames(std::string_view text, bool backslashSeparates)
{
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '/' && !(backslashSeparates && text[end] == '\\'))
            ++end;
        const std::string_view name = text.substr(start, end - start);
        if (!name.empty() && name != ".")
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

// Appends the names of a text (split at either separator) to the parts, applying "..".
void appendNames(PathParts& parts, std::string_view text, bool textIsAnsi)
{
    for (std::string_view name : splitNames(text, true)) {
        if (name != "..")
            parts.names.push_back(textIsAnsi ? hostNameFromAnsi(name) : std::string(name));
        else if (!parts.names.empty())
            parts.names.pop_back();
    }
}

// The process's working folder as the system gives it; empty when it has none.
std::string workingFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

PathParts workingFolderParts()
{
    PathParts parts;
    appendNames(parts, workingFolder(), false);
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

// The folder as the system resolves it (links followed); empty when it does not exist.
std::string resolvedFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The names of a host path, empty ones and "." left out, ".." kept.
std::vector<std::string> hostNames(std::string_view hostPath)
{
    const std::vector<std::string_view> names = splitNames(hostPath, false);
    return std::vector<std::string>(names.begin(), names.end());
}

// Whether a ".." leaves a folder the path named (rather than climbing from where it starts).
bool leavesANamedFolder(const std::vector<std::string>& names)
{
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i] == ".." && names[i - 1] != "..")
            return true;
    return false;
}

// ".." drops the name before it; those that climb above the start of a relative path stay.
std::vector<std::string> lexicalNames(std::vector<std::string> names, bool rooted)
{
    std::vector<std::string> kept;
    for (std::string& name : names) {
        if (name != "..")
            kept.push_back(std::move(name));
        else if (!kept.empty() && kept.back() != "..")
            kept.pop_back();
        else if (!rooted)
            kept.push_back(std::move(name));
    }
    return kept;
}

// The names of a path from the root as the system reads them: ".." goes to the parent of the
// folder reached so far, through a link too; when the folder before the last ".." does not
// exist, every ".." takes the name before it away.
std::vector<std::string> resolvedNames(std::vector<std::string> names)
{
    const auto lastParent = std::find(names.rbegin(), names.rend(), "..");
    if (lastParent != names.rend()) {
        const std::size_t through = std::size_t(names.rend() - lastParent);  // the names up to it
        std::string prefix;
        for (std::size_t i = 0; i < through; ++i)
            prefix += "/" + names[i];
        const std::string resolved = resolvedFolder(prefix);
        if (!resolved.empty()) {
            std::vector<std::string> result = hostNames(resolved);
            result.insert(result.end(), names.begin() + std::ptrdiff_t(through), names.end());
            return result;
        }
    }
    return lexicalNames(std::move(names), true);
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
    const std::string data = programDataFolder();
    return (data.empty() ? std::string("/tmp/vandrel") : data) + "/drive-" + static_cast<char>(upper - 'A' + 'a');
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
    if (hostPath.empty())
        return {};
    auto joinWithBackslashes = [](const std::vector<std::string>& names, std::size_t from) {
        std::string text;
        for (std::size_t i = from; i < names.size(); ++i) {
            if (i > from)
                text += '\\';
            text += ansiFromHostName(names[i]);
        }
        return text;
    };
    std::vector<std::string> names = hostNames(hostPath);
    // A relative path stays relative, as given, when its ".." only climb from where it starts:
    // the working folder has no links in its name, so its parents are the system's. One that
    // leaves a folder it named is taken from the root, so that the system decides where a link
    // leads.
    const std::string working = hostPath[0] == '/' || !leavesANamedFolder(names) ? std::string() : workingFolder();
    if (hostPath[0] != '/' && working.empty())
        return joinWithBackslashes(lexicalNames(std::move(names), false), 0);
    if (!working.empty()) {
        std::vector<std::string> relative = std::move(names);
        names = hostNames(working);
        names.insert(names.end(), relative.begin(), relative.end());
    }
    names = resolvedNames(std::move(names));

    // The drive whose folder holds the path, the deepest such folder first; a drive folder is
    // recognised as written and as the system resolves it.
    char bestDrive = 0;
    std::size_t bestDepth = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string folder = driveFolder(letter);
        if (folder.empty() || folder[0] != '/')
            continue;
        for (const std::string& form : {folder, resolvedFolder(folder)}) {
            const std::vector<std::string> driveNames = lexicalNames(hostNames(form), true);
            if (form.empty() || driveNames.size() > names.size() || (bestDrive && driveNames.size() <= bestDepth))
                continue;
            if (std::equal(driveNames.begin(), driveNames.end(), names.begin())) {
                bestDrive = letter;
                bestDepth = driveNames.size();
            }
        }
    }
    if (bestDrive)
        return std::string(1, bestDrive) + ":\\" + joinWithBackslashes(names, bestDepth);
    return "/" + joinWithBackslashes(names, 0);
}

std::string hostPathText(std::string_view path)
{
    const std::string host = mapPath(path);
    return host.empty() ? std::string(path) : ansiFromHostPath(host);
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
