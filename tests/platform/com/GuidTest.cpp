#include "platform/com/Guid.h"
#include "platform/com/Dispatch.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Guid, TextIsBracedUpperCase)
{
    EXPECT_EQ(IDispatch::iid.text(), "{00020400-0000-0000-C000-000000000046}");
    Guid guid = makeGuid(0x0123abcd, 0x4567, 0x89ef, 0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10);
    EXPECT_EQ(guid.text(), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    EXPECT_EQ(guid.text16(), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
}

TEST(Guid, ParsesAnyCaseWithOrWithoutBraces)
{
    Guid expected = makeGuid(0x0123abcd, 0x4567, 0x89ef, 0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10);
    EXPECT_EQ(Guid::fromText("{0123ABCD-4567-89EF-FEDC-BA9876543210}"), expected);
    EXPECT_EQ(Guid::fromText("{0123abcd-4567-89ef-fedc-ba9876543210}"), expected);
    EXPECT_EQ(Guid::fromText("0123abcd-4567-89ef-fedc-ba9876543210"), expected);
    EXPECT_EQ(Guid::fromText(u"{0123ABCD-4567-89EF-FEDC-BA9876543210}"), expected);
}

TEST(Guid, RejectsMalformedTexts)
{
    for (const char* text : { "", "{}", "VBScript", "{0123ABCD-4567-89EF-FEDC-BA987654321}", "{0123ABCD-4567-89EF-FEDC-BA98765432100}",
             "{0123ABCD+4567-89EF-FEDC-BA9876543210}", "{0123ABCG-4567-89EF-FEDC-BA9876543210}",
             "(0123ABCD-4567-89EF-FEDC-BA9876543210)", "{0123ABCD-4567-89EF-FEDC-BA9876543210" }) {
        EXPECT_FALSE(Guid::fromText(text).has_value()) << text;
    }
}

TEST(Guid, BytesRoundTripInStoredOrder)
{
    Guid guid = makeGuid(0x04030201, 0x0605, 0x0807, 9, 10, 11, 12, 13, 14, 15, 16);
    auto bytes = guid.bytes();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], i + 1);
    EXPECT_EQ(Guid::fromBytes(bytes.data()), guid);
}

TEST(Guid, CreatedIdsDifferAndAreVersionFour)
{
    Guid first = Guid::create();
    Guid second = Guid::create();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.data3 >> 12, 4);
    EXPECT_EQ(Guid::fromText(first.text()), first);
}
