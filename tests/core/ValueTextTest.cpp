#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vn;

TEST(ValueTextTest, BoolTexts)
{
    EXPECT_EQ(boolToText(true), "True");
    EXPECT_EQ(boolToText(false), "False");
    const struct { const char* text; bool expected; } cases[] = {
        {"true", true}, {"T", true}, {"tx", true}, {"False", false}, {"", false}, {" true", false}, {"1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(textToBool(c.text), c.expected) << c.text;
}

TEST(ValueTextTest, TextToLongReadsLikeAtolWithWrapping)
{
    const struct { const char* text; int32_t expected; } cases[] = {
        {"  -12abc", -12}, {"+7", 7}, {"abc", 0}, {"", 0}, {"4294967297", 1},
        {"2147483648", -2147483647 - 1}, {"\t\n 42", 42}, {"- 5", 0}, {"+-5", 0}, {"007", 7},
        {"-2147483648", -2147483647 - 1}, {"12.9", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(textToLong(c.text), c.expected) << c.text;
}

TEST(ValueTextTest, HexTextToIntReadsLikeScanfX)
{
    const struct { const char* text; int32_t expected; } cases[] = {
        {"ff", 255}, {"0x1F", 31}, {"  -10", -16}, {"zz", 0}, {"FFFFFFFF", -1}, {"1FFFFFFFF", -1},
        {"0X10", 16}, {"", 0}, {"0xg", 0}, {"aBc", 0xabc}, {"-0x1", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(hexTextToInt(c.text), c.expected) << c.text;
}

TEST(ValueTextTest, TextToRealUsesOwnParser)
{
    const struct { const char* text; double expected; } cases[] = {
        {"1.5d2", 150}, {" -2e-1x", -0.2}, {".5", 0.5}, {"abc", 0}, {"", 0}, {"3.", 3},
        {"1.5D2", 150}, {"2E3", 2000}, {"7e", 7}, {"7e+", 7}, {"0x10", 0}, {"inf", 0}, {"nan", 0},
        {"+.25", 0.25}, {".", 0}, {"-", 0}, {"1,5", 1}, {"0.1", 0.1}, {"123456789012345678901234567890", 1.2345678901234568e29}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(textToReal(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isinf(textToReal("1e999")));
    EXPECT_LT(textToReal("-1e999"), 0);
    EXPECT_EQ(textToReal("1e-999"), 0);
    EXPECT_EQ(textToReal("0e99999999999999999"), 0);
    EXPECT_DOUBLE_EQ(textToReal("0.000000000000000000000000000001e30"), 1.0);
}

TEST(ValueTextTest, AttrTextToDoubleIsAtof)
{
    EXPECT_DOUBLE_EQ(attrTextToDouble("  2.5e1z"), 25);
    EXPECT_DOUBLE_EQ(attrTextToDouble("1.5d2"), 1.5);   // 'd' is no exponent for atof
    EXPECT_DOUBLE_EQ(attrTextToDouble("x"), 0);
}

TEST(ValueTextTest, IntegerTexts)
{
    const struct { int value; const char* decimal; const char* hex; } cases[] = {
        {-5, "-5", "fffffffb"}, {0, "0", "0"}, {255, "255", "ff"}, {-1, "-1", "ffffffff"},
        {2147483647, "2147483647", "7fffffff"}, {-2147483647 - 1, "-2147483648", "80000000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(intToText(c.value), c.decimal);
        EXPECT_EQ(intToHexText(c.value), c.hex);
    }
}

TEST(ValueTextTest, RealTextsFollowPercentGWithThreeExponentDigits)
{
    const struct { double value; const char* expected; } cases[] = {
        {1e20, "1e+020"}, {1e6, "1e+006"}, {1e-6, "1e-006"}, {0.1, "0.1"}, {100000, "100000"},
        {1234567, "1.23457e+006"}, {2.5, "2.5"}, {0, "0"}, {-0.5, "-0.5"}, {0.0001, "0.0001"},
        {0.00001, "1e-005"}, {1e100, "1e+100"}, {1.5e-300, "1.5e-300"}, {123456, "123456"},
        {std::numeric_limits<double>::infinity(), "1.#INF"}, {-std::numeric_limits<double>::infinity(), "-1.#INF"}};
    for (const auto& c : cases)
        EXPECT_EQ(realToText(c.value), c.expected) << c.value;
    EXPECT_EQ(floatToText(0.1f), "0.1");
    EXPECT_EQ(floatToText(3e7f), "3e+007");
}

TEST(ValueTextTest, DoubleAttrTextHasTwelveDigits)
{
    const struct { double value; const char* expected; } cases[] = {
        {1.0, "1"}, {0.1, "0.1"}, {1.0 / 3.0, "0.333333333333"}, {1e20, "1e+020"},
        {123456789012.0, "123456789012"}, {1234567890123.0, "1.23456789012e+012"}, {-2.5e-7, "-2.5e-007"}};
    for (const auto& c : cases) {
        EXPECT_EQ(doubleToAttrText(c.value), c.expected) << c.value;
        EXPECT_NEAR(attrTextToDouble(doubleToAttrText(c.value)), c.value, std::fabs(c.value) * 1e-11);
    }
}

TEST(ValueTextTest, Vect3AndVect4Texts)
{
    const float xyz[3] = {0.5f, -1.0f, 2.0f};
    EXPECT_EQ(vect3ToText(xyz), "0.5,-1,2");
    const struct { const char* text; float x, y, z; } cases[] = {
        {"1,2,3", 1, 2, 3}, {"  1.5 ; -2 x 3e1", 0, 1.5f, -2}, {"1.5 ; -2 x 3e1", 1.5f, -2, 30}, {"a1b2", 0, 1, 2}, {"", 0, 0, 0},
        {"7", 7, 0, 0}, {"+-,4", 0, 4, 0}};
    for (const auto& c : cases) {
        float v[4] = {9, 9, 9, 9};
        textToVect4(c.text, v);
        EXPECT_FLOAT_EQ(v[0], c.x) << c.text;
        EXPECT_FLOAT_EQ(v[1], c.y) << c.text;
        EXPECT_FLOAT_EQ(v[2], c.z) << c.text;
        EXPECT_EQ(v[3], 0.0f) << c.text;
    }
}

TEST(ValueTextTest, Vect3AttrText)
{
    EXPECT_EQ(vect3ToAttrText(Vect3{0.5f, -1, 2}), "0.5,-1,2");
    const struct { const char* text; Vect3 expected; } cases[] = {
        {"1,2,3", {1, 2, 3}}, {"4", {4, 0, 0}}, {"1, 2 ,3,4", {1, 2, 3}}, {"", {0, 0, 0}}, {",,5", {0, 0, 5}}};
    for (const auto& c : cases)
        EXPECT_EQ(attrTextToVect3(c.text), c.expected) << c.text;
}

TEST(ValueTextTest, RangeTexts)
{
    EXPECT_EQ(rangeToText(DRange{0, 1}), "[ 0 ; 1 ]");
    EXPECT_EQ(rangeToText(DRange{-2.5, 1e6}), "[ -2.5 ; 1e+006 ]");
    EXPECT_EQ(rangeToAttrText(DRange{0, 1}), "0,1");
    const struct { const char* text; double min, max; } cases[] = {
        {"[ 5 ; 2 ]", 2, 5}, {"abc 3", 3, 3}, {"", 0, 0}, {"x-1.5e1,,7 9", -15, 7}, {"0,1", 0, 1},
        {"[ 1e+006 ; -3 ]", -3, 1e6}, {"--,4", 0, 4}};
    for (const auto& c : cases) {
        const DRange range = textToRange(c.text);
        EXPECT_DOUBLE_EQ(range.min, c.min) << c.text;
        EXPECT_DOUBLE_EQ(range.max, c.max) << c.text;
    }
}

TEST(ValueTextTest, DimsTexts)
{
    EXPECT_EQ(dimsToText(Dims{640, 480}), "640 x 480");
    EXPECT_EQ(dimsToText(Dims{-3, 0}), "-3 x 0");
    const struct { const char* text; int16_t width, height; } cases[] = {
        {"640 x 480", 640, 480}, {"x 5", 0, 5}, {"12.6", 13, 13}, {"-5 x 20000", 0, 10000},
        {"", 0, 0}, {"2.5x3.49", 3, 3}, {"1e9 x 1", 10000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(textToDims(c.text), (Dims{c.width, c.height})) << c.text;
    EXPECT_EQ(textToDims(dimsToText(Dims{640, 480})), (Dims{640, 480}));
}

TEST(ValueTextTest, DimsAttrText)
{
    EXPECT_EQ(dimsToAttrText(Dims{0, 0}), "0,0");
    EXPECT_EQ(dimsToAttrText(Dims{120, -4}), "120,-4");
    const struct { const char* text; int16_t width, height; } cases[] = {
        {"120,-4", 120, -4}, {"7", 7, 0}, {" 3 , 9", 3, 9}, {"", 0, 0}, {"65537,1", 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(attrTextToDims(c.text), (Dims{c.width, c.height})) << c.text;
}

TEST(ValueTextTest, ColorTexts)
{
    EXPECT_EQ(col24ToText(Col24(12, 0, 100)), "12,0,100");
    EXPECT_EQ(col24ToText(Col24()), "0,0,0");
    const struct { const char* text; Col24 expected; } cases[] = {
        {"255, 128;0", {255, 128, 0}}, {"12-5,--5,1e2", {12, 0, 100}}, {"300,-4,7.5", {255, 0, 8}},
        {"abc", {0, 0, 0}}, {"", {0, 0, 0}}, {"1,2", {1, 2, 0}}, {" 1,2,3", {0, 1, 2}}, {"0.49,0.5,254.5", {0, 1, 255}}};
    for (const auto& c : cases)
        EXPECT_EQ(textToCol24(c.text), c.expected) << c.text;
}

TEST(ValueTextTest, KeyTexts)
{
    const struct { int key, scan; bool extended; const char* expected; } cases[] = {
        {65, 30, false, "A (30)"}, {112, 59, false, "#112 (59)"}, {17, 29, true, "#17 Ext (29)"},
        {65, -1, false, "A"}, {-1, 30, true, "?"}, {48, -1, true, "0 Ext"}, {97, -1, false, "#97"}};
    for (const auto& c : cases)
        EXPECT_EQ(kbdKeyToText(c.key, c.scan, c.extended), c.expected);
}

TEST(ValueTextTest, BoolAttrText)
{
    EXPECT_EQ(boolToAttrText(true), "1");
    EXPECT_EQ(boolToAttrText(false), "0");
    const struct { const char* text; bool expected; } cases[] = {{"1", true}, {"0", false}, {"-3", true}, {"", false}, {"x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(attrTextToBool(c.text), c.expected) << c.text;
}
