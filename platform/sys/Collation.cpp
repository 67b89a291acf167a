#include "platform/sys/Collation.h"

#include "platform/sys/CodePage.h"

#include <array>

namespace plat {

namespace {

// Level 2 weights, in the order the header gives.
enum Accent : uint8_t { None, Acute, Grave, Circumflex, Caron, Ring, Diaeresis, Tilde, Cedilla, Stroke, Hook, Raised, Ligature };

// The two letters of the code page that have no base letter among a to z; they follow z.
constexpr uint8_t kThorn = 0xFE;
constexpr uint8_t kMicro = 0xB5;

// A byte that is not plain ASCII for the first level: its base (lower case, or the digit of a
// superscript), the second letter of a ligature, its accent and its case.
struct Special {
    uint8_t byte;
    char base;
    char second;
    Accent accent;
    bool upper;
};

constexpr Special kSpecials[] = {
    {0x83, 'f', 0, Hook, false},       {0x8A, 's', 0, Caron, true},       {0x8C, 'o', 'e', Ligature, true},
    {0x8E, 'z', 0, Caron, true},       {0x9A, 's', 0, Caron, false},      {0x9C, 'o', 'e', Ligature, false},
    {0x9E, 'z', 0, Caron, false},      {0x9F, 'y', 0, Diaeresis, true},   {0xAA, 'a', 0, Raised, false},
    {0xB2, '2', 0, Raised, false},     {0xB3, '3', 0, Raised, false},     {0xB9, '1', 0, Raised, false},
    {0xBA, 'o', 0, Raised, false},     {0xC0, 'a', 0, Grave, true},       {0xC1, 'a', 0, Acute, true},
    {0xC2, 'a', 0, Circumflex, true},  {0xC3, 'a', 0, Tilde, true},       {0xC4, 'a', 0, Diaeresis, true},
    {0xC5, 'a', 0, Ring, true},        {0xC6, 'a', 'e', Ligature, true},  {0xC7, 'c', 0, Cedilla, true},
    {0xC8, 'e', 0, Grave, true},       {0xC9, 'e', 0, Acute, true},       {0xCA, 'e', 0, Circumflex, true},
    {0xCB, 'e', 0, Diaeresis, true},   {0xCC, 'i', 0, Grave, true},       {0xCD, 'i', 0, Acute, true},
    {0xCE, 'i', 0, Circumflex, true},  {0xCF, 'i', 0, Diaeresis, true},   {0xD0, 'd', 0, Stroke, true},
    {0xD1, 'n', 0, Tilde, true},       {0xD2, 'o', 0, Grave, true},       {0xD3, 'o', 0, Acute, true},
    {0xD4, 'o', 0, Circumflex, true},  {0xD5, 'o', 0, Tilde, true},       {0xD6, 'o', 0, Diaeresis, true},
    {0xD8, 'o', 0, Stroke, true},      {0xD9, 'u', 0, Grave, true},       {0xDA, 'u', 0, Acute, true},
    {0xDB, 'u', 0, Circumflex, true},  {0xDC, 'u', 0, Diaeresis, true},   {0xDD, 'y', 0, Acute, true},
    {0xDE, char(kThorn), 0, None, true}, {0xDF, 's', 's', Ligature, false},
};

// Level 1 weight of a base: other characters keep their byte, below every letter.
constexpr uint16_t baseWeight(uint8_t base)
{
    if (base >= 'a' && base <= 'z')
        return uint16_t(0x100 + (base - 'a'));
    if (base == kThorn)
        return 0x100 + 26;
    if (base == kMicro)
        return 0x100 + 27;
    return base;
}

struct Weights {
    uint32_t first = 0;
    uint32_t second = 0;   // the ligature's second letter; 0 for none
    uint8_t accent = None;
    uint8_t upper = 0;
};

constexpr std::array<Weights, 256> kTable = [] {
    std::array<Weights, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const bool upper = byte >= 'A' && byte <= 'Z';
        table[size_t(byte)].first = baseWeight(uint8_t(upper ? byte + 32 : byte));
        table[size_t(byte)].upper = upper;
    }
    for (const Special& s : kSpecials) {
        Weights& w = table[s.byte];
        w = {baseWeight(uint8_t(s.base)), uint32_t(s.second ? baseWeight(uint8_t(s.second)) : 0), s.accent, s.upper};
        // The lower-case letters of 0xE0 to 0xFD mirror the upper-case ones of 0xC0 to 0xDD.
        if (s.byte >= 0xC0 && s.byte <= 0xDD && s.byte != 0xD7)
            table[s.byte + 0x20u] = {w.first, w.second, w.accent, 0};
    }
    table[0xFF] = {baseWeight('y'), 0, Diaeresis, 0};
    return table;
}();

// The first level weight past every letter of the code page.
constexpr uint32_t kBeyondLetters = 0x100 + 28;

const Weights& weightsOf(char byte) { return kTable[uint8_t(byte)]; }

// A character of a UTF-16 text: the code page's weights for one it holds; one it lacks follows
// every letter, by its code.
Weights weightsOf(char16_t unit)
{
    const char byte = ansiFromCodePoint(unit);
    if (codePointFromAnsi(byte) == unit)
        return kTable[uint8_t(byte)];
    return {kBeyondLetters + unit, 0, None, 0};
}

enum class Level { Base, Accent, Case };

// The collation elements of a text, one a character, two for a ligature.
template <class Text>
class Elements {
public:
    explicit Elements(Text text) : m_text(text) { }

    // The next element's weight at the level; false at the end of the text.
    bool next(Level level, uint32_t& weight)
    {
        const bool second = m_pending;
        Weights w = m_current;
        if (second) {
            m_pending = false;
        } else {
            if (m_position == m_text.size())
                return false;
            w = m_current = weightsOf(m_text[m_position++]);
            m_pending = w.second != 0;
        }
        switch (level) {
        case Level::Base:
            weight = second ? w.second : w.first;
            break;
        case Level::Accent:
            weight = w.accent;
            break;
        case Level::Case:
            weight = w.upper;
            break;
        }
        return true;
    }

private:
    Text m_text;
    size_t m_position = 0;
    Weights m_current;
    bool m_pending = false; // the second element of m_current comes next
};

template <class Text>
int32_t compareAt(Level level, Text a, Text b)
{
    Elements<Text> left(a);
    Elements<Text> right(b);
    for (;;) {
        uint32_t x = 0;
        uint32_t y = 0;
        const bool more = left.next(level, x);
        const bool moreRight = right.next(level, y);
        if (!more || !moreRight)
            return int32_t(more) - int32_t(moreRight);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

} // namespace

int32_t compareAlphabetically(std::string_view a, std::string_view b)
{
    for (Level level : {Level::Base, Level::Accent, Level::Case})
        if (int32_t order = compareAt(level, a, b))
            return order;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return compareAt(Level::Base, a, b) == 0 && compareAt(Level::Accent, a, b) == 0;
}

bool beginsAlphabeticallyWith(std::string_view text, std::string_view prefix)
{
    Elements<std::string_view> whole(text);
    Elements<std::string_view> beginning(prefix);
    for (;;) {
        uint32_t x = 0;
        uint32_t y = 0;
        if (!beginning.next(Level::Base, y))
            return true;
        if (!whole.next(Level::Base, x) || x != y)
            return false;
    }
}

int32_t compareIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (int32_t order = compareAt(Level::Base, a, b))
        return order;
    return compareAt(Level::Accent, a, b);
}

} // namespace plat
