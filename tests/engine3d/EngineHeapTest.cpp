#include "engine3d/EngineHeap.h"

#include "Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vn::e3d {
namespace {

using testing::FatalLogCapture;

TEST(EngineHeap, SizesRoundToTheirClassAndLargeRequestsGetTheirOwnBlock)
{
    HeapAllocator heap(false);
    // 1 to 4 bytes share the 4-byte class: the same block.
    void* a = heap.allocate(1);
    void* b = heap.allocate(4);
    EXPECT_EQ(HeapAllocator::blockOf(a), HeapAllocator::blockOf(b));
    EXPECT_EQ(heap.partialBlocks(0), 1);
    void* last = heap.allocate(240);
    EXPECT_EQ(heap.partialBlocks(59), 1);
    void* large = heap.allocate(241);
    EXPECT_EQ(HeapAllocator::blockOf(large), nullptr);
    EXPECT_EQ(heap.stats().largeBlocks, 1);
    for (void* p : {a, b, last, large})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    heapFree(large);
    EXPECT_EQ(heap.stats().largeBlocks, 0);
    heapFree(a);
    heapFree(b);
    heapFree(last);
}

TEST(EngineHeap, ClassCapacitiesAreThoseOfA1024ByteBlock)
{
    const std::pair<int, int> rows[] = {{0, 124}, {1, 82}, {2, 62}, {3, 49}, {48, 4}, {59, 4}};
    for (auto [sizeClass, slots] : rows)
        EXPECT_EQ(HeapAllocator::slotsPerBlock(sizeClass), slots) << sizeClass;
}

TEST(EngineHeap, The125thSmallAllocationOpensASecondBlockAndAFreeMovesTheFirstBack)
{
    HeapAllocator heap(false);
    std::vector<void*> slots;
    for (int i = 0; i < 124; ++i)
        slots.push_back(heap.allocate(4));
    EXPECT_EQ(heap.fullBlocks(0), 1);
    EXPECT_EQ(heap.partialBlocks(0), 0);
    slots.push_back(heap.allocate(4));
    EXPECT_EQ(heap.fullBlocks(0), 1);
    EXPECT_EQ(heap.partialBlocks(0), 1);
    const void* firstBlock = HeapAllocator::blockOf(slots[0]);
    EXPECT_NE(HeapAllocator::blockOf(slots[124]), firstBlock);

    heapFree(slots[37]);
    EXPECT_EQ(heap.fullBlocks(0), 0);
    EXPECT_EQ(heap.partialBlocks(0), 2);
    EXPECT_EQ(heap.partialBlockAt(0, 0), firstBlock);
    // The freed slot is served again, from the front block.
    void* again = heap.allocate(3);
    EXPECT_EQ(again, slots[37]);
    slots[37] = again;
    for (void* p : slots)
        heapFree(p);
}

TEST(EngineHeap, EmptyBlocksGoBackToTheirPageAndEmptyPagesToTheSystem)
{
    int before = GlobalAllocator::liveBlocks();
    {
        HeapAllocator heap(false);
        std::vector<void*> blocksWorth;
        // One slot in each of 51 blocks of the 240-byte class (4 slots a block): the 51st block
        // opens a second page.
        for (int i = 0; i < 51 * 4; ++i)
            blocksWorth.push_back(heap.allocate(240));
        EXPECT_EQ(heap.fullBlocks(59), 51);
        EXPECT_EQ(heap.stats().fullPages, 1);
        EXPECT_EQ(heap.stats().partialPages, 1);
        int withPages = GlobalAllocator::liveBlocks();
        EXPECT_EQ(withPages, before + 3);   // the heap record and two pages

        // Freeing every slot of the last block gives that block back, and its page (alone on
        // it) to the system.
        for (int i = 50 * 4; i < 51 * 4; ++i)
            heapFree(blocksWorth[i]);
        EXPECT_EQ(heap.fullBlocks(59), 50);
        EXPECT_EQ(heap.stats().partialPages, 0);
        EXPECT_EQ(GlobalAllocator::liveBlocks(), withPages - 1);
        // A block of the full page freed: the page becomes partial again.
        for (int i = 0; i < 4; ++i)
            heapFree(blocksWorth[i]);
        EXPECT_EQ(heap.stats().partialPages, 1);
        EXPECT_EQ(heap.stats().fullPages, 0);
        for (int i = 4; i < 50 * 4; ++i)
            heapFree(blocksWorth[i]);
        EXPECT_EQ(heap.stats().partialPages + heap.stats().fullPages, 0);
        EXPECT_EQ(GlobalAllocator::liveBlocks(), before + 1);
    }
    EXPECT_EQ(GlobalAllocator::liveBlocks(), before);
}

TEST(EngineHeap, DestroyingAHeapGivesBackWhatItStillHolds)
{
    int before = GlobalAllocator::liveBlocks();
    {
        HeapAllocator heap(true);
        for (int i = 0; i < 300; ++i)
            heap.allocate(unsigned(4 + i % 500));
        EXPECT_GT(GlobalAllocator::liveBlocks(), before);
    }
    EXPECT_EQ(GlobalAllocator::liveBlocks(), before);
}

TEST(EngineHeap, ZeroSizeNullAndForeignAddressesAreRefusedWithTheirMessages)
{
    FatalLogCapture log;
    HeapAllocator heap(false);
    EXPECT_EQ(heap.allocate(0), nullptr);
    heapFree(nullptr);
    int stray = 0;
    GlobalAllocator::memFree(&stray);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"HeapAllocator::allocate : invalid size",
                                                     "HeapMan/MemFree : invalid block handle"}));
}

TEST(EngineHeap, AFailedSystemAllocationGivesNullAndKeepsTheHeapConsistent)
{
    FatalLogCapture log;
    HeapAllocator heap(false);
    void* first = heap.allocate(8);   // heap record and first page
    GlobalAllocator::failAfterForTest(0);
    EXPECT_EQ(heap.allocate(1000), nullptr);
    GlobalAllocator::failAfterForTest(-1);
    EXPECT_EQ(heap.stats().largeBlocks, 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"GlobalAllocator::memAlloc : GlobAlloc fail "});
    void* second = heap.allocate(1000);
    EXPECT_NE(second, nullptr);
    heapFree(first);
    heapFree(second);
}

TEST(EngineHeap, OnlyTheThreadSafeHeapEntersItsLock)
{
    HeapAllocator plain(false);
    HeapAllocator safe(true);
    heapFree(plain.allocate(16));
    heapFree(safe.allocate(16));
    EXPECT_EQ(plain.stats().lockEntries, 0);
    EXPECT_EQ(safe.stats().lockEntries, 2);
}

TEST(EngineHeap, EightThreadsShareTheThreadSafeHeap)
{
    int before = GlobalAllocator::liveBlocks();
    {
        HeapAllocator heap(true);
        std::vector<std::thread> threads;
        std::atomic<int> corrupted{0};
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&heap, &corrupted, t] {
                std::vector<uint32_t*> held;
                for (int i = 0; i < 4000; ++i) {
                    unsigned size = unsigned(4 + (i * 7 + t) % 300);
                    auto* p = static_cast<uint32_t*>(heap.allocate(size));
                    *p = uint32_t(t * 100000 + i);
                    held.push_back(p);
                    if (i % 3 == 2) {
                        uint32_t* victim = held[held.size() / 2];
                        if (*victim / 100000 != uint32_t(t))
                            ++corrupted;
                        held.erase(held.begin() + long(held.size() / 2));
                        heapFree(victim);
                    }
                }
                for (uint32_t* p : held) {
                    if (*p / 100000 != uint32_t(t))
                        ++corrupted;
                    heapFree(p);
                }
            });
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(corrupted.load(), 0);
        EXPECT_EQ(heap.stats().partialPages + heap.stats().fullPages + heap.stats().largeBlocks, 0);
    }
    EXPECT_EQ(GlobalAllocator::liveBlocks(), before);
}

} // namespace
} // namespace vn::e3d
