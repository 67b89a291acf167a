#include "tools/teskpack/StatementWords.h"

#include "tools/words/QuotedWords.h"

#include <algorithm>
#include <cctype>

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

} // namespace

std::optional<std::string> closingLineMistake(std::string_view line, const std::string& closing, const std::string& what)
{
    const std::string text = tools::trimBlanks(line);
    if (text == closing)
        return std::nullopt;
    if (lowerCase(withoutBlanks(text)) == withoutBlanks(closing))
        return "\"" + text + "\" does not end " + what + ": write \"" + closing + "\" (" + kHowWritten + ")";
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
