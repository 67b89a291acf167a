// The words of a line of the tools' readable texts (project sources, vnnet scripts): words are
// separated by blanks (spaces and tabs); a word in double quotes is one word that may hold
// blanks, \" and \\ inside it standing for " and \. A closing quote ends its word: a blank or
// the line's end must follow it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vn::tools {

// "unterminated quoted text" or "a blank must follow the closing quote".
class QuotedWordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Word {
    std::string text; // without its quotes
    bool quoted = false;
};

// Takes the first word off `text`, and the blanks before the rest; none when only blanks are left.
std::optional<Word> takeWord(std::string_view& text);
// The text without the blanks (spaces and tabs) at either end.
std::string trimBlanks(std::string_view text);
// Every word of a line.
std::vector<std::string> quotedWords(std::string_view line);

} // namespace vn::tools
