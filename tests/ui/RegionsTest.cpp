// Regions: the even-odd test on boundaries, bounds, scaled drawing, the point limit and the
// text object form.
#include "core/ObjectFile.h"
#include "tokens/RegionsTokens.h"
#include "ui/Regions.h"
#include "UiTestSupport.h"

#include <cmath>
#include <sstream>

namespace vn {
namespace {

Ref<PolyRegion> region(const char* name, std::initializer_list<std::pair<float, float>> corners)
{
    Ref<PolyRegion> result = makeObj<PolyRegion>(Str(name));
    for (auto [x, y] : corners)
        result->addPoint(makeObj<PointConst>(x, y));
    return result;
}

TEST(RegionsTest, EvenOddTestOnTheSquareAndItsBoundary)
{
    Ref<PolyRegion> square = region("sq", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {5, 5, true},    {15, 5, false}, {-1, 5, false}, {5, -1, false}, {5, 11, false},
        {10, 5, true},   // right edge
        {5, 10, true},   // top edge (larger y)
        {0, 5, false},   // left edge
        {5, 0, false},   // bottom edge
        {10, 10, true},  {0, 0, false},  {9.999f, 0.001f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square->contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(makeObj<PolyRegion>(Str("none"))->contains(0, 0));
}

TEST(RegionsTest, SelfCrossingOutlinesFollowTheEvenOddRule)
{
    // Two overlapping squares in one outline: the overlap is crossed twice, so it is outside.
    Ref<PolyRegion> twice = region("", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    EXPECT_TRUE(twice->contains(2, 2));
    EXPECT_TRUE(twice->contains(12, 12));
    EXPECT_FALSE(twice->contains(7, 7));
}

TEST(RegionsTest, OnlyTheFirstHundredCornersMakeTheOutline)
{
    // 100 corners along a small triangle, then a far corner that would enclose (50, 50).
    Ref<PolyRegion> big = makeObj<PolyRegion>(Str("big"));
    for (int i = 0; i < 98; ++i)
        big->addPoint(makeObj<PointConst>(float(i) / 98.0f, 0.0f));
    big->addPoint(makeObj<PointConst>(1.0f, 0.0f));
    big->addPoint(makeObj<PointConst>(1.0f, 1.0f));
    big->addPoint(makeObj<PointConst>(100.0f, 100.0f));
    EXPECT_EQ(big->points.size(), 101);
    EXPECT_TRUE(big->contains(0.9f, 0.5f));
    EXPECT_FALSE(big->contains(50.0f, 49.0f)) << "the 101st corner is not part of the tested outline";
    EXPECT_EQ(big->getBounds().right, 100.0f) << "bounds still see every corner";
}

TEST(RegionsTest, Bounds)
{
    RegionBounds one = region("p", {{3.5f, -2}})->getBounds();
    EXPECT_EQ(one.left, 3.5f);
    EXPECT_EQ(one.right, 3.5f);
    EXPECT_EQ(one.top, -2.0f);
    EXPECT_EQ(one.bottom, -2.0f);
    RegionBounds many = region("p", {{3, 4}, {-1, 8}, {6, 2}})->getBounds();
    EXPECT_EQ(many.left, -1.0f);
    EXPECT_EQ(many.top, 2.0f);
    EXPECT_EQ(many.right, 6.0f);
    EXPECT_EQ(many.bottom, 8.0f);
    RegionBounds none = makeObj<PolyRegion>()->getBounds();
    EXPECT_EQ(none.left, 1e20f);
    EXPECT_EQ(none.top, 1e20f);
    EXPECT_EQ(none.right, -1e20f);
    EXPECT_EQ(none.bottom, -1e20f);
}

TEST(RegionsTest, ScaledDrawingRoundsHalfUp)
{
    testing::Canvas canvas(16, 8);
    const plat::Pen pen = canvas.dc.pen();
    region("", {{0.25f, 0.25f}, {1.25f, 0.25f}})->draw(Col24(0, 255, 0), 2.0f, canvas.dc);
    const std::vector<plat::Point> expected{{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(canvas.changed(), expected);
    EXPECT_EQ(canvas.at(3, 1), plat::rgbPixel(0, 255, 0));
    EXPECT_EQ(canvas.dc.pen(), pen);

    testing::Canvas empty(8, 8);
    makeObj<PolyRegion>(Str("named"))->draw(Col24(0, 255, 0), 1.0f, empty.dc);
    EXPECT_TRUE(empty.changed().empty()) << "no points, nothing at all";
}

TEST(RegionsTest, DrawingWritesTheNameCentredInTheScaledBounds)
{
    testing::Canvas canvas(120, 60);
    canvas.dc.setTextColor(plat::rgb(255, 255, 0));
    canvas.dc.setBackgroundMode(plat::BackgroundMode::Transparent);
    region("Zone", {{10, 5}, {50, 5}, {50, 25}, {10, 25}})->draw(Col24(255, 0, 0), 2.0f, canvas.dc);
    int32_t left = 1000, right = -1, top = 1000, bottom = -1;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 120; ++x)
            if (canvas.at(x, y) == plat::rgbPixel(255, 255, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the name was written";
    EXPECT_NEAR((left + right) / 2.0, 60.0, 3.0);
    EXPECT_NEAR((top + bottom) / 2.0, 30.0, 4.0);
    EXPECT_EQ(canvas.at(20, 10), plat::rgbPixel(255, 0, 0)) << "outline at twice the size";
    EXPECT_EQ(canvas.at(100, 30), plat::rgbPixel(255, 0, 0));
}

TEST(RegionsTest, FarOffCoordinatesSaturateInsteadOfOverflowing)
{
    struct Case {
        float v;
        int16_t expected;
    };
    const Case cases[] = {{0.5f, 1},      {-0.5f, 0},         {1.49f, 1},          {-1.5f, -1},
                          {32767.4f, 32767}, {40000.0f, 32767}, {-1e30f, -32768},    {1e30f, 32767},
                          {NAN, 0},       {INFINITY, 32767},  {-INFINITY, -32768}};
    for (const Case& c : cases)
        EXPECT_EQ(roundToInt16(c.v), c.expected) << c.v;
    testing::Canvas canvas(16, 16);
    region("far", {{1e30f, 1e30f}, {-1e30f, 5}, {NAN, 3}})->draw(Col24(1, 1, 1), 1e10f, canvas.dc);
    EXPECT_FALSE(region("far", {{1e30f, 1e30f}, {-1e30f, 5}, {3, -1e30f}})->contains(1e29f, 1e29f) &&
                 region("far", {{1e30f, 1e30f}, {-1e30f, 5}, {3, -1e30f}})->contains(-1e29f, -1e29f));
}

TEST(RegionsTest, TextObjectFilesKeepNamesAndCorners)
{
    Ref<ConcreteRegions> regions = makeObj<ConcreteRegions>();
    regions->elts.append(region("left", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    regions->elts.append(region("right", {{20, 0}, {30, 0}, {25, 10}}));
    std::stringstream text;
    saveObj(regions, text);
    Ref<Obj> loaded = loadObj(text);
    auto* back = dynamic_cast<ConcreteRegions*>(loaded.get());
    ASSERT_TRUE(back) << text.str();
    ASSERT_EQ(back->elts.size(), 2);
    Ref<IRegion> first = back->elts.at(1);
    Ref<IRegion> second = back->elts.at(2);
    EXPECT_EQ(first->getName(), Str("left"));
    EXPECT_EQ(second->getName(), Str("right"));
    EXPECT_TRUE(first->contains(5, 5));
    EXPECT_TRUE(second->contains(25, 5));
    EXPECT_FALSE(second->contains(5, 5));
    second->setName("renamed");
    EXPECT_EQ(second->getName(), Str("renamed"));
}

TEST(RegionsTest, CornersThatAreNoPointsAreRefused)
{
    testing::FatalLogCapture log;
    Ref<PolyRegion> poly = region("x", {{1, 1}});
    poly->points.addSupplier(makeObj<ConcreteRegions>().get());
    EXPECT_EQ(poly->points.size(), 1);
    const std::vector<std::string> expected{"Links<>::addSupplier : imcompatible type"};
    EXPECT_EQ(log.lines(), expected);
}

} // namespace
} // namespace vn

namespace vn {
namespace {

TEST(RegionsTokenTest, ARegionsFileGivesTheTokenItsRegions)
{
    Ref<ConcreteRegions> regions = makeObj<ConcreteRegions>();
    regions->elts.append(region("only", {{0, 0}, {4, 0}, {4, 4}}));
    Ref<RegionsTk> token = makeObj<RegionsTk>(Ref<Regions>(regions.get()));
    std::stringstream text;
    saveObj(token, text);
    EXPECT_NE(text.str().find("Regions#1"), std::string::npos) << "the list is written under its value type's name";
    Ref<Regions> read = readRegionsFile(text);
    auto* back = dynamic_cast<ConcreteRegions*>(read.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->elts.size(), 1);
    EXPECT_EQ(back->elts.first()->getName(), Str("only"));
    EXPECT_TRUE(back->elts.first()->contains(3, 1));
    EXPECT_EQ(findType("Regions"), ConcreteRegions::LocalType::instance());
    EXPECT_TRUE(findType("PolyRegion")->isConcrete());
    EXPECT_TRUE(findType("PointConst")->isConcrete());
}

} // namespace
} // namespace vn
