#include "platform/sys/DirectorySearch.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/HostNames.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/Wildcard.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

struct Entry {
    std::string hostName;
    std::u32string folded;
    FoundFile found;
};

FoundFile describe(const std::string& folder, const std::string& hostName)
{
    FoundFile found;
    found.name = ansiFromHostName(hostName); // a name the code page lacks still maps back
    const std::string full = folder == "/" ? "/" + hostName : folder + "/" + hostName;
    struct stat info;
    if (::stat(full.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            found.attributes |= fileAttributeDirectory;
        } else {
            found.attributes |= fileAttributeArchive;
            found.size = static_cast<uint64_t>(info.st_size);
        }
        if (::access(full.c_str(), W_OK) != 0)
            found.attributes |= fileAttributeReadOnly;
    }
    if (hostName.size() > 1 && hostName[0] == '.' && hostName != "..")
        found.attributes |= fileAttributeHidden;
    return found;
}

bool isDotName(const std::string& name)
{
    return name == "." || name == "..";
}

} // namespace

std::vector<FoundFile> findFiles(std::string_view pattern)
{
    // Split into the folder part (up to the last separator, or "X:") and the name pattern.
    std::size_t separator = pattern.find_last_of("\\/");
    std::string_view folderPart, namePattern;
    if (separator != std::string_view::npos) {
        folderPart = pattern.substr(0, separator + 1);
        namePattern = pattern.substr(separator + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        folderPart = pattern.substr(0, 2);
        namePattern = pattern.substr(2);
    } else {
        namePattern = pattern;
    }
    if (namePattern.empty())
        return {};
    const std::string folder = folderPart.empty() ? currentDirectory() : mapPath(folderPart);
    if (folder.empty())
        return {};
    const bool isRoot = folderPart.empty() ? isRootPath(".") : isRootPath(folderPart);

    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return {};
    const std::u32string wanted = codePointsFromUtf8(hostNameFromAnsi(namePattern));
    std::vector<Entry> entries;
    while (dirent* item = ::readdir(directory)) {
        std::string name = item->d_name;
        if (isRoot && isDotName(name))
            continue;
        std::u32string codePoints = codePointsFromUtf8(name);
        if (!matchesWildcard(wanted, codePoints))
            continue;
        for (char32_t& c : codePoints)
            c = foldCase(c);
        entries.push_back({name, std::move(codePoints), {}});
    }
    ::closedir(directory);

    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const bool aDots = isDotName(a.hostName), bDots = isDotName(b.hostName);
        if (aDots != bDots)
            return aDots;
        if (a.folded != b.folded)
            return a.folded < b.folded;
        return a.hostName < b.hostName;
    });
    std::vector<FoundFile> found;
    found.reserve(entries.size());
    for (const Entry& entry : entries)
        found.push_back(describe(folder, entry.hostName));
    return found;
}

bool DirectorySearch::start(std::string_view pattern, FoundFile& first)
{
    m_entries = findFiles(pattern);
    m_next = 0;
    return next(first);
}

bool DirectorySearch::next(FoundFile& entry)
{
    if (m_next >= m_entries.size())
        return false;
    entry = m_entries[m_next++];
    return true;
}

void DirectorySearch::close()
{
    m_entries.clear();
    m_next = 0;
}

} // namespace plat
