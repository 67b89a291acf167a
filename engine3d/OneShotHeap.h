// One-shot arenas: the renderer's short-lived records (jobs, render trees, sampler arrays,
// bunches) are bump-allocated from a named OneShotHeap and all released together when the heap
// dies. A heap is made of 65,664-byte chunks (64 KiB + 128, aligned to 128 bytes) that are
// never returned to the system: they go back to a chunk pool, one pool per worker (pool 0 for
// the calling thread, render worker i uses pool i + 1), so workers do not contend for one lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vn::e3d {

inline constexpr int kOneShotChunkBytes = 65664;

struct OneShotChunk {
    OneShotChunk* next = nullptr;
    uint8_t* data = nullptr;   // kOneShotChunkBytes, aligned to 128; null when it could not be had
};

class OneShotPool {
public:
    OneShotPool() = default;
    // Frees the chunks on the free list (the process-wide pools are never destroyed).
    ~OneShotPool();
    OneShotPool(const OneShotPool&) = delete;
    OneShotPool& operator=(const OneShotPool&) = delete;

    // Pops a free chunk or makes a new one ("OneShotChunk::OneShotChunk : alloc failed" when
    // its data cannot be allocated; the chunk then has no data).
    OneShotChunk* takeChunk();
    void giveBack(OneShotChunk* chunk);

    // Chunks this pool ever made, and chunks now on its free list.
    int chunksMade() const;
    int freeChunks() const;

private:
    mutable std::mutex m_lock;
    OneShotChunk* m_freeChunks = nullptr;
    int m_chunksMade = 0;
    int m_freeCount = 0;
};

// The pool of a worker: the array (processor count + 1 pools, 1 to 65) is made on the first
// call and lives until the process ends; the number is clamped to the array.
OneShotPool& oneShotPool(int worker);
// Pools for a machine with that many processors.
int oneShotPoolCountFor(int processors);
int oneShotPoolCount();

class OneShotHeap {
public:
    // Named (at most 26 characters are kept) and already holding one chunk.
    OneShotHeap(OneShotPool& pool, const char* name);
    ~OneShotHeap();
    OneShotHeap(const OneShotHeap&) = delete;
    OneShotHeap& operator=(const OneShotHeap&) = delete;

    // The next `size` bytes at a multiple of `alignment` (a power of two up to 128); a request
    // that does not fit the rest of the chunk starts a new chunk. Null for a request larger
    // than a chunk (logged) or when the chunk's memory could not be had.
    void* allocate(std::size_t size, std::size_t alignment = 16)
    {
        // The usual case inline: the request fits the rest of the chunk.
        const auto position = (reinterpret_cast<std::uintptr_t>(m_current) + alignment - 1) & ~(alignment - 1);
        if (m_current && position <= reinterpret_cast<std::uintptr_t>(m_end) &&
            size <= std::size_t(reinterpret_cast<std::uintptr_t>(m_end) - position)) {
            m_current = reinterpret_cast<uint8_t*>(position) + size;
            return reinterpret_cast<uint8_t*>(position);
        }
        return allocateInNewChunk(size, alignment);
    }
    template <class T>
    T* allocateArray(int count, std::size_t alignment = 16)
    {
        return static_cast<T*>(allocate(sizeof(T) * std::size_t(count), alignment));
    }

    // Takes one more chunk; the rest of the current one is abandoned.
    void grow();

    const char* name() const { return m_name; }
    std::size_t total() const { return m_total; }
    int chunkCount() const;

private:
    // allocate's other cases: a new chunk, or null.
    void* allocateInNewChunk(std::size_t size, std::size_t alignment);

    OneShotChunk* m_chunks = nullptr;
    uint8_t* m_current = nullptr;
    uint8_t* m_end = nullptr;
    std::size_t m_total = 0;
    OneShotPool& m_pool;
    char m_name[27] = {};
};

} // namespace vn::e3d
