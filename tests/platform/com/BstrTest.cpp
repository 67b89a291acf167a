#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Bstr, LengthPrefixAndTerminator)
{
    BSTR text = bstrFromText(u"abc");
    EXPECT_EQ(bstrLength(text), 3u);
    EXPECT_EQ(bstrByteLength(text), 6u);
    EXPECT_EQ(text[3], 0);
    bstrFree(text);
}

TEST(Bstr, EmbeddedZerosKeepTheirLength)
{
    const char16_t characters[] = { u'a', 0, u'b' };
    Bstr text = Bstr::adopt(bstrAllocate(characters, 3));
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(text.view(), std::u16string_view(characters, 3));
}

TEST(Bstr, NullIsEmpty)
{
    EXPECT_EQ(bstrLength(nullptr), 0u);
    EXPECT_TRUE(bstrView(nullptr).empty());
    Bstr empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty, Bstr(u""));
    bstrFree(nullptr);
}

TEST(Bstr, Utf8RoundTrip)
{
    const std::string texts[] = { "", "plain", "caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80" };
    for (const std::string& text : texts) {
        Bstr converted = Bstr::fromUtf8(text);
        EXPECT_EQ(converted.utf8(), text);
    }
    EXPECT_EQ(Bstr::fromUtf8("\xF0\x9F\x98\x80").length(), 2u); // a surrogate pair
    EXPECT_EQ(utf8ToUtf16("a\xFF" "b"), u"a\uFFFD" u"b");
}

TEST(Bstr, CopiesAreIndependent)
{
    Bstr first(u"one");
    Bstr second = first;
    EXPECT_NE(first.get(), second.get());
    second = Bstr(u"two");
    EXPECT_EQ(first.view(), u"one");
}

TEST(Bstr, NamesCompareIgnoringCase)
{
    EXPECT_TRUE(equalsIgnoringCase(u"InjectText", u"injecttext"));
    EXPECT_FALSE(equalsIgnoringCase(u"Inject", u"InjectText"));
    EXPECT_FALSE(equalsIgnoringCase(u"a[", u"A{"));
}

TEST(Bstr, EightBitTextsAtTheBoundary)
{
    Bstr text = Bstr::fromAnsi("\x80 caf\xE9");
    EXPECT_EQ(text.view(), u"\u20AC caf\u00E9");
    EXPECT_EQ(text.ansi(), "\x80 caf\xE9");
    EXPECT_EQ(Bstr(u"\u4E2D").ansi(), "?");
}
