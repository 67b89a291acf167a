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

// Blocks handed over between threads, and the chunks carved so far (kept for the process).
struct Depot {
    std::mutex lock;
    std::array<FreeList, classCount> lists{};
};

Depot& depot()
{
    static Depot* const s_depot = new Depot();
    return *s_depot;
}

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
            while (mine.head) {
                FreeBlock* block = mine.head;
                mine.head = block->next;
                block->next = shared.lists[index].head;
                shared.lists[index].head = block;
                ++shared.lists[index].length;
            }
            mine.length = 0;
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
            FreeList& spare = shared.lists[index];
            if (spare.head) {
                list = spare;
                spare = FreeList{};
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
        // Keep the first half (the most recently freed, still warm), hand over the rest.
        FreeBlock* last = list.head;
        for (std::size_t i = 1; i < list.length / 2; ++i)
            last = last->next;
        FreeBlock* rest = last->next;
        last->next = nullptr;
        std::size_t restLength = list.length - list.length / 2;
        list.length /= 2;
        FreeBlock* restTail = rest;
        while (restTail->next)
            restTail = restTail->next;
        Depot& shared = depot();
        std::lock_guard<std::mutex> lock(shared.lock);
        FreeList& spare = shared.lists[index];
        restTail->next = spare.head;
        spare.head = rest;
        spare.length += restLength;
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
    FreeList& spare = shared.lists[classOf(size)];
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
