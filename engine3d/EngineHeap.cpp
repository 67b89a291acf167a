#include "engine3d/EngineHeap.h"

#include "core/FatalLog.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace vn::e3d {

namespace {

// ---- GlobalAllocator ---------------------------------------------------------------------

struct GlobalState {
    std::mutex lock;
    std::unordered_set<void*> blocks;
    int failAfter = -1;
};

GlobalState& globalState()
{
    static GlobalState* const s_state = new GlobalState();   // lives until the process ends
    return *s_state;
}

// ---- 128-bit masks -----------------------------------------------------------------------

struct Mask {
    uint64_t low = 0;
    uint64_t high = 0;

    static Mask firstBits(int count)
    {
        Mask mask;
        mask.low = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
        mask.high = count <= 64 ? 0 : (count >= 128 ? ~uint64_t(0) : (uint64_t(1) << (count - 64)) - 1);
        return mask;
    }
    bool isZero() const { return low == 0 && high == 0; }
    bool operator==(const Mask&) const = default;
    int lowestSet() const { return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(high); }
    void clear(int bit) { (bit < 64 ? low : high) &= ~(uint64_t(1) << (bit & 63)); }
    void set(int bit) { (bit < 64 ? low : high) |= uint64_t(1) << (bit & 63); }
};

// Doubly linked list of blocks or pages with a sentinel, front first.
struct ListLink {
    ListLink* prev = this;
    ListLink* next = this;

    bool isEmpty() const { return next == this; }
    void pushFront(ListLink* item)
    {
        item->next = next;
        item->prev = this;
        next->prev = item;
        next = item;
    }
    static void unlink(ListLink* item)
    {
        item->prev->next = item->next;
        item->next->prev = item->prev;
        item->prev = item->next = item;
    }
    int count() const
    {
        int n = 0;
        for (const ListLink* item = next; item != this; item = item->next)
            ++n;
        return n;
    }
};

struct SizeClass;
struct BlockPool;
struct Page;

// A block: its header, then the slots. A slot is the 32-bit offset word of the slot within
// the block, then the caller's bytes at the next 16-byte boundary.
struct BlockHeader : ListLink {
    SizeClass* sizeClass = nullptr;
    Mask freeSlots;
    int16_t stride = 0;
};

constexpr int kLogicalBlockBytes = 1024;
constexpr int kLogicalSlotArea = 992;
constexpr int kSlotArea = (sizeof(BlockHeader) + 15) / 16 * 16 + 12;   // first slot word
constexpr int kBlockBytes = 2048;                                        // physical block
constexpr int kEntryHeader = 16;                                         // page pointer, index

struct PageHeader : ListLink {
    BlockPool* pool = nullptr;
    Mask freeBlocks;
};

constexpr int kPageHeader = (sizeof(PageHeader) + 15) / 16 * 16;
constexpr int kEntryBytes = kEntryHeader + kBlockBytes;
constexpr int kPageBytes = kPageHeader + HeapAllocator::kBlocksPerPage * kEntryBytes;

struct BlockPool {
    ListLink partialPages;
    ListLink fullPages;
    Mask freeTemplate = Mask::firstBits(HeapAllocator::kBlocksPerPage);
    bool active = true;
};

struct SizeClass {
    HeapMan* heap = nullptr;
    ListLink partial;
    ListLink full;
    int16_t slotSize = 0;
    int16_t slotsPerBlock = 0;
    int16_t stride = 0;
    Mask freeTemplate;
};

// Large blocks: this header, whose last word (0) sits just before the caller's bytes.
struct LargeHeader : ListLink {
    HeapMan* heap = nullptr;
    uint32_t totalSize = 0;
    uint32_t zero = 0;
};
static_assert(sizeof(LargeHeader) % 16 == 0, "large blocks keep 16-byte alignment");

int logicalSlots(int slotSize) { return kLogicalSlotArea / (slotSize + 4); }
int physicalStride(int slotSize) { return (slotSize + 4 + 15) / 16 * 16; }

static_assert(kSlotArea + 124 * 16 <= kBlockBytes, "the 4-byte class fits its block");

} // namespace

class HeapMan {
public:
    explicit HeapMan(bool safe) : threadSafe(safe)
    {
        for (int i = 0; i < HeapAllocator::kSizeClasses; ++i) {
            SizeClass& sizeClass = classes[i];
            sizeClass.heap = this;
            sizeClass.slotSize = int16_t(4 * (i + 1));
            sizeClass.slotsPerBlock = int16_t(logicalSlots(sizeClass.slotSize));
            sizeClass.stride = int16_t(physicalStride(sizeClass.slotSize));
            sizeClass.freeTemplate = Mask::firstBits(sizeClass.slotsPerBlock);
        }
    }

    // Gives every block and page back; the heap must not be used afterwards.
    void destroy()
    {
        pool.active = false;
        ListLink::unlink(&pool.partialPages);
        ListLink::unlink(&pool.fullPages);
        while (!largeBlocks.isEmpty()) {
            ListLink* block = largeBlocks.next;
            ListLink::unlink(block);
            GlobalAllocator::memFree(block);
        }
        for (SizeClass& sizeClass : classes) {
            for (ListLink* list : {&sizeClass.full, &sizeClass.partial}) {
                while (!list->isEmpty()) {
                    auto* block = static_cast<BlockHeader*>(list->next);
                    ListLink::unlink(block);
                    returnBlock(block);
                }
            }
        }
    }

    void* allocate(unsigned size)
    {
        size = (size + 3) & ~3u;
        Guard guard(*this);
        if (size > unsigned(HeapAllocator::kLargestSlot)) {
            void* memory = GlobalAllocator::memAlloc(std::size_t(size) + sizeof(LargeHeader));
            if (!memory)
                return nullptr;
            auto* header = new (memory) LargeHeader();
            header->heap = this;
            header->totalSize = uint32_t(size + sizeof(LargeHeader));
            largeBlocks.pushFront(header);
            return header + 1;
        }
        SizeClass& sizeClass = classes[size / 4 - 1];
        if (sizeClass.partial.isEmpty()) {
            auto* block = static_cast<BlockHeader*>(takeBlock());
            if (!block)
                return nullptr;
            new (block) BlockHeader();
            block->sizeClass = &sizeClass;
            block->freeSlots = sizeClass.freeTemplate;
            block->stride = sizeClass.stride;
            auto* bytes = reinterpret_cast<uint8_t*>(block);
            for (int k = 0; k < sizeClass.slotsPerBlock; ++k) {
                uint32_t offset = uint32_t(kSlotArea + k * sizeClass.stride);
                std::memcpy(bytes + offset, &offset, 4);
            }
            sizeClass.partial.pushFront(block);
        }
        auto* block = static_cast<BlockHeader*>(sizeClass.partial.next);
        int slot = block->freeSlots.lowestSet();
        block->freeSlots.clear(slot);
        if (block->freeSlots.isZero()) {
            ListLink::unlink(block);
            sizeClass.full.pushFront(block);
        }
        return reinterpret_cast<uint8_t*>(block) + kSlotArea + 4 + slot * block->stride;
    }

    static void freeSlot(BlockHeader* block, uint32_t offset)
    {
        SizeClass& sizeClass = *block->sizeClass;
        HeapMan& heap = *sizeClass.heap;
        Guard guard(heap);
        int slot = int(offset - kSlotArea) / block->stride;
        if (block->freeSlots.isZero()) {
            ListLink::unlink(block);
            sizeClass.partial.pushFront(block);
        }
        block->freeSlots.set(slot);
        if (block->freeSlots == sizeClass.freeTemplate) {
            ListLink::unlink(block);
            heap.returnBlock(block);
        }
    }

    void freeLarge(LargeHeader* header)
    {
        Guard guard(*this);
        ListLink::unlink(header);
        GlobalAllocator::memFree(header);
    }

    // The page entry of a block: the page pointer and the block's index, just before it.
    static Page*& pageOf(void* block) { return *reinterpret_cast<Page**>(static_cast<uint8_t*>(block) - kEntryHeader); }
    static int32_t& indexOf(void* block) { return *reinterpret_cast<int32_t*>(static_cast<uint8_t*>(block) - kEntryHeader + 8); }

    void* takeBlock()
    {
        if (pool.partialPages.isEmpty()) {
            void* memory = GlobalAllocator::memAlloc(kPageBytes);
            if (!memory)
                return nullptr;
            auto* page = new (memory) PageHeader();
            page->pool = &pool;
            page->freeBlocks = pool.freeTemplate;
            pool.partialPages.pushFront(page);
        }
        auto* page = static_cast<PageHeader*>(pool.partialPages.next);
        int j = page->freeBlocks.lowestSet();
        page->freeBlocks.clear(j);
        uint8_t* block = reinterpret_cast<uint8_t*>(page) + kPageHeader + j * kEntryBytes + kEntryHeader;
        pageOf(block) = reinterpret_cast<Page*>(page);
        indexOf(block) = j;
        if (page->freeBlocks.isZero()) {
            ListLink::unlink(page);
            pool.fullPages.pushFront(page);
        }
        return block;
    }

    void returnBlock(BlockHeader* block)
    {
        auto* page = reinterpret_cast<PageHeader*>(pageOf(block));
        int j = indexOf(block);
        if (page->freeBlocks.isZero() && pool.active) {
            ListLink::unlink(page);
            pool.partialPages.pushFront(page);
        }
        page->freeBlocks.set(j);
        if (page->freeBlocks == pool.freeTemplate) {
            ListLink::unlink(page);
            GlobalAllocator::memFree(page);
        }
    }

    struct Guard {
        explicit Guard(HeapMan& heap) : m_heap(heap)
        {
            if (m_heap.threadSafe) {
                m_heap.lock.lock();
                ++m_heap.lockEntries;
            }
        }
        ~Guard()
        {
            if (m_heap.threadSafe)
                m_heap.lock.unlock();
        }
        HeapMan& m_heap;
    };

    bool threadSafe;
    std::mutex lock;
    SizeClass classes[HeapAllocator::kSizeClasses];
    ListLink largeBlocks;
    BlockPool pool;
    int lockEntries = 0;
};

// ---- GlobalAllocator ---------------------------------------------------------------------

void* GlobalAllocator::memAlloc(std::size_t size)
{
    GlobalState& state = globalState();
    std::lock_guard<std::mutex> guard(state.lock);
    void* block = nullptr;
    if (state.failAfter != 0) {
        if (state.failAfter > 0)
            --state.failAfter;
        block = std::aligned_alloc(16, (size + 15) / 16 * 16);
    }
    if (!block) {
        fatalLog("GlobalAllocator::memAlloc : GlobAlloc fail ");
        return nullptr;
    }
    state.blocks.insert(block);
    return block;
}

void GlobalAllocator::memFree(void* block)
{
    if (!block)
        return;
    GlobalState& state = globalState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.blocks.erase(block) == 0) {
        fatalLog("HeapMan/MemFree : invalid block handle");
        return;
    }
    std::free(block);
}

int GlobalAllocator::liveBlocks()
{
    GlobalState& state = globalState();
    std::lock_guard<std::mutex> guard(state.lock);
    return int(state.blocks.size());
}

void GlobalAllocator::failAfterForTest(int successes)
{
    GlobalState& state = globalState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.failAfter = successes;
}

// ---- HeapAllocator -----------------------------------------------------------------------

HeapAllocator::HeapAllocator(bool threadSafe) : m_notThreadSafe(!threadSafe) {}

HeapAllocator::~HeapAllocator()
{
    HeapMan* heap = m_heap.load();
    if (m_ownsHeap && heap) {
        heap->destroy();
        heap->~HeapMan();
        GlobalAllocator::memFree(heap);
    }
}

void* HeapAllocator::allocate(unsigned size)
{
    HeapMan* heap = m_heap.load(std::memory_order_acquire);
    if (!heap) {
        static std::mutex s_making;
        std::lock_guard<std::mutex> guard(s_making);
        heap = m_heap.load(std::memory_order_relaxed);
        if (!heap) {
            void* memory = GlobalAllocator::memAlloc(sizeof(HeapMan));
            if (!memory)
                return nullptr;
            heap = new (memory) HeapMan(!m_notThreadSafe);
            m_heap.store(heap, std::memory_order_release);
        }
    }
    if (size == 0) {
        fatalLog("HeapAllocator::allocate : invalid size");
        return nullptr;
    }
    return heap->allocate(size);
}

HeapAllocator::Stats HeapAllocator::stats() const
{
    Stats stats;
    HeapMan* heap = m_heap.load();
    if (!heap)
        return stats;
    stats.partialPages = heap->pool.partialPages.count();
    stats.fullPages = heap->pool.fullPages.count();
    stats.largeBlocks = heap->largeBlocks.count();
    stats.lockEntries = heap->lockEntries;
    return stats;
}

int HeapAllocator::partialBlocks(int sizeClass) const
{
    HeapMan* heap = m_heap.load();
    return heap ? heap->classes[sizeClass].partial.count() : 0;
}

int HeapAllocator::fullBlocks(int sizeClass) const
{
    HeapMan* heap = m_heap.load();
    return heap ? heap->classes[sizeClass].full.count() : 0;
}

const void* HeapAllocator::partialBlockAt(int sizeClass, int n) const
{
    HeapMan* heap = m_heap.load();
    if (!heap)
        return nullptr;
    const ListLink& list = heap->classes[sizeClass].partial;
    const ListLink* item = list.next;
    for (; item != &list && n > 0; --n)
        item = item->next;
    return item == &list ? nullptr : item;
}

const void* HeapAllocator::blockOf(const void* address)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const uint8_t*>(address) - 4, 4);
    return word ? static_cast<const uint8_t*>(address) - 4 - word : nullptr;
}

int HeapAllocator::slotsPerBlock(int sizeClass) { return logicalSlots(4 * (sizeClass + 1)); }

void heapFree(void* address)
{
    if (!address)
        return;
    uint8_t* bytes = static_cast<uint8_t*>(address);
    uint32_t word;
    std::memcpy(&word, bytes - 4, 4);
    if (word == 0) {
        auto* header = reinterpret_cast<LargeHeader*>(bytes) - 1;
        header->heap->freeLarge(header);
        return;
    }
    HeapMan::freeSlot(reinterpret_cast<BlockHeader*>(bytes - 4 - word), word);
}

HeapAllocator& sceneHeap()
{
    static HeapAllocator* const s_heap = new HeapAllocator(true);   // lives until the process ends
    return *s_heap;
}

void* SceneHeapObject::operator new(std::size_t size)
{
    if (void* memory = sceneHeap().allocate(unsigned(size)))
        return memory;
    throw std::bad_alloc();
}

} // namespace vn::e3d
