#include "tools/words/QuotedWords.h"

namespace vn::tools {

std::string trimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string();
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void skipBlanks(std::string_view& text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
}

} // namespace

std::optional<Word> takeWord(std::string_view& text)
{
    skipBlanks(text);
    if (text.empty())
        return std::nullopt;
    Word word;
    size_t i = 0;
    if (text[0] == '"') {
        word.quoted = true;
        bool closed = false;
        for (i = 1; i < text.size();) {
            char c = text[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\'))
                c = text[i++];
            word.text += c;
        }
        if (!closed)
            throw QuotedWordError("unterminated quoted text");
        if (i < text.size() && !isBlank(text[i]))
            throw QuotedWordError("a blank must follow the closing quote");
    } else {
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        word.text = std::string(text.substr(0, i));
    }
    text.remove_prefix(i);
    skipBlanks(text);
    return word;
}

std::vector<std::string> quotedWords(std::string_view line)
{
    std::vector<std::string> words;
    while (std::optional<Word> word = takeWord(line))
        words.push_back(std::move(word->text));
    return words;
}

} // namespace vn::tools
