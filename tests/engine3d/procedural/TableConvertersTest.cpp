#include "engine3d/procedural/TableConverters.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace vn::e3d {
namespace {

TEST(TableConverters, SquareRootsOfNothingAreZeroAndTheirInversesHuge)
{
    SqrtConverter root;
    InvSqrtConverter inverse;
    for (float x : {0.0f, -1.0f, -1e30f}) {
        EXPECT_EQ(root.convert(x), 0);
        EXPECT_EQ(inverse.convert(x), 1e20f);
    }
    EXPECT_FLOAT_EQ(root.convert(4), 2);
    EXPECT_FLOAT_EQ(inverse.convert(4), 0.5f);
}

TEST(TableConverters, TheBucketWidthsEndWithZeroAndTheBucketOfOneIsAHundredAndTwentyEight)
{
    const float* widths = bucketWidthTable();
    EXPECT_EQ(widths[65535], 0);
    EXPECT_EQ(widths[0x3F80], 128);
}

TEST(TableConverters, TheLibrarysInverseSquareRootInterpolatesItsTable)
{
    const InvSqrtConverter& converter = invSqrtConverter();
    ASSERT_NE(converter.table(), nullptr);
    // Entries are taken at the middle of their buckets, and the interpolation runs from the
    // bucket's lower end: within half a bucket (2^-8 relative) of the true value.
    EXPECT_EQ(converter.table()[0x3F80], 1 / std::sqrt(std::bit_cast<float>(0x3F808000u)));
    for (float x : {0.01f, 0.5f, 1.0f, 2.0f, 3.7f, 100.0f, 12345.0f})
        EXPECT_NEAR(converter.lookup(x), 1 / std::sqrt(x), 3e-3f / std::sqrt(x)) << x;
}

} // namespace
} // namespace vn::e3d
