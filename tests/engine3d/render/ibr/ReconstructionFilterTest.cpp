#include "engine3d/render/ibr/ReconstructionFilter.h"

#include <gtest/gtest.h>

namespace vn::e3d {
namespace {

TEST(RaisedCosineFilter, FallsFromOneAtTheCentreToZeroAtItsRadius)
{
    RaisedCosineFilter filter(2);
    EXPECT_FLOAT_EQ(filter.value(0), 1);
    EXPECT_NEAR(filter.value(1), 0.5f, 1e-6f);
    EXPECT_NEAR(filter.value(-1), 0.5f, 1e-6f);
    EXPECT_EQ(filter.value(2), 0);
    EXPECT_EQ(filter.value(-2.5f), 0);
    EXPECT_EQ(filter.radius(), 2);
    EXPECT_FLOAT_EQ(filter.angularScale(), 3.14159274f / 2);
}

} // namespace
} // namespace vn::e3d
