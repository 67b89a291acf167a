// How a universe read fails: the result, the diagnostic, and words that say what the reader
// stumbled on, quoting the word of the file.
#include "engine3d/UniverseReader.h"

#include <cctype>
#include <cstring>
#include <string>

namespace vn::e3d {

namespace {

// What a diagnostic expected where the reading stopped; null for those that say it otherwise.
const char* expectedBy(int16_t diagnostic)
{
    switch (diagnostic) {
    case diag::PaletteNameMissing: return "a colour's name";
    case diag::MaterialNameMissing: return "a material's name";
    case diag::BadVector: return "three numbers separated by commas";
    case diag::SemicolonMissing: return "\";\"";
    case diag::AmbientMissing: return "\"Ambient:\"";
    case diag::RealMissing: return "a number";
    case diag::SaturationMissing: return "\"Saturation:\"";
    case diag::EndMissing: return "\"End\"";
    case diag::NameMissing: return "a name";
    case diag::ShapeNameMissing: return "a shape's name";
    case diag::CloseParenthesisMissing: return "\")\"";
    case diag::CloseBracketMissing: return "\"]\"";
    case diag::ColorMissing: return "the part's colour (\"RColor\" or \"Color:\" and a name)";
    default: return nullptr;
    }
}

// A word of the file as the failure's words quote it; a word in the form of a keyword that the
// table lacks is said to be one.
std::string quoted(const std::string& word)
{
    constexpr std::size_t kLongest = 60;
    const std::string shown = word.size() > kLongest ? word.substr(0, kLongest) + "..." : word;
    if (word.size() > 1 && word.back() == ':' && !isKeyword(word))
        return "the unknown keyword \"" + shown + "\"";
    return "\"" + shown + "\"";
}

bool looksLikeNumber(const std::string& word)
{
    return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.' || word[0] == '-' ||
                             word[0] == '+');
}

} // namespace

std::string UniverseReader::expectedWords(int16_t diagnostic, const char* expected)
{
    std::string word;
    if (!m_tokens.wordOnLine(word))
        return std::string(expected) + " expected, found " +
               (m_tokens.endReached() ? "the end of the file" : "nothing more on the line");
    std::string words = std::string(expected) + " expected, found " + quoted(word);
    // A number was due and the word is none (a keyword out of place says so by itself).
    if (std::strstr(expected, "number") && !looksLikeNumber(word) && !isKeyword(word) && word.back() != ':')
        words += ", which is not a number";
    return words;
}

void UniverseReader::fail(int16_t diagnostic, int result)
{
    if (result == kReadNoMemory)
        failSaying(diagnostic, "not enough memory", result);
    const char* expected = expectedBy(diagnostic);
    failExpecting(diagnostic, expected ? expected : "another word", result);
}

void UniverseReader::failExpecting(int16_t diagnostic, const char* expected, int result)
{
    if (m_tokens.refused())
        failSaying(diagnostic, m_tokens.refusal() + " refused", result);
    failSaying(diagnostic, expectedWords(diagnostic, expected), result);
}

void UniverseReader::failSaying(int16_t diagnostic, std::string words, int result)
{
    m_diagnostic = diagnostic;
    m_failureWords = std::move(words);
    throw Stop{result};
}

void UniverseReader::failUnknown(int16_t diagnostic, const char* kind, const char* name)
{
    failSaying(diagnostic, std::string("unknown ") + kind + " \"" + (name ? name : "") + "\"");
}

void UniverseReader::failNameUsed(int16_t diagnostic, const char* kind, const char* name, int result)
{
    failSaying(diagnostic, std::string("a second ") + kind + " named \"" + (name ? name : "") + "\"", result);
}

void UniverseReader::refuseKeywordForName(int16_t nameMissing)
{
    std::string word;
    if (!m_tokens.wordOnLine(word))
        return;
    const bool unknownKeyword = word.size() > 1 && word.back() == ':' && !isKeyword(word);
    if (unknownKeyword || keywordStarting(word) != 0)
        fail(nameMissing);
}

} // namespace vn::e3d
