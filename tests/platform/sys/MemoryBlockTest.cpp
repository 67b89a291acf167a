#include "platform/sys/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace plat;

TEST(MemoryBlock, AllocateLockWriteAndFree)
{
    MemoryHandle block = allocateMemory(16, MemoryFill::zero);
    ASSERT_TRUE(block);
    EXPECT_EQ(memorySize(block), 16u);
    auto* bytes = static_cast<uint8_t*>(lockMemory(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], 0);
    std::memcpy(bytes, "0123456789abcdef", 16);
    EXPECT_EQ(memoryLockCount(block), 1u);
    EXPECT_EQ(lockMemory(block), bytes) << "a second lock gives the same memory";
    EXPECT_EQ(memoryLockCount(block), 2u);
    EXPECT_EQ(memoryHandleFromPointer(bytes), block);
    EXPECT_EQ(memoryHandleFromPointer(bytes + 15), block);
    EXPECT_TRUE(unlockMemory(block));
    EXPECT_TRUE(unlockMemory(block));
    EXPECT_FALSE(unlockMemory(block)) << "not locked any more";
    EXPECT_TRUE(freeMemory(block));
    EXPECT_FALSE(freeMemory(block));
    EXPECT_EQ(memorySize(block), 0u);
    EXPECT_EQ(lockMemory(block), nullptr);
}

TEST(MemoryBlock, GrowKeepsContentsAndZeroFills)
{
    MemoryHandle block = allocateMemory(4);
    {
        MemoryLock lock(block);
        std::memcpy(lock.data(), "abcd", 4);
    }
    EXPECT_EQ(memoryLockCount(block), 0u);
    ASSERT_TRUE(reallocateMemory(block, 1000, MemoryFill::zero));
    EXPECT_EQ(memorySize(block), 1000u);
    {
        MemoryLock lock(block);
        EXPECT_EQ(std::memcmp(lock.data(), "abcd", 4), 0);
        for (int i = 4; i < 1000; ++i)
            ASSERT_EQ(lock.bytes()[i], 0) << i;
    }
    ASSERT_TRUE(reallocateMemory(block, 2));
    EXPECT_EQ(memorySize(block), 2u);
    MemoryLock lock(block);
    EXPECT_EQ(std::memcmp(lock.data(), "ab", 2), 0);
    freeMemory(block);
}

TEST(MemoryBlock, LockedBlockMovesOnlyWhenAllowed)
{
    MemoryHandle block = allocateMemory(8);
    void* pointer = lockMemory(block);
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(reallocateMemory(block, 4)) << "shrinking stays in place";
    EXPECT_TRUE(reallocateMemory(block, 8, MemoryFill::zero)) << "growing within the old size too";
    EXPECT_EQ(lockMemory(block), pointer);
    unlockMemory(block);
    EXPECT_FALSE(reallocateMemory(block, 64)) << "a locked block cannot move";
    EXPECT_EQ(memorySize(block), 8u);
    EXPECT_TRUE(reallocateMemory(block, 64, MemoryFill::zero, MemoryMove::allowed));
    EXPECT_EQ(memorySize(block), 64u);
    EXPECT_EQ(memoryLockCount(block), 1u);
    EXPECT_EQ(memoryHandleFromPointer(lockMemory(block)), block);
    EXPECT_TRUE(freeMemory(block)) << "a locked block may be freed";
}

TEST(MemoryBlock, ZeroSizedBlockHasNoMemoryUntilItGrows)
{
    MemoryHandle block = allocateMemory(0);
    ASSERT_TRUE(block);
    EXPECT_EQ(memorySize(block), 0u);
    EXPECT_EQ(lockMemory(block), nullptr);
    EXPECT_EQ(memoryLockCount(block), 0u);
    ASSERT_TRUE(reallocateMemory(block, 10));
    void* pointer = lockMemory(block);
    EXPECT_NE(pointer, nullptr);
    unlockMemory(block);
    ASSERT_TRUE(reallocateMemory(block, 0));
    EXPECT_EQ(lockMemory(block), nullptr);
    EXPECT_EQ(memoryHandleFromPointer(pointer), MemoryHandle{});
    freeMemory(block);
}

TEST(MemoryBlock, BadInput)
{
    EXPECT_FALSE(allocateMemory(maximumMemoryBlockSize + 1));
    EXPECT_FALSE(allocateMemory(~std::size_t(0)));
    MemoryHandle block = allocateMemory(1);
    EXPECT_FALSE(reallocateMemory(block, ~std::size_t(0)));
    EXPECT_EQ(memorySize(block), 1u);
    for (MemoryHandle invalid : {MemoryHandle{}, MemoryHandle{0xFFFFFFF0}}) {
        EXPECT_EQ(lockMemory(invalid), nullptr);
        EXPECT_FALSE(unlockMemory(invalid));
        EXPECT_EQ(memorySize(invalid), 0u);
        EXPECT_FALSE(reallocateMemory(invalid, 4));
        EXPECT_FALSE(freeMemory(invalid));
    }
    int local = 0;
    EXPECT_FALSE(memoryHandleFromPointer(&local));
    EXPECT_FALSE(memoryHandleFromPointer(nullptr));
    freeMemory(block);
}
