#include "platform/sys/MemoryBlock.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace plat {

namespace {

struct Block {
    std::unique_ptr<uint8_t[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;
    uint32_t lockCount = 0;
};

struct BlockTable {
    std::mutex mutex;
    std::unordered_map<uint32_t, Block> blocks;
    std::map<const uint8_t*, uint32_t> byAddress; // start of each block's memory
    uint32_t nextValue = 1;
};

BlockTable& table()
{
    static auto* blocks = new BlockTable;
    return *blocks;
}

Block* find(BlockTable& blocks, MemoryHandle handle)
{
    auto found = blocks.blocks.find(handle.value);
    return !handle || found == blocks.blocks.end() ? nullptr : &found->second;
}

std::unique_ptr<uint8_t[]> obtain(std::size_t size)
{
    if (size == 0)
        return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

} // namespace

MemoryHandle allocateMemory(std::size_t size, MemoryFill fill)
{
    if (size > maximumMemoryBlockSize)
        return {};
    Block block;
    block.data = obtain(size);
    if (size && !block.data)
        return {};
    block.size = block.capacity = size;
    if (fill == MemoryFill::zero && size)
        std::memset(block.data.get(), 0, size);

    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    uint32_t value = blocks.nextValue;
    while (value == 0 || blocks.blocks.count(value))
        ++value;
    blocks.nextValue = value + 1;
    if (block.data)
        blocks.byAddress[block.data.get()] = value;
    blocks.blocks.emplace(value, std::move(block));
    return MemoryHandle{value};
}

void* lockMemory(MemoryHandle handle)
{
    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    Block* block = find(blocks, handle);
    if (!block || !block->data)
        return nullptr;
    ++block->lockCount;
    return block->data.get();
}

bool unlockMemory(MemoryHandle handle)
{
    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    Block* block = find(blocks, handle);
    if (!block || block->lockCount == 0)
        return false;
    --block->lockCount;
    return true;
}

uint32_t memoryLockCount(MemoryHandle handle)
{
    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    Block* block = find(blocks, handle);
    return block ? block->lockCount : 0;
}

std::size_t memorySize(MemoryHandle handle)
{
    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    Block* block = find(blocks, handle);
    return block ? block->size : 0;
}

bool reallocateMemory(MemoryHandle handle, std::size_t size, MemoryFill fill, MemoryMove move)
{
    if (size > maximumMemoryBlockSize)
        return false;
    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    Block* block = find(blocks, handle);
    if (!block)
        return false;
    if (size <= block->capacity && (size > 0 || block->lockCount > 0)) {
        // In place. A locked block keeps its memory even when it shrinks to nothing.
        if (fill == MemoryFill::zero && size > block->size)
            std::memset(block->data.get() + block->size, 0, size - block->size);
        block->size = size;
        return true;
    }
    if (block->lockCount > 0 && move != MemoryMove::allowed)
        return false;
    std::unique_ptr<uint8_t[]> data = obtain(size);
    if (size && !data)
        return false;
    const std::size_t kept = std::min(size, block->size);
    if (kept)
        std::memcpy(data.get(), block->data.get(), kept);
    if (fill == MemoryFill::zero && size > kept)
        std::memset(data.get() + kept, 0, size - kept);
    if (block->data)
        blocks.byAddress.erase(block->data.get());
    block->data = std::move(data);
    block->size = block->capacity = size;
    if (block->data)
        blocks.byAddress[block->data.get()] = handle.value;
    return true;
}

MemoryHandle memoryHandleFromPointer(const void* pointer)
{
    if (!pointer)
        return {};
    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    const auto* address = static_cast<const uint8_t*>(pointer);
    auto after = blocks.byAddress.upper_bound(address);
    if (after == blocks.byAddress.begin())
        return {};
    auto candidate = std::prev(after);
    const Block& block = blocks.blocks.at(candidate->second);
    if (address >= candidate->first + std::max<std::size_t>(block.capacity, 1))
        return {};
    return MemoryHandle{candidate->second};
}

bool freeMemory(MemoryHandle handle)
{
    std::unique_ptr<uint8_t[]> data; // released after the lock
    auto& blocks = table();
    std::lock_guard lock(blocks.mutex);
    auto found = blocks.blocks.find(handle.value);
    if (!handle || found == blocks.blocks.end())
        return false;
    if (found->second.data)
        blocks.byAddress.erase(found->second.data.get());
    data = std::move(found->second.data);
    blocks.blocks.erase(found);
    return true;
}

} // namespace plat
