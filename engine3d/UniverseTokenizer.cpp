#include "engine3d/UniverseTokenizer.h"

#include "core/Col24.h"
#include "core/ValueTypes.h"
#include "engine3d/Limits.h"
#include "ui/Picture24.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vn::e3d {

namespace {

// Index = code; entry 0 is never a match.
const char* const kKeywords[kKeywordCount + 1] = {
    "", "PALETTE:", ";", "END", "WORKLIGHTING:", "REALISTICLIGHTING:", "AMBIENT:", "AMBIENTCOLOR:",
    "SATURATION:", "SOURCES:", "SHAPE:", "VERTICES:", ":", "FACES:", "OBJECT:", "BB", "SO:", "(", ")", "[", "]",
    "<", ">", ",", "IMAGE:", "RCOLOR", "COLOR:", "$", "LOCKED", "SPOTS:", "MATERIALS:", "DIFFUSEREFLECTANCE:",
    "SPECULARREFLECTANCE:", "ROUGHNESS:", "SPECUFACECOLOR:", "LUMINOSITY:", "MATERIAL:", "NEIGHBOURHOOD:", "<=>",
    "CINECAMERA:", "COLORMAPS:", "COLORMODEL:", "MAINCOLOR:", "ENTRIES:", "=>", "COLORMAP:", "NOISEGENERATORS:",
    "NROFHARMONICS:", "HFREQFACT:", "HDECAY:", "FMRANGERATIO:", "FMFREQUENCY:", "SOLIDTEXTURES:", "GAMMAFACTOR:",
    "COMPONENTS:", "AMPLITUDE:", "PARAMETERIZER:", "WAVEFORM:", "WAVEFREQUENCY:", "WAVEPHASE:", "TURBULENCE:",
    "TURBULENCERATIO:", "TURBULENCEFREQUENCIES:", "TEXTURE:", "FOGACTIVITY:", "ON", "OFF", "FOGCOLOR:",
    "SATURATEDFOGDIST:", "OMNILIGHT:", "SPOTLIGHT:", "SHADOWSCASTING:", "DECAYEXPONENT:", "APERTURE:",
    "LIGHTSOURCE:", "LIGHTINTENSITY:", "LIGHTCOLOR:", "LOCKING:", "TYPICALPOSITION:", "WIDTH:", "HEIGHT:",
    "BITMAP:", "QUALITY:", "TYPICALORIENTATION:", "MAXDISTGLUE:", "ABSOLUTEREF", "SCALE:", "FALLOFF:",
    "FALLOFFEXPONENT:", "BUMPSTEXTURE:", "BUMPINESS:", "PICTURES:", "FILENAME:", "PICTURE:", "PICINTERPOLATION:",
    "PICREPLICATION:", "PICFLIPFLAP:", "PICTURBULENCE:", "PICTURBULENCERATIO:", "PICTURBULENCEFREQUENCIES:",
    "PICSCALES:", "PICPROJECTIONTYPE:", "MATSCALE:", "MATPOSITION:", "MATATTITUDE:", "TEMPO", "PARENTHOOKS:",
    "CHILDHOOKS:", "#", "HOOKSLINKS:", "PARENTSO:", "CHILDSO:", "PARENTHOOKREF:", "CHILDHOOKREF:", "HOTSPOTS:",
    "HOTSEGMENTS:", "-", "PROXY:", "CATCHER", "XMOVES:", "YMOVES:", "WORKRENDERCOL:", "MESSAGES:",
    "LOCKEDCATCHER", "RENDERINGCONFIGS:", "RENDERINGMODE:", "PDAXIS:", "GHOSTEDIFCHILD", "OFFSETRATIO:",
    "TILTANGLE:", "PICTILESDIMS:", "PICSHIFTSTEP:", "PICSHIFTTURBULENCE:", "PICORGTURBULENCE:", "CVERTICES:",
    "TWOSIDEDFACES", "TRANSPARENCY:", "/*", "*/", "LIGHTING:", "RANGE:", "ATTENUATION0:", "ATTENUATION1:",
    "ATTENUATION2:", "TRANSPAEDGESATTENUATION:", "BENCHMARK:", "FOCALDIST:", "STARTPOS:", "STARTOBSORT:",
    "STARTOBJORT:", "LASTPOS:", "LASTOBSORT:", "LASTOBJORT:", "NROFFRAMES:", "SOFTRATIO:",
};

static_assert(kw::Transparency == 136 && kw::Hash == 108 && kw::LockedCatcher == 123 && kw::SoftRatio == kKeywordCount);

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isWordCharacter(unsigned char c) { return isLetter(c) || isDigit(c) || c == '_'; }
bool isBlank(unsigned char c) { return (c >= 1 && c <= 32) || c >= 128; }
char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c); }

struct KeywordShape {
    uint8_t length = 0;
    bool wholeWord = false;   // ends in a word character: the next character must not be one
};

const KeywordShape* keywordShapes()
{
    static const auto* const s_shapes = [] {
        static KeywordShape shapes[kKeywordCount + 1];
        for (int i = 1; i <= kKeywordCount; ++i) {
            shapes[i].length = uint8_t(std::strlen(kKeywords[i]));
            shapes[i].wholeWord = isWordCharacter(static_cast<unsigned char>(kKeywords[i][shapes[i].length - 1]));
        }
        return shapes;
    }();
    return s_shapes;
}

} // namespace

const char* keywordText(int16_t code) { return code >= 1 && code <= kKeywordCount ? kKeywords[code] : ""; }

bool isKeyword(const std::string& word)
{
    std::string upperWord;
    for (char c : word)
        upperWord += upper(static_cast<unsigned char>(c));
    for (int code = 1; code <= kKeywordCount; ++code)
        if (upperWord == kKeywords[code])
            return true;
    return false;
}

int16_t keywordStarting(const std::string& word)
{
    if (word.empty() || !isLetter(static_cast<unsigned char>(word[0])))
        return 0;
    for (int16_t code = 1; code <= kKeywordCount; ++code) {
        const KeywordShape& shape = keywordShapes()[code];
        const char* keyword = kKeywords[code];
        if (keyword[shape.length - 1] != ':' || word.size() < shape.length)
            continue;
        int i = 0;
        while (i < shape.length && upper(static_cast<unsigned char>(word[std::size_t(i)])) == keyword[i])
            ++i;
        if (i == shape.length)
            return code;
    }
    return 0;
}

UniverseTokenizer::UniverseTokenizer(std::FILE* file) : m_file(file) { reset(); }

void UniverseTokenizer::reset()
{
    clearLine();
    m_lineCount = 0;
    m_inComment = false;
    m_refused = false;
    m_refusal.clear();
    m_endReached = false;
    m_value.text.clear();
    m_value.name[0] = 0;
    m_value.integer = 0;
    m_value.real = 0;
    m_value.code = 0;
}

void UniverseTokenizer::clearLine()
{
    m_line.clear();
    m_length = 0;
    m_position = 0;
}

void UniverseTokenizer::refuse(const char* what)
{
    if (!m_refused)
        m_refusal = what;
    m_refused = true;
    clearLine();
}

bool UniverseTokenizer::readLine()
{
    clearLine();
    if (m_refused)
        return false;
    // The whole line, its end included; a zero byte ends it as the C string does (the rest of
    // the line is dropped).
    bool any = false;
    bool tooLong = false;
    bool cut = false;
    flockfile(m_file);
    for (int c = getc_unlocked(m_file); c != EOF; c = getc_unlocked(m_file)) {
        any = true;
        cut = cut || c == 0;
        const bool lineEnd = c == '\n' || c == '\r';
        if (!cut && !lineEnd && m_line.size() >= std::size_t(kMaxLineLength)) {
            tooLong = true;
            break;
        }
        if (!cut)
            m_line.push_back(char(c));
        if (c == '\n')
            break;
    }
    funlockfile(m_file);
    if (!any) {
        m_endReached = true;
        return false;
    }
    ++m_lineCount;
    if (tooLong) {
        refuse(("a line longer than " + std::to_string(kMaxLineLength) + " characters").c_str());
        return false;
    }
    m_length = int(m_line.size());
    return true;
}

bool UniverseTokenizer::accept(int16_t code)
{
    for (;;) {
        if (match(code))
            return true;
        if (m_value.code != tok::LineUsed)
            return false;
        if (!readLine()) {
            m_value.code = tok::EndOfFile;
            return false;
        }
    }
}

bool UniverseTokenizer::nextWord(std::string& word)
{
    word.clear();
    while (!skipBlanks())
        if (!readLine())
            return false;
    takeWord(word);
    return true;
}

bool UniverseTokenizer::wordOnLine(std::string& word)
{
    word.clear();
    if (m_refused || !skipBlanks())
        return false;
    takeWord(word);
    return true;
}

void UniverseTokenizer::takeWord(std::string& word) const
{
    int end = m_position;
    while (end < m_length && !isBlank(static_cast<unsigned char>(m_line[end])))
        ++end;
    word.assign(m_line.c_str() + m_position, std::size_t(end - m_position));
}

inline bool UniverseTokenizer::skipBlanks()
{
    if (m_inComment) {
        const char* close = std::strstr(m_line.c_str() + m_position, "*/");
        if (!close) {
            m_position = m_length;
            return false;
        }
        m_position = int(close - m_line.c_str()) + 2;
        m_inComment = false;
    }
    for (;;) {
        while (m_position < m_length && isBlank(static_cast<unsigned char>(m_line[m_position])))
            ++m_position;
        if (m_position + 1 < m_length && m_line[m_position] == '/' && m_line[m_position + 1] == '*') {
            const char* close = std::strstr(m_line.c_str() + m_position + 2, "*/");
            if (close) {
                m_position = int(close - m_line.c_str()) + 2;
                continue;
            }
            m_inComment = true;
            m_position = m_length;
        }
        break;
    }
    return m_position < m_length;
}

bool UniverseTokenizer::match(int16_t code)
{
    m_value.text.clear();
    m_value.name[0] = 0;
    m_value.integer = 0;
    m_value.real = 0;
    m_value.code = 0;
    if (m_refused) {
        m_value.code = tok::EndOfFile;
        return false;
    }
    if (!skipBlanks()) {
        m_value.code = tok::LineUsed;
        return false;
    }
    bool matched = false;
    switch (code) {
    case tok::Text:
        matched = matchText();
        break;
    case tok::Integer:
        matched = matchInteger();
        break;
    case tok::Real:
        matched = matchReal();
        break;
    case tok::Name:
        matched = matchName(false);
        break;
    case tok::Reference:
        matched = matchName(true);
        break;
    default:
        // The comment delimiters are never asked for as keywords.
        matched = code >= 1 && code <= kKeywordCount && code != kw::CommentOpen && code != kw::CommentClose &&
                  matchKeyword(code);
        break;
    }
    if (matched)
        m_value.code = code;
    else if (!m_refused)
        m_value.code = 0;
    return matched;
}

bool UniverseTokenizer::matchKeyword(int16_t code)
{
    const KeywordShape& shape = keywordShapes()[code];
    if (m_position + shape.length > m_length)
        return false;
    const char* keyword = kKeywords[code];
    const char* at = m_line.c_str() + m_position;
    for (int i = 0; i < shape.length; ++i)
        if (upper(static_cast<unsigned char>(at[i])) != keyword[i])
            return false;
    if (shape.wholeWord && m_position + shape.length < m_length &&
        isWordCharacter(static_cast<unsigned char>(at[shape.length])))
        return false;
    m_position += shape.length;
    return true;
}

bool UniverseTokenizer::matchName(bool builtInAllowed)
{
    int start = m_position;
    int at = m_position;
    if (builtInAllowed && m_line[at] == '*')
        ++at;
    if (at >= m_length || !isLetter(static_cast<unsigned char>(m_line[at])))
        return false;
    while (at < m_length && isWordCharacter(static_cast<unsigned char>(m_line[at])))
        ++at;
    int length = at - start;
    if (length > kMaxNameLength) {
        refuse("a name longer than 199 characters");
        return false;
    }
    for (int i = 0; i < length; ++i)
        m_value.name[i] = upper(static_cast<unsigned char>(m_line[start + i]));
    m_value.name[length] = 0;
    m_position = at;
    return true;
}

bool UniverseTokenizer::matchInteger()
{
    int at = m_position;
    bool negative = false;
    if (m_line[at] == '+' || m_line[at] == '-') {
        negative = m_line[at] == '-';
        ++at;
    }
    if (at >= m_length || !isDigit(static_cast<unsigned char>(m_line[at])))
        return false;
    int64_t value = 0;
    bool overflow = false;
    while (at < m_length && isDigit(static_cast<unsigned char>(m_line[at]))) {
        value = value * 10 + (m_line[at] - '0');
        if (value > int64_t(INT32_MAX) + 1)
            overflow = true, value = int64_t(INT32_MAX) + 1;
        ++at;
    }
    if (negative)
        value = -value;
    if (overflow || value > INT32_MAX || value < INT32_MIN) {
        refuse("an integer beyond 32 bits");
        return false;
    }
    m_value.integer = int32_t(value);
    m_position = at;
    return true;
}

bool UniverseTokenizer::matchReal()
{
    int start = m_position;
    int at = m_position;
    if (m_line[at] == '+' || m_line[at] == '-')
        ++at;
    if (at >= m_length || !(isDigit(static_cast<unsigned char>(m_line[at])) || m_line[at] == '.'))
        return false;
    while (at < m_length && isDigit(static_cast<unsigned char>(m_line[at])))
        ++at;
    if (at < m_length && m_line[at] == '.') {
        ++at;
        while (at < m_length && isDigit(static_cast<unsigned char>(m_line[at])))
            ++at;
    }
    if (at < m_length && (m_line[at] == 'e' || m_line[at] == 'E')) {
        int exponent = at + 1;
        if (exponent < m_length && (m_line[exponent] == '+' || m_line[exponent] == '-'))
            ++exponent;
        if (exponent < m_length && isDigit(static_cast<unsigned char>(m_line[exponent]))) {
            while (exponent < m_length && isDigit(static_cast<unsigned char>(m_line[exponent])))
                ++exponent;
            at = exponent;
        }
    }
    // Locale-independent conversion; a value too small for a double reads as the C run time
    // reads it (0 or a denormal), a value too large is refused.
    const char* first = m_line.c_str() + start;
    const char* last = m_line.c_str() + at;
    bool negative = *first == '-';
    if (*first == '+' || *first == '-')
        ++first;
    double converted = 0;
    auto result = std::from_chars(first, last, converted);
    if (result.ec == std::errc::result_out_of_range) {
        std::string digits(first, last);
        converted = std::strtod(digits.c_str(), nullptr);
    }
    float value = float(negative ? -converted : converted);
    if (!std::isfinite(value)) {
        refuse("a number beyond the range of 32-bit reals");
        return false;
    }
    m_value.real = value;
    m_position = at;
    return true;
}

bool UniverseTokenizer::matchText()
{
    if (m_line[m_position] != '<')
        return false;
    const std::size_t close = m_line.find('>', std::size_t(m_position + 1));
    if (close == std::string::npos)
        return false;
    m_value.text.assign(m_line, std::size_t(m_position + 1), close - std::size_t(m_position + 1));
    // Nothing after the text on its line is read.
    m_position = m_length;
    return true;
}

void UniverseTokenizer::readTextBitmap(Picture24* picture)
{
    // The rest of the current line is dropped: the rows start on the next line.
    m_position = m_length;
    if (!picture || m_refused)
        return;
    Dims size = picture->getDims();
    if (size.height <= 0 || size.width < 0)
        return;
    for (int row = 0; row < size.height; ++row) {
        int y = size.height - 1 - row;
        int taken = 0;
        uint8_t rgb[3] = {0, 0, 0};
        auto putPixel = [&] {
            picture->setPixel(Point16{int16_t((taken - 1) / 3), int16_t(y)}, Col24(rgb[0], rgb[1], rgb[2]));
            rgb[0] = rgb[1] = rgb[2] = 0;
        };
        int c = 0;
        for (;;) {
            c = std::getc(m_file);
            if (c == EOF || c == '\n')
                break;
            if (c == '\r' || taken >= 3 * size.width)
                continue;
            float scaled = float(c - 33) * 2.7419354f + 0.5f;
            rgb[taken % 3] = uint8_t(scaled <= 0 ? 0 : scaled >= 255 ? 255 : int(scaled));
            if (++taken % 3 == 0)
                putPixel();
        }
        // A pixel cut short by the line end takes 0 for what is missing.
        if (taken % 3 != 0)
            putPixel();
        if (c != EOF || taken > 0)
            ++m_lineCount;
        if (c != '\n')
            break;
    }
}

} // namespace vn::e3d
