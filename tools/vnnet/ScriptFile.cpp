#include "tools/vnnet/ScriptFile.h"

#include "platform/sys/CodePage.h"
#include "tools/vnnet/LineDiagnostic.h"
#include "tools/words/LostCharacters.h"
#include "tools/words/TextFile.h"

#include <iostream>

namespace vnnet {

using namespace vn;

namespace {

constexpr size_t maximumScriptSize = 16u << 20;

// A line of a UTF-8 script with a character the code page lacks: a warning that names it. A
// comment is no engine text, and one in Windows-1252 bytes loses nothing.
void warnOfLostCharacters(std::string_view script)
{
    if (!plat::isUtf8(script))
        return;
    int number = 0;
    for (size_t start = 0; start <= script.size();) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        const std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        if (std::optional<std::string> warning = tools::lostCharacterWarning(line))
            tellAtLine(std::cerr, number, *warning);
    }
}

} // namespace

std::optional<std::string> readScript(const std::string& path, std::string& error)
{
    const std::string name = path == "-" ? "the standard input" : "'" + path + "'";
    tools::TextFile file = tools::readTextFile(path, maximumScriptSize);
    switch (file.fault) {
    case tools::TextFile::Fault::none:
        warnOfLostCharacters(file.bytes);
        return plat::ansiFromUserText(file.bytes);
    case tools::TextFile::Fault::folder: error = "vnnet: " + name + " is a folder, not a script"; break;
    case tools::TextFile::Fault::cannotOpen: error = "vnnet: cannot open " + name; break;
    case tools::TextFile::Fault::cannotRead: error = "vnnet: cannot read " + name; break;
    case tools::TextFile::Fault::closedInput: error = "vnnet: cannot read the standard input: it is closed"; break;
    case tools::TextFile::Fault::tooLarge: error = "vnnet: " + name + " is not a script (larger than 16 MB)"; break;
    case tools::TextFile::Fault::binary: error = "vnnet: " + name + " is not a script (it holds binary data)"; break;
    case tools::TextFile::Fault::ended: error.clear(); break;
    }
    return std::nullopt;
}

} // namespace vnnet
