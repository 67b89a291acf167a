#include "tools/teskpack/StatementWords.h"

#include "platform/sys/CodePage.h"
#include "tools/words/QuotedWords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vn::teskpack {

namespace {

constexpr const char* kStatementWords[] = {"document", "version", "window", "handler", "main", "page", "object",
                                           "plugcompo", "state", "processor", "input", "data", "connect", "layer",
                                           "text", "end"};
// What a closing line closes.
constexpr const char* kBlockWords[] = {"handler", "main", "page", "object", "plugcompo", "text"};

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

std::string withoutBlanks(std::string_view text)
{
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\t')
            packed += c;
    return packed;
}

const char* const kHowWritten = "statement words are lower case, one blank between them";

// The characters that look like a blank, or like nothing, and separate no words.
struct InvisibleSpace {
    char32_t character;
    const char* name;
};
constexpr InvisibleSpace kInvisibleSpaces[] = {
    {0x00A0, "a no-break space"},  {0x2000, "an en quad"},           {0x2001, "an em quad"},
    {0x2002, "an en space"},       {0x2003, "an em space"},          {0x2004, "a three-per-em space"},
    {0x2005, "a four-per-em space"}, {0x2006, "a six-per-em space"}, {0x2007, "a figure space"},
    {0x2008, "a punctuation space"}, {0x2009, "a thin space"},       {0x200A, "a hair space"},
    {0x200B, "a zero-width space"}, {0x202F, "a narrow no-break space"}, {0x205F, "a medium mathematical space"},
    {0x2060, "a word joiner"},     {0x3000, "an ideographic space"}, {0xFEFF, "a zero-width no-break space"},
};

const InvisibleSpace* invisibleSpace(char32_t character)
{
    for (const InvisibleSpace& space : kInvisibleSpaces)
        if (space.character == character)
            return &space;
    return nullptr;
}

// "a no-break space (U+00A0)".
std::string invisibleSpaceName(const InvisibleSpace& space)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(space.character));
    return std::string(space.name) + " (" + code + ")";
}

// The text with each invisible space made a blank.
std::string withPlainBlanks(std::string_view text)
{
    std::string plain;
    for (size_t position = 0; position < text.size();) {
        const size_t start = position;
        const std::optional<char32_t> character = plat::nextUtf8CodePoint(text, position);
        if (position == start)
            ++position;
        if (character && invisibleSpace(*character))
            plain += ' ';
        else
            plain.append(text.substr(start, position - start));
    }
    return plain;
}

} // namespace

std::optional<std::string> invisibleSpaceMistake(std::string_view line)
{
    bool quoted = false;
    for (size_t position = 0; position < line.size();) {
        const size_t start = position;
        const std::optional<char32_t> character = plat::nextUtf8CodePoint(line, position);
        if (position == start)
            ++position;
        if (!character)
            continue;
        if (quoted && *character == '\\') {
            plat::nextUtf8CodePoint(line, position); // the escaped character
            continue;
        }
        if (*character == '"')
            quoted = !quoted;
        else if (const InvisibleSpace* space = !quoted ? invisibleSpace(*character) : nullptr)
            return "the line holds " + invisibleSpaceName(*space)
                + " outside double quotes, which separates no words: write a blank (a space or a tab) there, or put "
                  "a word that holds it in double quotes";
    }
    return std::nullopt;
}

std::optional<std::string> closingLineMistake(std::string_view line, const std::string& closing, const std::string& what)
{
    const std::string text = tools::trimBlanks(line);
    if (text == closing)
        return std::nullopt;
    if (lowerCase(withoutBlanks(text)) == withoutBlanks(closing))
        return "\"" + text + "\" does not end " + what + ": write \"" + closing + "\" (" + kHowWritten + ")";
    // The closing line with a character that only looks like a blank: "end handler" with a
    // no-break space.
    if (const std::string plain = withPlainBlanks(text); plain != text && tools::trimBlanks(plain) == closing)
        return "\"" + text + "\" does not end " + what + ": " + *invisibleSpaceMistake(text);
    // The closing words, then more: "end handler # done".
    std::string_view rest = text;
    std::string words;
    for (int i = 0; i < 2 && !rest.empty(); ++i) {
        const size_t end = std::min(rest.find_first_of(" \t"), rest.size());
        words += (i ? " " : "") + std::string(rest.substr(0, end));
        rest = rest.substr(end);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    }
    if (rest.empty() || lowerCase(words) != closing)
        return std::nullopt;
    return "\"" + text + "\" does not end " + what + ": " + extraWordsNote(rest, "after " + words);
}

std::string extraWordsNote(std::string_view extra, const std::string& after)
{
    const std::string words = tools::trimBlanks(extra);
    if (!words.empty() && words[0] == '#')
        return "the words \"" + words + "\" " + after + " are no comment: # starts a comment only at the start of a line";
    return "the words \"" + words + "\" " + after + " are more than it takes";
}

std::optional<std::string> statementWordMistake(const std::vector<std::string>& words)
{
    if (words.empty())
        return std::nullopt;
    const std::string first = lowerCase(words[0]);
    // A closing line: "End page", "end Page", "endpage".
    for (const char* block : kBlockWords) {
        const std::string closing = std::string("end ") + block;
        const bool glued = words.size() == 1 && first == withoutBlanks(closing);
        const bool otherCase = words.size() == 2 && first == "end" && lowerCase(words[1]) == block
            && (words[0] != "end" || words[1] != block);
        if (glued || otherCase)
            return std::string("write \"") + closing + "\", not \"" + words[0] + (words.size() == 2 ? " " + words[1] : "")
                + "\" (" + kHowWritten + ")";
    }
    if (words[0] != first && std::find(std::begin(kStatementWords), std::end(kStatementWords), first) != std::end(kStatementWords))
        return "write \"" + first + "\", not \"" + words[0] + "\" (" + kHowWritten + ")";
    return std::nullopt;
}

} // namespace vn::teskpack
