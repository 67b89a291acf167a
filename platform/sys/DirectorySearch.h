#pragma once
// Directory search: the entries of one folder whose names match a wildcard pattern (see
// Wildcard.h), such as "C:\proj\*.txt" or "*.bmp" (in the current directory).
//
// Entries come in the order the search returns them: "." and ".." first (a drive's root and
// the host's root have neither), then by name ignoring case. Names are in the 1252 code page,
// without a folder; a character the code page lacks is written "{U+XXXX}" (HostNames.h), so every
// name found opens its file. A pattern that ends with a separator, names a missing folder, or cannot be mapped finds nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum FileAttribute : uint32_t {
    fileAttributeReadOnly = 0x01,
    fileAttributeHidden = 0x02,   // names starting with '.', except "." and ".."
    fileAttributeDirectory = 0x10,
    fileAttributeArchive = 0x20,  // every file that is not a folder
};

struct FoundFile {
    std::string name;
    uint32_t attributes = 0;
    uint64_t size = 0; // 0 for folders
};

std::vector<FoundFile> findFiles(std::string_view pattern);

// The same search one entry at a time, as find first / find next / close.
class DirectorySearch {
public:
    // False, with nothing to read, when no entry matches.
    bool start(std::string_view pattern, FoundFile& first);
    // False when no further entry is left.
    bool next(FoundFile& entry);
    void close();

private:
    std::vector<FoundFile> m_entries;
    std::size_t m_next = 0;
};

} // namespace plat
