#pragma once
// Movable memory blocks: memory reached through a handle, locked to get a pointer, resizable.
//
// A block may stay locked for its whole life; while it is locked it may only be resized in place
// (shrinking, or growing within what it already holds) unless the caller allows it to move, and
// then the pointers handed out before are no longer valid. A block of size 0 has a handle but no
// memory: locking it answers null. Sizes are limited to maximumMemoryBlockSize, as on the
// 32-bit platform. Calls with a null, freed or unknown handle fail; they never crash.
#include <cstddef>
#include <cstdint>

namespace plat {

struct MemoryHandle {
    uint32_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(MemoryHandle, MemoryHandle) = default;
};

inline constexpr std::size_t maximumMemoryBlockSize = 0x7FFFFFFF;

enum class MemoryFill { none, zero };
enum class MemoryMove { inPlaceWhileLocked, allowed };

// Null when the size is too large or the memory cannot be had.
MemoryHandle allocateMemory(std::size_t size, MemoryFill fill = MemoryFill::none);
// The block's memory, its lock count increased; null for a size-0 block or an invalid handle.
void* lockMemory(MemoryHandle block);
// Decreases the lock count; false when the block was not locked or the handle is invalid.
bool unlockMemory(MemoryHandle block);
uint32_t memoryLockCount(MemoryHandle block);
// The size asked for; 0 for an invalid handle.
std::size_t memorySize(MemoryHandle block);
// Resizes, keeping the contents up to the smaller size; new bytes are zero with MemoryFill::zero.
// False, the block unchanged, when the size is too large, the memory cannot be had, or the
// block is locked, must move, and moving is not allowed.
bool reallocateMemory(MemoryHandle block, std::size_t size, MemoryFill fill = MemoryFill::none,
    MemoryMove move = MemoryMove::inPlaceWhileLocked);
// The block whose memory holds the pointer (as lockMemory gave it, or inside it); null when none.
MemoryHandle memoryHandleFromPointer(const void* pointer);
// Frees the block, locked or not; false for an invalid handle.
bool freeMemory(MemoryHandle block);

// Locks a block for one scope.
class MemoryLock {
public:
    explicit MemoryLock(MemoryHandle block) : m_block(block), m_data(lockMemory(block)) {}
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;
    ~MemoryLock()
    {
        if (m_data)
            unlockMemory(m_block);
    }

    void* data() const { return m_data; }
    uint8_t* bytes() const { return static_cast<uint8_t*>(m_data); }
    std::size_t size() const { return memorySize(m_block); }

private:
    MemoryHandle m_block;
    void* m_data;
};

} // namespace plat
