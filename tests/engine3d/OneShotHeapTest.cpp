#include "engine3d/AlignedMemory.h"
#include "engine3d/OneShotHeap.h"

#include "core/System.h"

#include <gtest/gtest.h>

namespace vn::e3d {
namespace {

TEST(OneShotHeap, PoolNumbersAreClampedToTheArray)
{
    int count = oneShotPoolCount();
    EXPECT_EQ(count, oneShotPoolCountFor(System::instance()->processorCount()));
    EXPECT_EQ(&oneShotPool(-1), &oneShotPool(0));
    EXPECT_EQ(&oneShotPool(count), &oneShotPool(count - 1));
    EXPECT_EQ(&oneShotPool(1000), &oneShotPool(count - 1));
    EXPECT_EQ(oneShotPoolCountFor(1), 2);
    EXPECT_EQ(oneShotPoolCountFor(64), 65);
    EXPECT_EQ(oneShotPoolCountFor(200), 65);
    EXPECT_EQ(oneShotPoolCountFor(0), 1);
}

TEST(OneShotHeap, AllocationsBumpWithTheirAlignmentAndStartANewChunkWhenFull)
{
    OneShotPool pool;
    OneShotHeap heap(pool, "render tree 1 with a long name");
    EXPECT_STREQ(heap.name(), "render tree 1 with a long ");
    auto* a = static_cast<uint8_t*>(heap.allocate(3, 4));
    auto* b = static_cast<uint8_t*>(heap.allocate(16, 16));
    EXPECT_EQ(b - a, 16);
    auto* c = static_cast<uint8_t*>(heap.allocate(1, 128));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 128, 0u);
    EXPECT_EQ(heap.chunkCount(), 1);
    // What does not fit in the rest starts at the beginning of a fresh chunk.
    auto* big = static_cast<uint8_t*>(heap.allocate(kOneShotChunkBytes - 100, 16));
    EXPECT_EQ(heap.chunkCount(), 2);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % 128, 0u);
    EXPECT_EQ(heap.total(), std::size_t(2 * kOneShotChunkBytes));
    EXPECT_EQ(heap.allocate(kOneShotChunkBytes + 1), nullptr);
}

TEST(OneShotHeap, ChunksOfAReleasedHeapServeTheNextHeapOfThePool)
{
    OneShotPool pool;
    {
        OneShotHeap heap(pool, "jobs");
        heap.grow();
        heap.grow();
        EXPECT_EQ(pool.chunksMade(), 3);
    }
    EXPECT_EQ(pool.freeChunks(), 3);
    {
        OneShotHeap next(pool, "jobs");
        next.grow();
        next.grow();
        EXPECT_EQ(pool.chunksMade(), 3);
        EXPECT_EQ(pool.freeChunks(), 0);
    }
    EXPECT_EQ(pool.freeChunks(), 3);
}

TEST(AlignedMemory, AllocationsHaveTheirAlignment)
{
    void* blocks[3] = {alignedAlloc16(10), alignedAlloc32(10), alignedAlloc128(10)};
    const uintptr_t alignment[3] = {16, 32, 128};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(blocks[i], nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % alignment[i], 0u);
        alignedFree(blocks[i]);
    }
    alignedFree(nullptr);
    AlignedFloats floats(5);
    EXPECT_EQ(floats.size(), 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(floats.data()) % 16, 0u);
    EXPECT_EQ(floats[7], 0.0f);
}

} // namespace
} // namespace vn::e3d
