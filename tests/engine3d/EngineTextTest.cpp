#include "engine3d/EngineText.h"
#include "engine3d/OwnedText.h"

#include "platform/sys/RuntimeRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace vn::e3d {
namespace {

TEST(EngineText, FixedFormats)
{
    struct Row {
        float x;
        int16_t decimals;
        const char* text;
    };
    const Row rows[] = {
        {3.14159f, 2, "3.14"}, {0.05f, 3, "0.050"}, {7, 0, "7"}, {-0.001f, 2, "-0.00"},
        {12.5f, 1, "12.5"}, {-1234.5678f, 4, "-1234.5678"}, {0.5f, 0, "1"},
    };
    for (const Row& row : rows) {
        char out[40];
        formatFixed(row.x, row.decimals, out);
        EXPECT_STREQ(out, row.text) << row.x;
    }
}

TEST(EngineText, TrailingNumbersAndPathParts)
{
    struct Row {
        const char* text;
        long number;
        const char* rest;
    };
    const Row rows[] = {{"Box12", 12, "Box"}, {"Box", -1, "Box"}, {"42", 42, ""}, {"", -1, ""}};
    for (const Row& row : rows) {
        char text[32];
        std::strcpy(text, row.text);
        EXPECT_EQ(stripTrailingNumber(text), row.number) << row.text;
        EXPECT_STREQ(text, row.rest);
    }

    char out[256];
    char* slash = pathDirectory("c:\\a\\b.txt", out);
    EXPECT_STREQ(out, "c:\\a\\");
    EXPECT_EQ(*slash, '\\');
    pathFileName("c:\\a\\b.txt", out);
    EXPECT_STREQ(out, "b.txt");
    EXPECT_EQ(pathDirectory("b.txt", out), out);
    EXPECT_STREQ(out, "");
    pathFileName("b.txt", out);
    EXPECT_STREQ(out, "b.txt");
    // Host paths use slashes; a mixed path cuts at whichever separator comes last.
    pathFileName("/home/u/scenes/ball.uni", out);
    EXPECT_STREQ(out, "ball.uni");
    slash = pathDirectory("/home/u/scenes/ball.uni", out);
    EXPECT_STREQ(out, "/home/u/scenes/");
    EXPECT_EQ(*slash, '/');
    pathFileName("c:\\a/b\\c.uni", out);
    EXPECT_STREQ(out, "c.uni");
    EXPECT_EQ(pathDirectory("", out), nullptr);

    char name[16] = "a.b.c";
    stripExtension(name);
    EXPECT_STREQ(name, "a.b");

    char text[80] = "world";
    EXPECT_EQ(prependText("hello ", text), 12);
    EXPECT_STREQ(text, "hello world");
    char upper[8] = "aBc1";
    toUpperInPlace(upper);
    EXPECT_STREQ(upper, "ABC1");
    EXPECT_FALSE(containsChar('x', ""));
    EXPECT_TRUE(containsChar('\\', "a\\b"));
}

TEST(OwnedText, KeepsItsOwnCopyOrNone)
{
    OwnedText none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.c_str(), nullptr);

    char source[8] = "first";
    OwnedText text(source);
    source[0] = 'F';
    EXPECT_STREQ(text.c_str(), "first");
    EXPECT_TRUE(text.assign("second"));
    EXPECT_STREQ(text.c_str(), "second");
    EXPECT_TRUE(text.assign(""));
    ASSERT_TRUE(text);   // an empty text is a text, not none
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_TRUE(text.assign(nullptr));
    EXPECT_FALSE(text);

    OwnedText kept("kept");
    OwnedText moved(std::move(kept));
    EXPECT_STREQ(moved.c_str(), "kept");
}

TEST(EngineText, AnglesWrapAndSnap)
{
    EXPECT_NEAR(wrapAngle(-0.1f), 6.1832f, 1e-4);
    EXPECT_NEAR(wrapAngle(6.2831855f), 0.0f, 1e-5);
    EXPECT_NEAR(wrapAngle(7.0f), 7.0f - 6.2831855f, 1e-5);
    float angle = -1;
    wrapAngleInPlace(&angle);
    EXPECT_NEAR(angle, 6.2831855f - 1, 1e-5);

    const std::pair<float, float> snaps[] = {{44.97f, 45}, {44.9f, 44.9f}, {90.02f, 90}, {-45.03f, -45}, {30, 30}};
    for (auto [in, out] : snaps)
        EXPECT_FLOAT_EQ(snapNear45(in), out) << in;

    EXPECT_NEAR(log2OrFloor(8), 3, 1e-5);
    EXPECT_EQ(log2OrFloor(0), -1e20f);
    EXPECT_EQ(clampedAsin(2), std::asin(1.0));
    EXPECT_EQ(roundUpToMultiple(13, 4), 16);
}

TEST(EngineText, ShortPairs)
{
    char text[32];
    const int16_t pair[2] = {-3, 7};
    formatShortPair(text, pair);
    EXPECT_STREQ(text, "-3,7");
    int16_t parsed[2] = {9, 9};
    parseShortPair(parsed, "12");
    EXPECT_EQ(parsed[0], 12);
    EXPECT_EQ(parsed[1], 0);
    parseShortPair(parsed, "5,-8");
    EXPECT_EQ(parsed[1], -8);
}

TEST(EngineText, RandomNumbersComeFromTheEngineGenerator)
{
    plat::runtimeSrand(1);
    EXPECT_FLOAT_EQ(randomSigned(), (41 - 16383.5f) * (0.5f / 16383.5f));
    EXPECT_FLOAT_EQ(randomUnit(), 18467 * 3.0518509e-5f);
    for (int i = 0; i < 1000; ++i) {
        float s = randomSigned(), u = randomUnit();
        EXPECT_TRUE(s >= -0.5f && s <= 0.5f && u >= 0 && u <= 1);
    }
}

TEST(MeasureText, LengthsAnglesAndScalesBothWays)
{
    struct LengthRow {
        float mm;
        short decimals;
        bool cm;
        const char* text;
    };
    const LengthRow lengths[] = {
        {1500, 2, false, "1.50 m"}, {999, 1, false, "999.0 mm"}, {2.5e9f, 0, false, "2500 km"},
        {1.5e10f, 3, false, "15000 km"}, {25, 0, true, "2.50 cm"},
    };
    for (const LengthRow& row : lengths) {
        char out[64];
        formatLength(row.mm, out, row.decimals, row.cm);
        EXPECT_STREQ(out, row.text) << row.mm;
    }

    const std::pair<float, const char*> scales[] = {{0.5f, "1:2.0000"}, {250, "250.0000:1"}, {500000, "500000:1"},
                                                    {2, "2.0000:1"}, {50000, "50000.00:1"}};
    for (auto [ratio, text] : scales) {
        char out[64];
        formatScale(ratio, out);
        EXPECT_STREQ(out, text) << ratio;
    }
    float ratio = 7;
    parseScale("1:0", &ratio);
    EXPECT_EQ(ratio, 7);
    parseScale("1:-4", &ratio);
    EXPECT_EQ(ratio, 0.25f);
    parseScale("3", &ratio);
    EXPECT_EQ(ratio, 3);

    char out[64];
    formatAngle(3.14159265f / 4, out, 1);
    EXPECT_STREQ(out, "45.0 \xB0");
    float radians = 0;
    EXPECT_TRUE(parseAngle("90", &radians));
    EXPECT_NEAR(radians, 3.14159265f / 2, 1e-6);
}

} // namespace
} // namespace vn::e3d
