#include "core/Flags.h"
#include "core/Polygon.h"

#include <gtest/gtest.h>

using namespace vn;

TEST(PolygonTest, EvenOddContainment)
{
    Polygon square;
    square.count = 4;
    square.points[0] = {0, 0};
    square.points[1] = {10, 0};
    square.points[2] = {10, 10};
    square.points[3] = {0, 10};
    const struct { float x, y; bool expected; } cases[] = {
        {5, 5, true}, {15, 5, false}, {5, 10, true}, {5, 0, false}, {-1, 5, false}, {10, 5, true}, {0, 5, false}, {0.5f, 5, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Polygon::contains(square, {c.x, c.y}), c.expected) << c.x << "," << c.y;
    EXPECT_FALSE(Polygon::contains(Polygon{}, {0, 0}));
}

TEST(PolygonTest, SelfCrossingShapeUsesEvenOdd)
{
    // A pentagram: its centre is crossed twice, so it lies outside.
    Polygon star;
    star.count = 5;
    const FloatPoint points[5] = {{0, 10}, {6, -8}, {-9.5f, 3}, {9.5f, 3}, {-6, -8}};
    for (int i = 0; i < 5; ++i)
        star.points[i] = points[i];
    EXPECT_FALSE(Polygon::contains(star, {0, 0}));
    EXPECT_TRUE(Polygon::contains(star, {0, 7}));
}

TEST(PolygonTest, OversizedCountIsBounded)
{
    Polygon polygon;
    polygon.count = 30000;
    EXPECT_FALSE(Polygon::contains(polygon, {1, 1}));
}

TEST(FlagsTest, SetClearAndTestAndSet)
{
    bool flag = false;
    EXPECT_EQ(setFlag(&flag), &flag);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(testAndSetFlag(&flag));
    clearFlag(&flag);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(testAndSetFlag(&flag));
    EXPECT_TRUE(flag);
}
