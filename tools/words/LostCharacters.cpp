#include "tools/words/LostCharacters.h"

#include "platform/sys/CodePage.h"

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

std::optional<std::string> lostHandlerCharacterWarning(std::string_view utf8Line, std::string_view handlerName)
{
    const std::u32string lost = lostCharacters(utf8Line);
    if (lost.empty())
        return std::nullopt;
    return std::string("warning: a character outside Windows-1252 becomes '?' when ").append(handlerName).append(" runs: ")
        + chrWAdvice(lost);
}

} // namespace vn::tools
