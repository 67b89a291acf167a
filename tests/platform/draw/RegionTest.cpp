#include "platform/draw/Region.h"

#include <gtest/gtest.h>

#include <random>

namespace plat {
namespace {

// Every pixel of a small field, in or out, as a reference for the band algebra.
struct PixelSet {
    static constexpr int size = 24;
    bool in[size][size] = {};

    static PixelSet of(const Region& region)
    {
        PixelSet set;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                set.in[y][x] = region.contains({x, y});
        return set;
    }
    bool operator==(const PixelSet& other) const
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (in[y][x] != other.in[y][x])
                    return false;
        return true;
    }
};

// The canonical form: rectangles sorted by band, disjoint, not touching inside a band.
void expectCanonical(const Region& region)
{
    const auto& rects = region.rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].isEmpty());
        if (i == 0)
            continue;
        const Rect& a = rects[i - 1];
        const Rect& b = rects[i];
        if (a.top == b.top) {
            EXPECT_EQ(a.bottom, b.bottom);
            EXPECT_LT(a.right, b.left) << "spans of one band touch or overlap";
        } else {
            EXPECT_GE(b.top, a.bottom) << "bands overlap";
        }
    }
}

struct AlgebraCase {
    const char* name;
    Rect a;
    Rect b;
    RegionOp op;
    std::vector<Rect> expected;
};

TEST(RegionTest, TwoRectangleAlgebraTable)
{
    const std::vector<AlgebraCase> cases = {
        {"disjoint union", {0, 0, 2, 2}, {4, 0, 6, 2}, RegionOp::Unite, {{0, 0, 2, 2}, {4, 0, 6, 2}}},
        {"touching union merges", {0, 0, 2, 2}, {2, 0, 5, 2}, RegionOp::Unite, {{0, 0, 5, 2}}},
        {"stacked union merges", {0, 0, 3, 2}, {0, 2, 3, 4}, RegionOp::Unite, {{0, 0, 3, 4}}},
        {"overlap union", {0, 0, 4, 4}, {2, 2, 6, 6}, RegionOp::Unite, {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
        {"overlap intersect", {0, 0, 4, 4}, {2, 2, 6, 6}, RegionOp::Intersect, {{2, 2, 4, 4}}},
        {"disjoint intersect", {0, 0, 2, 2}, {3, 3, 5, 5}, RegionOp::Intersect, {}},
        {"hole subtract", {0, 0, 6, 6}, {2, 2, 4, 4}, RegionOp::Subtract,
         {{0, 0, 6, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {0, 4, 6, 6}}},
        {"subtract all", {1, 1, 3, 3}, {0, 0, 5, 5}, RegionOp::Subtract, {}},
        {"overlap xor", {0, 0, 4, 2}, {2, 0, 6, 2}, RegionOp::Xor, {{0, 0, 2, 2}, {4, 0, 6, 2}}},
        {"copy", {0, 0, 4, 2}, {2, 0, 6, 2}, RegionOp::Copy, {{0, 0, 4, 2}}},
        {"empty operand", {0, 0, 3, 3}, {5, 5, 5, 9}, RegionOp::Unite, {{0, 0, 3, 3}}},
    };
    for (const AlgebraCase& c : cases) {
        Region result = Region::combine(Region(c.a), Region(c.b), c.op);
        EXPECT_EQ(result.rects(), c.expected) << c.name;
    }
}

TEST(RegionTest, RandomCombinationsMatchPixelSets)
{
    std::mt19937 random(7);
    auto randomRegion = [&] {
        Region region;
        int count = int(random() % 5);
        for (int i = 0; i < count; ++i) {
            int l = int(random() % 20), t = int(random() % 20);
            region.unite(Rect{l, t, l + 1 + int(random() % 6), t + 1 + int(random() % 6)});
        }
        return region;
    };
    const RegionOp ops[] = {RegionOp::Unite, RegionOp::Intersect, RegionOp::Subtract, RegionOp::Xor};
    for (int round = 0; round < 200; ++round) {
        Region a = randomRegion(), b = randomRegion();
        PixelSet pa = PixelSet::of(a), pb = PixelSet::of(b);
        for (RegionOp op : ops) {
            Region r = Region::combine(a, b, op);
            expectCanonical(r);
            PixelSet expected;
            for (int y = 0; y < PixelSet::size; ++y)
                for (int x = 0; x < PixelSet::size; ++x) {
                    bool ia = pa.in[y][x], ib = pb.in[y][x];
                    expected.in[y][x] = op == RegionOp::Unite       ? ia || ib
                                        : op == RegionOp::Intersect ? ia && ib
                                        : op == RegionOp::Subtract  ? ia && !ib
                                                                    : ia != ib;
                }
            ASSERT_TRUE(PixelSet::of(r) == expected) << "round " << round << " op " << int(op);
        }
    }
}

TEST(RegionTest, EqualPixelsMeanEqualRegions)
{
    // The same L shape built two ways.
    Region a(Rect{0, 0, 4, 2});
    a.unite(Rect{0, 2, 2, 4});
    Region b(Rect{0, 0, 2, 4});
    b.unite(Rect{2, 0, 4, 2});
    EXPECT_EQ(a, b);
    b.unite(Rect{3, 3, 4, 4});
    EXPECT_NE(a, b);
}

TEST(RegionTest, FromRectsUnitesOverlappingRectangles)
{
    Region built = Region::fromRects({{0, 0, 4, 4}, {2, 2, 6, 6}, {1, 1, 3, 3}, {9, 9, 9, 12}, {10, 0, 12, 1}});
    Region expected(Rect{0, 0, 4, 4});
    expected.unite(Rect{2, 2, 6, 6});
    expected.unite(Rect{10, 0, 12, 1});
    EXPECT_EQ(built, expected);
    expectCanonical(built);
}

TEST(RegionTest, QueriesAndOffset)
{
    Region r(Rect{0, 0, 6, 6});
    r.subtract(Rect{2, 2, 4, 4});
    EXPECT_EQ(r.bounds(), (Rect{0, 0, 6, 6}));
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_TRUE(r.contains({5, 5}));
    EXPECT_FALSE(r.contains({6, 5}));
    EXPECT_FALSE(r.contains({2, 2}));
    EXPECT_FALSE(r.intersects(Rect{2, 2, 4, 4}));
    EXPECT_TRUE(r.intersects(Rect{3, 3, 5, 5}));
    EXPECT_FALSE(r.intersects(Rect{1, 1, 1, 5}));
    EXPECT_TRUE(r.containsRect(Rect{0, 0, 6, 2}));
    EXPECT_FALSE(r.containsRect(Rect{0, 0, 6, 3}));

    r.offset(10, -1);
    EXPECT_EQ(r.bounds(), (Rect{10, -1, 16, 5}));
    EXPECT_TRUE(r.contains({10, -1}));
    EXPECT_FALSE(r.contains({12, 1}));
}

TEST(RegionTest, EmptyAndDegenerateInput)
{
    Region empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.bounds().isEmpty());
    EXPECT_TRUE(Region(Rect{5, 5, 2, 9}).isEmpty());
    EXPECT_TRUE(Region(Rect{5, 5, 5, 9}).isEmpty());
    EXPECT_EQ(Region::combine(empty, empty, RegionOp::Xor), empty);
    Region far(Rect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2});
    EXPECT_TRUE(far.contains({0, 0}));
    EXPECT_EQ(Region::combine(far, Region(Rect{0, 0, 1, 1}), RegionOp::Intersect), Region(Rect{0, 0, 1, 1}));
}

} // namespace
} // namespace plat
