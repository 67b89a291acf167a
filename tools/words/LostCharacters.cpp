#include "tools/words/LostCharacters.h"

#include "platform/sys/CodePage.h"
#include "tools/words/ScriptLineText.h"

#include <cctype>
#include <sstream>

namespace vn::tools {

std::optional<std::string> lostCharacterWarning(std::string_view utf8Line, std::string_view where)
{
    if (plat::ansiHolds(utf8Line))
        return std::nullopt;
    std::string warning = "warning: a character outside Windows-1252 became '?'";
    if (!where.empty())
        warning.append(" ").append(where);
    return warning;
}

std::u32string lostCharacters(std::string_view utf8)
{
    std::u32string lost;
    for (char32_t character : plat::codePointsFromUtf8(utf8))
        if (character != U'?' && plat::ansiFromCodePoint(character) == '?' && lost.find(character) == std::u32string::npos)
            lost += character;
    return lost;
}

namespace {

// The script that makes the character: ChrW of its UTF-16 unit, or of its two surrogates.
std::string chrW(char32_t character)
{
    if (character <= 0xFFFF)
        return "ChrW(" + std::to_string(uint32_t(character)) + ")";
    const uint32_t offset = uint32_t(character) - 0x10000;
    return "ChrW(" + std::to_string(0xD800 + (offset >> 10)) + ") & ChrW(" + std::to_string(0xDC00 + (offset & 0x3FF)) + ")";
}

} // namespace

std::string chrWAdvice(const std::u32string& lost)
{
    std::string advice = "write ";
    for (size_t i = 0; i < lost.size(); ++i) {
        if (i)
            advice += i + 1 == lost.size() ? " and " : ", ";
        plat::appendUtf8(advice, lost[i]);
        advice += " as " + chrW(lost[i]);
    }
    return advice;
}

namespace {

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether a string literal of a Const statement of the line loses a character: a constant takes
// a literal alone, no ChrW.
bool constantLosesACharacter(std::string_view utf8Line)
{
    std::string statement; // the code of the statement before the literal, outside literals
    for (const ScriptPiece& piece : scriptPieces(scriptCode(utf8Line))) {
        if (!piece.literal) {
            const size_t colon = piece.text.rfind(':');
            statement = colon == std::string::npos ? statement + piece.text : piece.text.substr(colon + 1);
            continue;
        }
        if (lostCharacters(piece.text).empty())
            continue;
        std::istringstream words(lowerCase(statement));
        std::string first;
        std::string second;
        words >> first >> second;
        if (first == "const" || ((first == "public" || first == "private") && second == "const"))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> lostHandlerCharacterWarning(std::string_view utf8Line, std::string_view handlerName)
{
    const std::u32string lost = lostCharacters(utf8Line);
    if (lost.empty())
        return std::nullopt;
    std::string warning =
        std::string("warning: a character outside Windows-1252 becomes '?' when ").append(handlerName).append(" runs: ");
    // ChrW is no literal: a constant cannot hold it, a variable can.
    if (constantLosesACharacter(utf8Line))
        return warning + "a constant takes no ChrW, so make it a variable set at script level, and there "
            + chrWAdvice(lost);
    return warning + chrWAdvice(lost);
}

} // namespace vn::tools
