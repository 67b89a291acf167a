// Rectangle arithmetic at the edges of the 32-bit range: any four edges (stored ones come from
// files) give a width, a height, an offset and an inflated rectangle without overflow, cut to
// the nearest 32-bit value; ordinary rectangles are unchanged.
#include "platform/draw/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace plat {
namespace {

constexpr int32_t low = INT32_MIN;
constexpr int32_t high = INT32_MAX;

TEST(RectArithmetic, WidthAndHeightSaturate)
{
    struct Case {
        Rect rect;
        int32_t width, height;
    };
    const Case cases[] = {
        {{10, 20, 110, 70}, 100, 50},
        {{110, 70, 10, 20}, -100, -50},
        {{low, low, high, high}, high, high},
        {{high, high, low, low}, low, low},
        {{-5, 0, high, high - 1}, high, high - 1},
        {{0, -1, high, high}, high, high},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.rect.width(), each.width) << each.rect.left << " " << each.rect.right;
        EXPECT_EQ(each.rect.height(), each.height) << each.rect.top << " " << each.rect.bottom;
    }
}

TEST(RectArithmetic, OffsetAndInflateSaturate)
{
    EXPECT_EQ((Rect {1, 2, 3, 4}.offset(10, -10)), (Rect {11, -8, 13, -6}));
    EXPECT_EQ((Rect {1, 2, 3, 4}.inflate(1, 2)), (Rect {0, 0, 4, 6}));
    EXPECT_EQ((Rect {high - 1, low + 1, high, low + 2}.offset(5, -5)), (Rect {high, low, high, low}));
    EXPECT_EQ((Rect {low, low, high, high}.inflate(1, 1)), (Rect {low, low, high, high}));
    EXPECT_EQ((Rect {low, low, high, high}.inflate(-1, -1)), (Rect {low + 1, low + 1, high - 1, high - 1}));
}

} // namespace
} // namespace plat
