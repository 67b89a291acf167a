#include "ui/RangeMapping.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

struct MappingCase {
    DRange from;
    DRange to;
    double x;          // forward(x) must give y
    double y;
    double back;       // backward(backFrom) must give back
    double backFrom;
};

TEST(RangeMappingTest, MapsForwardAndBackAsATable)
{
    const MappingCase cases[] = {
        {{0, 10}, {0, 1}, 5, 0.5, 5, 0.5},
        {{1, 3}, {0, 1}, 1, 0, 3, 1},
        {{1, 3}, {0, 1}, 3, 1, 1, 0},
        {{5, 5}, {0, 1}, 123, 0.5, 5, 0.9},       // degenerate source: constant both ways
        {{0, 10}, {3, 3}, 7, 3, 5, 3},            // degenerate target: back to the middle
        {{0, 0.5}, {0, 1}, 0.25, 0.5, 0.5, 1},    // narrow is not degenerate
        {{0, 10}, {1, 0}, 0, 1, 10, 0},           // reversed target
        {{0, 10}, {1, 0}, 10, 0, 0, 1},
        {{0, 10}, {0, 1}, 20, 2, -10, -1},        // no clamping either way
        {{10, 0}, {0, 1}, 10, 0, 0, 1},           // reversed source
    };
    for (const auto& c : cases) {
        RangeMapping mapping;
        mapping.set(c.from, c.to);
        SCOPED_TRACE(testing::Message() << "[" << c.from.min << ", " << c.from.max << "] -> [" << c.to.min << ", "
                                        << c.to.max << "]");
        EXPECT_DOUBLE_EQ(mapping.forward(c.x), c.y);
        EXPECT_DOUBLE_EQ(mapping.backward(c.backFrom), c.back);
    }
}

TEST(RangeMappingTest, CoefficientsOfTheDocumentedCases)
{
    RangeMapping mapping;
    mapping.set({1, 3}, {0, 1});
    EXPECT_DOUBLE_EQ(mapping.ratio, 0.5);
    EXPECT_DOUBLE_EQ(mapping.offset, -0.5);
    EXPECT_DOUBLE_EQ(mapping.backRatio, 2);
    EXPECT_DOUBLE_EQ(mapping.backOffset, 1);

    mapping.set({0, 10}, {1, 0});
    EXPECT_DOUBLE_EQ(mapping.ratio, -0.1);
    EXPECT_DOUBLE_EQ(mapping.offset, 1);

    mapping.set({5, 5}, {0, 1});
    EXPECT_EQ(mapping.ratio, 0);
    EXPECT_EQ(mapping.backRatio, 0);
    EXPECT_DOUBLE_EQ(mapping.offset, 0.5);
    EXPECT_DOUBLE_EQ(mapping.backOffset, 5);
}

} // namespace
} // namespace vn
