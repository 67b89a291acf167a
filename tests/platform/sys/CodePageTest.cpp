#include "platform/sys/CodePage.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(CodePage, TableOfCharacters)
{
    struct Case {
        char byte;
        char32_t codePoint;
        const char* utf8;
    };
    const Case cases[] = {
        {'A', U'A', "A"},
        {'\x80', U'\u20AC', "\xe2\x82\xac"}, // euro
        {'\x81', U'\u0081', "\xc2\x81"},     // unassigned: kept as the C1 character
        {'\x85', U'\u2026', "\xe2\x80\xa6"}, // ellipsis
        {'\x8a', U'\u0160', "\xc5\xa0"},
        {'\x93', U'\u201C', "\xe2\x80\x9c"},
        {'\x94', U'\u201D', "\xe2\x80\x9d"},
        {'\x96', U'\u2013', "\xe2\x80\x93"},
        {'\x99', U'\u2122', "\xe2\x84\xa2"},
        {'\x9d', U'\u009D', "\xc2\x9d"},
        {'\x9f', U'\u0178', "\xc5\xb8"},
        {'\xa0', U'\u00A0', "\xc2\xa0"},
        {'\xe9', U'\u00E9', "\xc3\xa9"},
        {'\xff', U'\u00FF', "\xc3\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.byte)));
        EXPECT_EQ(codePointFromAnsi(c.byte), c.codePoint);
        EXPECT_EQ(ansiFromCodePoint(c.codePoint), c.byte);
        EXPECT_EQ(utf8FromAnsi(std::string(1, c.byte)), c.utf8);
        EXPECT_EQ(ansiFromUtf8(c.utf8), std::string(1, c.byte));
        EXPECT_EQ(utf16FromAnsi(std::string(1, c.byte)), std::u16string(1, static_cast<char16_t>(c.codePoint)));
    }
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(ansiFromUtf8(utf8FromAnsi(all)), all);
    EXPECT_EQ(ansiFromUtf16(utf16FromAnsi(all)), all);
    EXPECT_EQ(utf16FromUtf8(utf8FromAnsi(all)), utf16FromAnsi(all));
    EXPECT_EQ(utf8FromUtf16(utf16FromAnsi(all)), utf8FromAnsi(all));
}

TEST(CodePage, UnmappableAndBrokenInput)
{
    struct Case {
        std::string utf8;
        std::string ansi;
    };
    const Case cases[] = {
        {"\xe6\x97\xa5\xe6\x9c\xac", "??"},     // characters outside the code page
        {"\xf0\x9f\x98\x80!", "?!"},             // outside the basic plane
        {"\xc2\x80", "?"},                       // U+0080 has no byte: 0x80 is the euro
        {"a\xff" "b", "a?b"},                     // not UTF-8
        {"\xc3", "?"},                           // cut short
        {"\xc0\xaf", "??"},                      // overlong
        {"\xed\xa0\x80", "???"},                 // a surrogate
        {"\xe2\x82", "??"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansiFromUtf8(c.utf8), c.ansi) << c.utf8;

    EXPECT_EQ(ansiFromUtf16(u"\u65E5\U0001F600x"), "??x");
    EXPECT_EQ(ansiFromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "?x");
    EXPECT_EQ(utf8FromUtf16(std::u16string(1, char16_t(0xDC00))), "\xef\xbf\xbd");
    EXPECT_EQ(utf16FromUtf8("\xf0\x9f\x98\x80"), u"\U0001F600");
    EXPECT_EQ(utf8FromUtf16(u"\U0001F600"), "\xf0\x9f\x98\x80");
    EXPECT_EQ(utf16FromUtf8("\xff"), u"\uFFFD");
    EXPECT_EQ(codePointsFromUtf8("a\xc3\xa9"), U"a\u00e9");
}

TEST(CodePage, LetterCase)
{
    struct Case {
        char lower, upper;
    };
    for (Case c : {Case{'a', 'A'}, Case{'z', 'Z'}, Case{'\xe9', '\xc9'}, Case{'\x9a', '\x8a'},
             Case{'\x9c', '\x8c'}, Case{'\x9e', '\x8e'}, Case{'\xff', '\x9f'}, Case{'\xfe', '\xde'}}) {
        EXPECT_EQ(upperAnsi(c.lower), c.upper);
        EXPECT_EQ(lowerAnsi(c.upper), c.lower);
    }
    for (char kept : {'1', '\xd7', '\xf7', '\xdf', '\x80', '?'}) {
        EXPECT_EQ(upperAnsi(kept), kept);
        EXPECT_EQ(lowerAnsi(kept), kept);
    }
}

// Texts people write: UTF-8 when the bytes are UTF-8 throughout, else Windows-1252 bytes.
TEST(CodePage, UserTextsAreUtf8ElseWindows1252)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
        bool held;        // the code page holds every character of the text
        std::string ansi; // the engine text
    };
    const Case cases[] = {
        {"ascii", "plain text", true, true, "plain text"},
        {"empty", "", true, true, ""},
        {"utf8", "caf\xc3\xa9 10\xe2\x82\xac na\xc3\xafve", true, true, "caf\xe9 10\x80 na\xefve"},
        {"windows1252", "caf\xe9 10\x80 na\xefve", false, false, "caf\xe9 10\x80 na\xefve"},
        {"outsideTheCodePage", "\xce\xa9 = 1?", true, false, "? = 1?"},
        {"replacementCharacterItself", "\xef\xbf\xbd", true, false, "?"},
        {"cutShort", "caf\xc3", false, false, "caf\xc3"},
        {"overlong", "\xc0\xaf", false, false, "\xc0\xaf"},
        {"surrogate", "\xed\xa0\x80", false, false, "\xed\xa0\x80"},
        {"loneContinuation", "a\x80z", false, false, "a\x80z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isUtf8(c.bytes), c.utf8);
        if (c.utf8) {
            EXPECT_EQ(ansiHolds(c.bytes), c.held);
        }
        EXPECT_EQ(ansiFromUserText(c.bytes), c.ansi);
        EXPECT_EQ(utf8FromUserText(c.bytes), c.utf8 ? c.bytes : utf8FromAnsi(c.bytes));
    }
}
