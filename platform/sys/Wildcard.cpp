#include "platform/sys/Wildcard.h"

#include "platform/sys/CodePage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

namespace {

// The pattern after the platform's rewriting of '*', '?' and '.'.
enum class Element : uint8_t { literal, star, starBeforeDot, questionMark, dotOrEnd };

struct PatternItem {
    Element kind;
    char32_t character;
};

std::vector<PatternItem> rewrite(std::u32string_view pattern)
{
    std::vector<PatternItem> items;
    items.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        const char32_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
        if (c == '?')
            items.push_back({Element::questionMark, c});
        else if (c == '*')
            items.push_back({next == '.' ? Element::starBeforeDot : Element::star, c});
        else if (c == '.' && (next == '?' || next == '*' || i + 1 == pattern.size()))
            items.push_back({Element::dotOrEnd, c});
        else
            items.push_back({Element::literal, foldCase(c)});
    }
    return items;
}

class Matcher {
public:
    Matcher(std::vector<PatternItem> pattern, std::u32string_view name)
        : m_pattern(std::move(pattern)), m_name(name),
          m_memo((m_pattern.size() + 1) * (name.size() + 1), unknown)
    {
        m_lastDot = name.rfind(U'.');
    }

    bool match(std::size_t p, std::size_t n)
    {
        uint8_t& memo = m_memo[p * (m_name.size() + 1) + n];
        if (memo == unknown)
            memo = compute(p, n) ? yes : no;
        return memo == yes;
    }

private:
    static constexpr uint8_t unknown = 0, yes = 1, no = 2;

    bool compute(std::size_t p, std::size_t n)
    {
        const std::size_t length = m_name.size();
        if (p == m_pattern.size())
            return n == length;
        const PatternItem& item = m_pattern[p];
        switch (item.kind) {
        case Element::star:
            return match(p + 1, n) || (n < length && match(p, n + 1));
        case Element::starBeforeDot:
            return match(p + 1, n) || (n < length && n != m_lastDot && match(p, n + 1));
        case Element::questionMark:
            if (n < length && m_name[n] != '.')
                return match(p + 1, n + 1);
            return match(p + 1, n);
        case Element::dotOrEnd:
            if (n < length)
                return m_name[n] == '.' && match(p + 1, n + 1);
            return match(p + 1, n);
        case Element::literal:
            return n < length && foldCase(m_name[n]) == item.character && match(p + 1, n + 1);
        }
        return false;
    }

    std::vector<PatternItem> m_pattern;
    std::u32string_view m_name;
    std::vector<uint8_t> m_memo;
    std::size_t m_lastDot;
};

} // namespace

bool matchesWildcard(std::u32string_view pattern, std::u32string_view name)
{
    // Far beyond any file name; keeps the match table and the recursion small.
    constexpr std::size_t longest = 1024;
    if (pattern.size() > longest || name.size() > longest)
        return false;
    Matcher matcher(rewrite(pattern), name);
    return matcher.match(0, 0);
}

bool matchesWildcardAnsi(std::string_view pattern, std::string_view name)
{
    return matchesWildcard(codePointsFromAnsi(pattern), codePointsFromAnsi(name));
}

bool hasWildcards(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

} // namespace plat
