#include "engine3d/OneShotHeap.h"

#include "core/FatalLog.h"
#include "core/System.h"
#include "engine3d/AlignedMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vn::e3d {

namespace {

void* alignedAllocOf(std::size_t alignment, std::size_t size)
{
    if (size == 0)
        return nullptr;
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

struct PoolArray {
    OneShotPool* pools;
    int count;
};

PoolArray& poolArray()
{
    static PoolArray s_array = [] {
        int count = oneShotPoolCountFor(System::instance()->processorCount());
        return PoolArray{new OneShotPool[count], count};   // lives until the process ends
    }();
    return s_array;
}

} // namespace

void* alignedAlloc16(std::size_t size) { return alignedAllocOf(16, size); }
void* alignedAlloc32(std::size_t size) { return alignedAllocOf(32, size); }
void* alignedAlloc128(std::size_t size) { return alignedAllocOf(128, size); }
void alignedFree(void* block) { std::free(block); }

AlignedFloats::AlignedFloats(int count) : m_size(paddedToFour(std::max(count, 0)))
{
    m_data = static_cast<float*>(alignedAlloc16(std::size_t(std::max(m_size, 4)) * sizeof(float)));
    if (!m_data)
        throw std::bad_alloc();
    std::fill(m_data, m_data + std::max(m_size, 4), 0.0f);
}

// ---- pools -------------------------------------------------------------------------------

OneShotPool::~OneShotPool()
{
    while (OneShotChunk* chunk = m_freeChunks) {
        m_freeChunks = chunk->next;
        alignedFree(chunk->data);
        delete chunk;
    }
}

OneShotChunk* OneShotPool::takeChunk()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (OneShotChunk* chunk = m_freeChunks) {
        m_freeChunks = chunk->next;
        --m_freeCount;
        chunk->next = nullptr;
        return chunk;
    }
    auto* chunk = new OneShotChunk();
    chunk->data = static_cast<uint8_t*>(alignedAlloc128(kOneShotChunkBytes));
    if (!chunk->data)
        fatalLog("OneShotChunk::OneShotChunk : alloc failed");
    ++m_chunksMade;
    return chunk;
}

void OneShotPool::giveBack(OneShotChunk* chunk)
{
    std::lock_guard<std::mutex> guard(m_lock);
    chunk->next = m_freeChunks;
    m_freeChunks = chunk;
    ++m_freeCount;
}

int OneShotPool::chunksMade() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chunksMade;
}

int OneShotPool::freeChunks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_freeCount;
}

int oneShotPoolCountFor(int processors) { return std::clamp(processors + 1, 1, 65); }

int oneShotPoolCount() { return poolArray().count; }

OneShotPool& oneShotPool(int worker)
{
    PoolArray& array = poolArray();
    return array.pools[std::clamp(worker, 0, array.count - 1)];
}

// ---- heaps -------------------------------------------------------------------------------

OneShotHeap::OneShotHeap(OneShotPool& pool, const char* name) : m_pool(pool)
{
    if (name)
        std::strncpy(m_name, name, 26);
    grow();
}

OneShotHeap::~OneShotHeap()
{
    while (OneShotChunk* chunk = m_chunks) {
        m_chunks = chunk->next;
        m_pool.giveBack(chunk);
    }
}

void OneShotHeap::grow()
{
    OneShotChunk* chunk = m_pool.takeChunk();
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_current = chunk->data;
    m_end = chunk->data ? chunk->data + kOneShotChunkBytes : nullptr;
    m_total += kOneShotChunkBytes;
}

void* OneShotHeap::allocateInNewChunk(std::size_t size, std::size_t alignment)
{
    if (size > std::size_t(kOneShotChunkBytes)) {
        fatalLog("OneShotHeap::allocate : request larger than a chunk");
        return nullptr;
    }
    if (!m_current)
        return nullptr;   // the chunk's memory could not be had
    grow();
    if (!m_current)
        return nullptr;
    (void)alignment;   // a chunk starts at 128 bytes, the largest alignment
    uint8_t* p = m_current;
    m_current = p + size;
    return p;
}

int OneShotHeap::chunkCount() const
{
    int n = 0;
    for (const OneShotChunk* chunk = m_chunks; chunk; chunk = chunk->next)
        ++n;
    return n;
}

} // namespace vn::e3d
