// The allocator's heaps under an address-space limit: as many as an eighth of the limit holds,
// never none (the main heap) and never more than the allocator makes by itself.
#include "platform/sys/AddressSpace.h"
#include "platform/sys/SystemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr uint64_t kMegabyte = uint64_t(1) << 20;

TEST(AddressSpace, HeapsTakeAnEighthOfTheLimit)
{
    const int most = int(8 * plat::processorCount());
    EXPECT_EQ(plat::allocatorHeapsWithin(0), 1);
    EXPECT_EQ(plat::allocatorHeapsWithin(400 * kMegabyte), 1) << "ulimit -v 409600: the main heap alone";
    EXPECT_EQ(plat::allocatorHeapsWithin(1024 * kMegabyte), std::min(2, most));
    EXPECT_EQ(plat::allocatorHeapsWithin(4096 * kMegabyte), std::min(8, most));
    EXPECT_EQ(plat::allocatorHeapsWithin(uint64_t(1) << 50), most);
}

} // namespace
