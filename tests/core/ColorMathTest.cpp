#include "core/ColorMath.h"
#include "core/ColorTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vn;

TEST(ColorMathTest, Col24StoresBlueGreenRed)
{
    const Col24 color(1, 2, 3);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&color);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 1);
}

TEST(ColorMathTest, ByteToUnitAndBackRoundTrips)
{
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(unitToByte(byteToUnit[k]), k) << k;
        EXPECT_FLOAT_EQ(byteToUnit[k], static_cast<float>(k / 255.0)) << k;
    }
    EXPECT_EQ(&byteToUnitTable, &byteToUnit);
}

TEST(ColorMathTest, UnitToByteSingles)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float value; int expected; } cases[] = {
        {0.75f, 192}, {1.0f, 255}, {2.0f, 255}, {0.5f, 128}, {0.001f, 0}, {-0.1f, 0}, {0.0f, 0},
        {-0.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {inf, 0}, {-inf, 0},
        {std::numeric_limits<float>::max(), 255}, {0.25f, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(unitToByte(c.value), c.expected) << c.value;
}

TEST(ColorMathTest, SharedConverterMatchesTheTable)
{
    const ColorComponentConverter& shared = ColorComponentConverter::shared();
    for (uint32_t i = 0; i < 65536; ++i)
        ASSERT_EQ(shared.table()[i], unitToByteTable[i]) << i;
    const ColorComponentConverter doubled(2.0, 1.0);
    EXPECT_EQ(doubled.toByte(0.25f), 128);
    const ColorComponentConverter squared(1.0, 2.0);
    EXPECT_EQ(squared.toByte(0.5f), 64);   // 255 x 0.25 of the bucket middle, rounded
}

TEST(ColorMathTest, SetFromUnitRGB)
{
    const struct { float r, g, b; Col24 expected; } cases[] = {
        {0.0f, 0.5f, 1.0f, {0, 128, 255}}, {-1.0f, 2.0f, 0.75f, {0, 255, 191}},
        {std::numeric_limits<float>::quiet_NaN(), 0.002f, 0.998f, {0, 1, 254}}};
    for (const auto& c : cases) {
        Col24 color(9, 9, 9);
        const float rgb[3] = {c.r, c.g, c.b};
        color.setFromUnitRGB(rgb);
        EXPECT_EQ(color, c.expected);
    }
}

TEST(ColorMathTest, MixCol24)
{
    const struct { Col24 a, b; float w; Col24 expected; } cases[] = {
        {{255, 0, 0}, {0, 0, 255}, 0.5f, {128, 0, 128}},
        {{255, 255, 255}, {0, 0, 0}, 0.25f, {64, 64, 64}},
        {{10, 20, 30}, {200, 100, 50}, 0.3f, {143, 76, 44}},
        {{10, 20, 30}, {200, 100, 50}, 1.0f, {10, 20, 30}},
        {{10, 20, 30}, {200, 100, 50}, 0.0f, {200, 100, 50}}};
    for (const auto& c : cases) {
        Col24 out;
        mixCol24(&out, c.a, c.b, c.w);
        EXPECT_EQ(out, c.expected);
        Col24 aliased = c.a;
        mixCol24(&aliased, aliased, c.b, c.w);
        EXPECT_EQ(aliased, c.expected);
    }
}

TEST(ColorMathTest, YiqMatrices)
{
    const float expectedYiq[3][3] = {{0.3f, 0.59f, 0.11f}, {0.5f, -0.23f, -0.27f}, {0.2f, -0.5f, 0.3f}};
    const float expectedRgb[3][3] = {
        {1.0f, 1.137255f, 0.656863f}, {1.0f, -0.333333f, -0.666667f}, {1.0f, -1.313725f, 1.784314f}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rgbToYiq[r][3], 0.0f);
        EXPECT_EQ(yiqToRgb[r][3], 0.0f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(rgbToYiq[r][c], expectedYiq[r][c]);
            EXPECT_NEAR(yiqToRgb[r][c], expectedRgb[r][c], 1e-5) << r << "," << c;
        }
    }
    const float rgb[3] = {0.2f, 0.6f, 0.9f};
    float yiq[3];
    float back[3];
    applyColorMatrix(rgbToYiq, rgb, yiq);
    EXPECT_NEAR(yiq[0], 0.3f * 0.2f + 0.59f * 0.6f + 0.11f * 0.9f, 1e-6);
    applyColorMatrix(yiqToRgb, yiq, back);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], rgb[i], 1e-5);
}

TEST(ColorMathTest, SharedColors)
{
    EXPECT_EQ(editBackColor[0], 1.0f);
    EXPECT_EQ(editBackColor[1], 0.99f);
    EXPECT_EQ(editBackColor[2], 0.94f);
    EXPECT_EQ(blackColor[0] + blackColor[1] + blackColor[2], 0.0f);
}
