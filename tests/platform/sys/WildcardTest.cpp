#include "platform/sys/Wildcard.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Wildcard, MatchingTable)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*", "a.txt", true},
        {"*", ".", true},
        {"*", "..", true},
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "A.TXT", true},
        {"*.TXT", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "a.b.txt", true},
        {"*.txt", "txt", false},
        {"*.txt", ".txt", true},
        {"*.", "readme", true},
        {"*.", "a.txt", false},
        {"*.t*", "a.txt.b", true},
        {"*.", "a.b.c", false}, // '*' before '.' cannot take the last dot
        {"*.", "a.b.", true},
        {"*.", "a.", true},
        {"a*", "a.txt.b", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "a.c", false}, // '?' takes no dot
        {"a??.txt", "a.txt", true}, // '?' may match nothing before a dot
        {"a??.txt", "abc.txt", true},
        {"a??.txt", "abcd.txt", false},
        {"file?", "file", true},
        {"file?", "file1", true},
        {"file?", "file12", false},
        {"?", "", true},
        {"", "", true},
        {"", "a", false},
        {"abc", "ABC", true},
        {"abc", "abd", false},
        {"*a*b*", "xxaxxbxx", true},
        {"*a*b*", "xxbxxaxx", false},
        {".*", ".", true},
        {"\xc9t\xe9*", "\xe9T\xc9.doc", true}, // accented letters ignore case too
        {"\x8a*", "\x9a.txt", true},
        {"*.bmp", "picture.bmp", true},
        {"pic*.bmp", "picture.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcardAnsi(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(Wildcard, LongInputsAreRefusedQuickly)
{
    std::string pattern(2000, '*');
    EXPECT_FALSE(matchesWildcardAnsi(pattern, "a"));
    std::string stars;
    for (int i = 0; i < 300; ++i)
        stars += "*a";
    EXPECT_FALSE(matchesWildcardAnsi(stars + "b", std::string(600, 'a')));
}

TEST(Wildcard, HasWildcards)
{
    EXPECT_TRUE(hasWildcards("a*"));
    EXPECT_TRUE(hasWildcards("a?"));
    EXPECT_FALSE(hasWildcards("C:\\a.txt"));
}
