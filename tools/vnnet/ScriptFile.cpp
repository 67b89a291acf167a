#include "tools/vnnet/ScriptFile.h"

#include "platform/sys/CodePage.h"
#include "tools/words/LostCharacters.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace vnnet {

using namespace vn;

namespace {

constexpr size_t maximumScriptSize = 16u << 20;

bool isTextByte(unsigned char byte) { return byte >= 0x20 || byte == '\t' || (byte >= '\n' && byte <= '\r'); }

// At most one byte past the limit, so that a larger input is known as such.
std::string readAll(std::istream& in)
{
    std::string bytes;
    char buffer[65536];
    while (bytes.size() <= maximumScriptSize && in.read(buffer, sizeof buffer).gcount() > 0)
        bytes.append(buffer, size_t(in.gcount()));
    return bytes;
}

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
            std::cerr << "vnnet: line " << number << ": " << *warning << '\n';
    }
}

} // namespace

std::optional<std::string> readScript(const std::string& path, std::string& error)
{
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "the standard input" : "'" + path + "'";
    std::error_code status;
    if (!standardInput && std::filesystem::is_directory(path, status)) {
        error = "vnnet: " + name + " is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream file;
    if (!standardInput) {
        file.open(path, std::ios::binary);
        if (!file) {
            error = "vnnet: cannot open " + name;
            return std::nullopt;
        }
    }
    std::istream& in = standardInput ? std::cin : file;
    std::string bytes = readAll(in);
    if (in.bad()) {
        error = "vnnet: cannot read " + name;
        return std::nullopt;
    }
    if (bytes.size() > maximumScriptSize) {
        error = "vnnet: " + name + " is not a script (larger than 16 MB)";
        return std::nullopt;
    }
    if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return isTextByte(static_cast<unsigned char>(c)); })) {
        error = "vnnet: " + name + " is not a script (it holds binary data)";
        return std::nullopt;
    }
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    warnOfLostCharacters(bytes);
    return plat::ansiFromUserText(bytes);
}

} // namespace vnnet
