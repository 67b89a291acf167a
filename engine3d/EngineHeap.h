// The engine heaps: the small-object allocator of the 3D scene model, in three layers.
//
//   GlobalAllocator  one process-wide source of large system blocks, under its own lock; it
//                    knows every block it handed out, so a foreign address is refused.
//   HeapMan          60 size classes of 4 to 240 bytes (class i serves 4 x (i + 1) bytes).
//                    Each class serves fixed slots from blocks; a block holds
//                    floor(992 / (size + 4)) slots (124 of 4 bytes ... 4 of 240 bytes) and
//                    blocks are carved 50 at a time from pages of the GlobalAllocator. Larger
//                    requests get a system block of their own with a small header.
//   HeapAllocator    the handle callers hold; makes its HeapMan on the first allocation, with
//                    or without a lock of its own.
//
// heapFree finds the owning heap from the memory itself: the 32-bit word just before every
// address handed out is the slot's offset in its block, or 0 for a large block. Blocks go back
// to their page as soon as they are empty and pages to the system as soon as their 50 blocks
// are free, so a deleted universe gives its memory back.
//
// On this 64-bit platform every address handed out is 16-byte aligned (scene records carry
// aligned vectors), so a slot takes its size plus the word rounded up to 16 bytes and a block
// is larger than its 1,024 logical bytes; the classes and the block and page capacities are
// those above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>

namespace vn::e3d {

class HeapMan;

class GlobalAllocator {
public:
    // A block of the size, 16-byte aligned; null (and "GlobalAllocator::memAlloc : GlobAlloc
    // fail " in the fatal log) when the system has none.
    static void* memAlloc(std::size_t size);
    // Null is ignored; an address this allocator did not hand out logs "HeapMan/MemFree :
    // invalid block handle" and is left alone.
    static void memFree(void* block);
    // Blocks handed out and not given back.
    static int liveBlocks();
    // Makes the next memAlloc calls fail after `successes` more successful ones (-1: never);
    // tests only.
    static void failAfterForTest(int successes);
};

class HeapAllocator {
public:
    static constexpr int kSizeClasses = 60;
    static constexpr int kLargestSlot = 240;
    static constexpr int kBlocksPerPage = 50;

    explicit HeapAllocator(bool threadSafe);
    ~HeapAllocator();
    HeapAllocator(const HeapAllocator&) = delete;
    HeapAllocator& operator=(const HeapAllocator&) = delete;

    // Size rounded up to a multiple of 4; null for 0 ("HeapAllocator::allocate : invalid size")
    // or when memory runs out. The address is 16-byte aligned.
    void* allocate(unsigned size);

    bool isThreadSafe() const { return !m_notThreadSafe; }

    // What the heap holds, for tests and diagnostics (0 before the first allocation).
    struct Stats {
        int partialPages = 0;
        int fullPages = 0;
        int largeBlocks = 0;
        int lockEntries = 0;   // times the heap's own lock was entered
    };
    Stats stats() const;
    int partialBlocks(int sizeClass) const;
    int fullBlocks(int sizeClass) const;
    // The n-th block (0-based) of a class's partial list, front first; null past the end.
    const void* partialBlockAt(int sizeClass, int n) const;
    // The block of an address from a slot, or null for a large block.
    static const void* blockOf(const void* address);
    // Slots of one block of a class.
    static int slotsPerBlock(int sizeClass);

private:
    // Made by the first allocation; several threads may make it together.
    std::atomic<HeapMan*> m_heap{nullptr};
    bool m_notThreadSafe;
    bool m_ownsHeap = true;
};

// Gives back memory of any HeapAllocator; null is ignored. Only addresses from allocate.
void heapFree(void* address);

// The process-wide thread-safe heap of the scene model.
HeapAllocator& sceneHeap();

// Base of records allocated from the scene heap: new takes a slot of sceneHeap(), delete gives
// it back through heapFree.
struct SceneHeapObject {
    static void* operator new(std::size_t size);
    static void operator delete(void* address) { heapFree(address); }
};

} // namespace vn::e3d
