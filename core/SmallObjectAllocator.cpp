#include "core/SmallObjectAllocator.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace vn::smallobj {

#ifndef VN_SMALLOBJ_PASSTHROUGH

namespace {

constexpr std::size_t chunkBytes = 64 * 1024;
constexpr std::size_t cacheLine = 64;

// A thread's list spilled whole: its blocks, newest first, and how many.
struct Batch {
    FreeBlock* head;
    std::size_t length;
};

// Blocks handed over between threads: the lists threads spilled, each kept as it came (so that
// neither the spill nor the refill walks a list), and the single blocks freed by threads whose
// cache was gone.
struct Depot {
    std::mutex lock;
    std::array<std::vector<Batch>, classCount> batches{};
    std::array<FreeList, classCount> loose{};
};

Depot& depot()
{
    static Depot* const s_depot = new Depot();
    return *s_depot;
}

// How many of the most recently freed blocks (still warm) a spill leaves on the thread's list: a
// thread that frees and makes blocks around its bound spills and refills once for this many.
constexpr std::size_t keptAtSpill = 32;

// Set once this thread's cache is gone (objects freed by static destructors after the thread's
// own storage ended); trivially destructible, so it outlives the cache.
thread_local bool t_cacheGone __attribute__((tls_model("initial-exec"))) = false;

class ThreadCache {
public:
    ~ThreadCache()
    {
        t_cacheGone = true;
        // The thread ends: its blocks go to the depot for the others.
        Depot& shared = depot();
        std::lock_guard<std::mutex> lock(shared.lock);
        for (std::size_t index = 0; index < classCount; ++index) {
            FreeList& mine = m_lists[index];
            if (mine.head)
                shared.batches[index].push_back({mine.head, mine.length});
            mine = FreeList{};
        }
    }

    void* allocate(std::size_t index)
    {
        FreeList& list = m_lists[index];
        if (!list.head)
            refill(index);
        FreeBlock* block = list.head;
        list.head = block->next;
        --list.length;
        return block;
    }

    void deallocate(void* memory, std::size_t index)
    {
        FreeList& list = m_lists[index];
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = list.head;
        list.head = block;
        if (++list.length > listBound)
            spill(index);
    }

private:
    void refill(std::size_t index)
    {
        FreeList& list = m_lists[index];
        Depot& shared = depot();
        {
            std::lock_guard<std::mutex> lock(shared.lock);
            std::vector<Batch>& batches = shared.batches[index];
            if (!batches.empty()) {
                list = FreeList{batches.back().head, batches.back().length};
                batches.pop_back();
                return;
            }
            FreeList& loose = shared.loose[index];
            if (loose.head) {
                list = loose;
                loose = FreeList{};
                return;
            }
        }
        const std::size_t blockBytes = (index + 1) * granule;
        // Chunks start on a cache line, so that a block spans as few lines as its size allows.
        auto* chunk = static_cast<char*>(::operator new(chunkBytes, std::align_val_t(cacheLine)));
        const std::size_t count = chunkBytes / blockBytes;
        for (std::size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
            block->next = list.head;
            list.head = block;
        }
        list.length += count;
    }

    void spill(std::size_t index)
    {
        FreeList& list = m_lists[index];
        // Keep the most recently freed few, hand over the rest as it stands: only the kept part,
        // which was just written, is walked.
        FreeBlock* last = list.head;
        for (std::size_t i = 1; i < keptAtSpill; ++i)
            last = last->next;
        Batch rest{last->next, list.length - keptAtSpill};
        last->next = nullptr;
        list.length = keptAtSpill;
        Depot& shared = depot();
        std::lock_guard<std::mutex> lock(shared.lock);
        shared.batches[index].push_back(rest);
    }

public:
    FreeList* lists() { return m_lists.data(); }

private:
    std::array<FreeList, classCount> m_lists{};
};

// This thread's cache once made, for the slow paths; the inline fast paths read t_lists, its
// lists, set and cleared with it.
thread_local ThreadCache* t_cache __attribute__((tls_model("initial-exec"))) = nullptr;

ThreadCache* makeThreadCache()
{
    // Owns the cache and hands its blocks to the depot when the thread ends.
    struct Owner {
        ~Owner()
        {
            t_lists = nullptr;
            t_cache = nullptr;
        }
        ThreadCache cache;
    };
    thread_local Owner t_owner;
    t_cache = &t_owner.cache;
    t_lists = t_cache->lists();
    return t_cache;
}

void giveToDepot(void* memory, std::size_t size)
{
    Depot& shared = depot();
    std::lock_guard<std::mutex> lock(shared.lock);
    FreeList& spare = shared.loose[classOf(size)];
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = spare.head;
    spare.head = block;
    ++spare.length;
}

} // namespace

__thread FreeList* t_lists = nullptr;

void* allocateSlow(std::size_t size)
{
    if (size == 0 || size > largestSmall)
        return ::operator new(size);
    if (ThreadCache* cache = t_cache)
        return cache->allocate(classOf(size));
    if (t_cacheGone)   // a whole block of the class, so that it can join the lists later
        return ::operator new((classOf(size) + 1) * granule);
    return makeThreadCache()->allocate(classOf(size));
}

void deallocateSlow(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (size == 0 || size > largestSmall) {
        ::operator delete(memory);
        return;
    }
    if (ThreadCache* cache = t_cache) {
        cache->deallocate(memory, classOf(size));
        return;
    }
    if (t_cacheGone) {
        giveToDepot(memory, size);
        return;
    }
    makeThreadCache()->deallocate(memory, classOf(size));
}

#endif

} // namespace vn::smallobj
