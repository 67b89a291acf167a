#include "core/Str.h"

#include <gtest/gtest.h>

#include <string>

using vn::Str;

TEST(StrTest, ConstructionCopiesAndNeverHoldsNull)
{
    char source[] = "abc";
    Str text(source);
    source[0] = 'x';
    EXPECT_STREQ(text.c_str(), "abc");
    EXPECT_STREQ(Str().c_str(), "");
    EXPECT_STREQ(Str(nullptr).c_str(), "");
    EXPECT_TRUE(Str().isEmpty());
    EXPECT_FALSE(text.isEmpty());
    EXPECT_STREQ(Str("abcdef", 3).c_str(), "abc");
    EXPECT_STREQ(Str("ab\0cd", 5).c_str(), "ab");
    EXPECT_STREQ(Str("abc", -1).c_str(), "");
    EXPECT_EQ(Str("hello").length(), 5);
}

TEST(StrTest, CopyMoveAndAssignKeepValues)
{
    Str a("one");
    Str b(a);
    Str c(std::move(a));
    EXPECT_STREQ(a.c_str(), "");   // a moved-from text is "" and still usable
    EXPECT_EQ(b, c);
    b = "two";
    EXPECT_EQ(b, "two");
    EXPECT_EQ(c, "one");
    c = b;
    EXPECT_EQ(c, "two");
    c = c;
    EXPECT_EQ(c, "two");
    c = c.c_str();   // assignment from its own bytes
    EXPECT_EQ(c, "two");
    a = std::move(c);
    EXPECT_EQ(a, "two");
    a += Str("!");
    a += Str();
    EXPECT_EQ(a, "two!");
}

TEST(StrTest, ComparisonIsExactAndCaseSensitive)
{
    EXPECT_TRUE(Str("abc") == Str("abc"));
    EXPECT_TRUE(Str("abc") != Str("ABC"));
    EXPECT_TRUE(Str("abc") != Str("abcd"));
    EXPECT_TRUE(Str("abc") < Str("abd"));
    EXPECT_TRUE(Str("ab") < Str("abc"));
    EXPECT_FALSE(Str("b") < Str("a"));
    EXPECT_TRUE(Str("a") < Str("\xe9"));   // bytes compare unsigned
    EXPECT_EQ(Str("x") + Str("yz"), "xyz");
    EXPECT_EQ(Str() + Str(), "");
}

TEST(StrTest, AtIsOneBasedAndZeroOutside)
{
    const Str text("abc");
    const struct { int position; char expected; } cases[] = {
        {1, 'a'}, {3, 'c'}, {0, 0}, {4, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(text.at(c.position), c.expected) << c.position;
}

TEST(StrTest, SplitTakesTextBeforeFirstSeparator)
{
    const struct { const char* input; char separator; const char* head; const char* rest; } cases[] = {
        {"a,b,c", ',', "a", "b,c"},
        {"abc", ',', "abc", ""},
        {",x", ',', "", "x"},
        {"x,", ',', "x", ""},
        {"", ',', "", ""},
    };
    for (const auto& c : cases) {
        Str text(c.input);
        EXPECT_EQ(text.split(c.separator), c.head) << c.input;
        EXPECT_EQ(text, c.rest) << c.input;
    }
}

TEST(StrTest, ReplaceChangesEveryOccurrence)
{
    const struct { const char* input; const char* from; const char* to; const char* expected; } cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaa", "a", "bb", "bbbbbb"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "", "x", "abc"},
        {"abc", "abc", "", ""},
        {"abc", "zz", "y", "abc"},
        {"xabx", "x", "xx", "xxabxx"},
    };
    for (const auto& c : cases) {
        Str text(c.input);
        text.replace(c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.input << " " << c.from;
    }
}

TEST(StrTest, IsIdentifier)
{
    const struct { const char* input; bool expected; } cases[] = {
        {"abc", true}, {"a1_b", true}, {"Z", true}, {"", false}, {"1a", false},
        {"_a", false}, {"a b", false}, {"a-b", false}, {"\xe9t\xe9", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Str(c.input).isIdentifier(), c.expected) << c.input;
}

TEST(StrTest, TakeNumberAndSkipNonNumberCutRuns)
{
    const struct { const char* input; const char* number; const char* afterNumber; const char* skipped; const char* rest; } cases[] = {
        {"12.5e3 x 7", "12.5e3", " x 7", " x ", "7"},
        {"x 5", "", "x 5", "x ", "5"},
        {"-3", "-3", "", "", ""},
        {"", "", "", "", ""},
        {"abc", "", "abc", "abc", ""},
    };
    for (const auto& c : cases) {
        Str text(c.input);
        EXPECT_EQ(text.takeNumber(), c.number) << c.input;
        EXPECT_EQ(text, c.afterNumber) << c.input;
        EXPECT_EQ(text.skipNonNumber(), c.skipped) << c.input;
        EXPECT_EQ(text, c.rest) << c.input;
    }
}

TEST(StrTest, CaseConversionTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(vn::toUpper("aBz09_\xe9"), "ABZ09_\xe9");
    EXPECT_EQ(vn::toLower("AbZ09_\xc9"), "abz09_\xc9");
    EXPECT_EQ(vn::toUpper(""), "");
}

TEST(StrTest, EnsureTrailingBackslash)
{
    const struct { const char* input; const char* expected; } cases[] = {
        {"C:\\data", "C:\\data\\"}, {"C:\\d\\", "C:\\d\\"}, {"", ""}, {"x", "x\\"}};
    for (const auto& c : cases) {
        Str path(c.input);
        vn::ensureTrailingBackslash(path);
        EXPECT_EQ(path, c.expected) << c.input;
    }
}
