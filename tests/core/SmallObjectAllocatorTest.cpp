#include "core/SmallObjectAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace vn;

struct Block {
    void* memory;
    std::size_t size;
    uint8_t pattern;
};

// Every block keeps its own bytes while others of all sizes come and go.
TEST(SmallObjectAllocator, BlocksOfEverySizeKeepTheirBytes)
{
    std::vector<Block> blocks;
    for (std::size_t size : {1u, 8u, 16u, 17u, 40u, 48u, 100u, 511u, 512u, 513u, 4096u}) {
        for (int copy = 0; copy < 50; ++copy) {
            auto pattern = uint8_t(size * 7 + copy);
            void* memory = smallobj::allocate(size);
            ASSERT_NE(memory, nullptr);
            std::memset(memory, pattern, size);
            blocks.push_back({memory, size, pattern});
        }
    }
    for (const Block& block : blocks) {
        const auto* bytes = static_cast<const uint8_t*>(block.memory);
        for (std::size_t i = 0; i < block.size; ++i)
            ASSERT_EQ(bytes[i], block.pattern) << "size " << block.size;
    }
    for (const Block& block : blocks)
        smallobj::deallocate(block.memory, block.size);
}

// A freed block is served again to the next request of its class on the same thread.
TEST(SmallObjectAllocator, FreedBlockIsReusedForItsClass)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizer builds hand every request to the standard allocator";
#endif
    void* first = smallobj::allocate(40);
    smallobj::deallocate(first, 40);
    void* second = smallobj::allocate(48);   // same 16-byte class as 40
    EXPECT_EQ(first, second);
    smallobj::deallocate(second, 48);
}

// Blocks made on one thread and freed on another (tokens emitted by worker threads) stay
// usable and distinct; thousands of them move through the shared depot.
TEST(SmallObjectAllocator, BlocksCrossThreadsSafely)
{
    constexpr int count = 20000;
    std::vector<void*> made(count);
    std::thread producer([&] {
        for (int i = 0; i < count; ++i) {
            made[i] = smallobj::allocate(64);
            std::memcpy(made[i], &i, sizeof i);
        }
    });
    producer.join();
    for (int i = 0; i < count; ++i) {
        int value = -1;
        std::memcpy(&value, made[i], sizeof value);
        ASSERT_EQ(value, i);
        smallobj::deallocate(made[i], 64);
    }
    std::thread consumer([&] {
        std::vector<void*> again(count);
        for (int i = 0; i < count; ++i) {
            again[i] = smallobj::allocate(64);
            std::memset(again[i], 0xAB, 64);
        }
        for (void* memory : again)
            smallobj::deallocate(memory, 64);
    });
    consumer.join();
}

} // namespace
