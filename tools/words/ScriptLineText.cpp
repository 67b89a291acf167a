#include "tools/words/ScriptLineText.h"

#include <cctype>

namespace vn::tools {

namespace {

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

// Where the literal that opens at `open` ends: the index after its closing quote (the line's
// end when it has none).
size_t literalEnd(std::string_view line, size_t open)
{
    for (size_t at = open + 1; at < line.size(); ++at)
        if (line[at] == '"') {
            if (at + 1 < line.size() && line[at + 1] == '"')
                ++at;
            else
                return at + 1;
        }
    return line.size();
}

} // namespace

std::string_view scriptCode(std::string_view line)
{
    for (size_t at = 0; at < line.size();) {
        const char c = line[at];
        if (c == '"') {
            at = literalEnd(line, at);
        } else if (c == '\'') {
            return line.substr(0, at);
        } else if (isNameCharacter(c)) {
            size_t end = at;
            while (end < line.size() && isNameCharacter(line[end]))
                ++end;
            const std::string_view word = line.substr(at, end - at);
            const bool member = at > 0 && line[at - 1] == '.';
            if (!member && word.size() == 3 && std::tolower(static_cast<unsigned char>(word[0])) == 'r'
                && std::tolower(static_cast<unsigned char>(word[1])) == 'e'
                && std::tolower(static_cast<unsigned char>(word[2])) == 'm')
                return line.substr(0, at);
            at = end;
        } else {
            ++at;
        }
    }
    return line;
}

std::vector<ScriptPiece> scriptPieces(std::string_view code)
{
    std::vector<ScriptPiece> pieces;
    size_t start = 0;
    for (size_t at = 0; at < code.size(); ++at) {
        if (code[at] != '"')
            continue;
        if (at > start)
            pieces.push_back({std::string(code.substr(start, at - start)), false});
        const size_t end = literalEnd(code, at);
        const bool closed = code[end - 1] == '"' && end - 1 > at;
        ScriptPiece literal{std::string(), true};
        for (size_t i = at + 1; i < (closed ? end - 1 : end); ++i) {
            literal.text += code[i];
            if (code[i] == '"')
                ++i; // the second quote of ""
        }
        pieces.push_back(std::move(literal));
        start = end;
        at = end - 1;
    }
    if (start < code.size())
        pieces.push_back({std::string(code.substr(start)), false});
    return pieces;
}

} // namespace vn::tools
