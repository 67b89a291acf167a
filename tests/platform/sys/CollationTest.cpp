#include "platform/sys/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace plat;

// Each list is in alphabetical order; sorting any shuffle of it gives it back.
TEST(Collation, ListsInAlphabeticalOrder)
{
    const std::vector<std::vector<std::string>> lists = {
        // Accented letters with their base letter; case and accents decide only ties.
        {"10", "9", "apple", "b", "Banana", "\xe9" "clair", "\xc9" "mile", "zebra", "Zoo"},
        // Level 2 before level 3: the plain letter, then accents in their order; lower case first.
        {"e", "E", "\xe9", "\xc9", "\xe8", "\xea", "\xeb", "f"},
        {"cote", "Cote", "cot\xe9", "c\xf4te", "c\xf4t\xe9"},
        // Ligatures as their letters, after the letters written out.
        {"ad", "ae", "\xe6", "\xc6", "af", "oe", "\x9c" "uvre", "of"},
        {"Strasse", "Stra\xdf" "e", "Strassen"},
        // Caron, stroke and hook letters of the code page.
        {"\x83" "a", "fb", "\xf8" "re", "ost", "Sa", "\x8a" "a", "Sb", "\x9e" "x", "zy", "\xfe" "orn", "\xb5" "m"},
        // Every other character comes before the letters, in byte order; a superscript as its digit.
        {" a", "-a", "1", "\xb9", "2", "\xb2", "a", "\xaa", "b"},
    };
    for (const std::vector<std::string>& sorted : lists) {
        SCOPED_TRACE(testing::PrintToString(sorted));
        std::vector<std::string> shuffled(sorted.rbegin(), sorted.rend());
        std::rotate(shuffled.begin(), shuffled.begin() + long(shuffled.size() / 2), shuffled.end());
        std::stable_sort(shuffled.begin(), shuffled.end(),
                         [](const std::string& a, const std::string& b) { return compareAlphabetically(a, b) < 0; });
        EXPECT_EQ(shuffled, sorted);
        for (size_t i = 0; i + 1 < sorted.size(); ++i)
            EXPECT_GT(compareAlphabetically(sorted[i + 1], sorted[i]), 0) << sorted[i] << " " << sorted[i + 1];
    }
    EXPECT_EQ(compareAlphabetically("\xe9t\xe9", "\xe9t\xe9"), 0);
    EXPECT_EQ(compareAlphabetically("", ""), 0);
}

TEST(Collation, CaseAloneIsIgnoredByTheEqualityThatIgnoresCase)
{
    EXPECT_TRUE(equalIgnoringCase("\xe9mile", "\xc9MILE"));
    EXPECT_TRUE(equalIgnoringCase("\x9c" "uvre \xfe\xff", "\x8cUVRE \xde\x9f"));
    EXPECT_TRUE(equalIgnoringCase("Stra\xdf" "e", "STRA\xdf" "E"));
    EXPECT_FALSE(equalIgnoringCase("emile", "\xc9mile"));
    EXPECT_FALSE(equalIgnoringCase("Strasse", "Stra\xdf" "e"));
    EXPECT_FALSE(equalIgnoringCase("ae", "\xe6"));
    EXPECT_FALSE(equalIgnoringCase("a", "ab"));
    EXPECT_FALSE(equalIgnoringCase("[", "{"));
}

TEST(Collation, APrefixAtTheFirstLevelIgnoresCaseAndAccents)
{
    for (const char* text : {"\xe9" "clair", "\xc9mile", "Eve", "e", "\xcb"})
        EXPECT_TRUE(beginsAlphabeticallyWith(text, "e")) << text;
    EXPECT_TRUE(beginsAlphabeticallyWith("\xe4pfel", "A"));
    EXPECT_TRUE(beginsAlphabeticallyWith("\xe6on", "a"));
    EXPECT_TRUE(beginsAlphabeticallyWith("\xe6on", "AE"));
    EXPECT_TRUE(beginsAlphabeticallyWith("Stra\xdf" "e", "strass"));
    EXPECT_TRUE(beginsAlphabeticallyWith("anything", ""));
    EXPECT_TRUE(beginsAlphabeticallyWith("\xe9t\xe9", "ET"));
    EXPECT_FALSE(beginsAlphabeticallyWith("a", "\xe6"));
    EXPECT_FALSE(beginsAlphabeticallyWith("", "e"));
    EXPECT_FALSE(beginsAlphabeticallyWith("dune", "e"));
    EXPECT_FALSE(beginsAlphabeticallyWith("\xfe" "orn", "t"));
    EXPECT_FALSE(beginsAlphabeticallyWith("1a", "\xb9" "b"));
}

// UTF-16 texts: the characters of the code page in its order, case ignored; the others after z.
TEST(Collation, UnicodeTextsCompareAsTheirCodePageTextsCaseIgnored)
{
    EXPECT_LT(compareIgnoringCase(u"éclair", u"zebra"), 0);
    EXPECT_LT(compareIgnoringCase(u"b", u"Banana"), 0);
    EXPECT_LT(compareIgnoringCase(u"eclair", u"éclair"), 0);
    EXPECT_EQ(compareIgnoringCase(u"ÉCLAIR", u"éclair"), 0);
    EXPECT_EQ(compareIgnoringCase(u"Œuvre €", u"œUVRE €"), 0); // letters and signs past Latin-1
    EXPECT_GT(compareIgnoringCase(u"œuvre", u"oeuvre"), 0);
    EXPECT_GT(compareIgnoringCase(u"Ω", u"zebra"), 0);
    EXPECT_GT(compareIgnoringCase(u"ω", u"Ω"), 0); // by its code: the caller folds such a text first
    EXPECT_LT(compareIgnoringCase(u"", u"a"), 0);
    // The same order as the code page's texts at the levels it compares.
    EXPECT_EQ(compareIgnoringCase(u"Émile", u"éclair"), compareAlphabetically("\xc9mile", "\xe9" "clair"));
}
