// The object manager's allocator of small engine objects (tokens, ports, connections,
// commands). Blocks are served from per-thread free lists, one per 16-byte size class up to
// 512 bytes; larger objects go to the standard allocator. A block freed on another thread
// joins that thread's list; a list that grows past its bound hands all but its few newest
// blocks, as they stand, to a shared depot, from which any thread refills before it carves a
// new chunk. Memory is never given back to the system: the same objects keep coming and going.
//
// The usual request (a thread whose lists exist, a block on the list, a list under its bound)
// is served inline: one thread-local load, a pop or a push. Everything else goes to the
// out-of-line part in SmallObjectAllocator.cpp.
//
// Under the address and thread sanitizers every request goes straight to the standard
// allocator, so that they keep seeing each object's own life.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VN_SMALLOBJ_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VN_SMALLOBJ_PASSTHROUGH 1
#endif
#endif

namespace vn::smallobj {

#ifdef VN_SMALLOBJ_PASSTHROUGH

inline void* allocate(std::size_t size) { return ::operator new(size); }
inline void deallocate(void* memory, std::size_t) noexcept { ::operator delete(memory); }

#else

constexpr std::size_t granule = 16;
constexpr std::size_t largestSmall = 512;
constexpr std::size_t classCount = largestSmall / granule;
// A thread's list longer than this gives all but its newest blocks to the depot.
constexpr std::size_t listBound = 2048;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeList {
    FreeBlock* head = nullptr;
    std::size_t length = 0;
};

// The size class of a request of 1 to largestSmall bytes.
constexpr std::size_t classOf(std::size_t size) { return (size + granule - 1) / granule - 1; }

// This thread's lists (classCount of them) once made, else null. __thread and initial-exec: one
// load from the thread pointer, with no initialisation check.
extern __thread FreeList* t_lists __attribute__((tls_model("initial-exec")));

void* allocateSlow(std::size_t size);
void deallocateSlow(void* memory, std::size_t size) noexcept;

[[gnu::always_inline]] inline void* allocate(std::size_t size)
{
    if (size - 1 < largestSmall)   // 1 to largestSmall
        if (FreeList* lists = t_lists) {
            FreeList& list = lists[classOf(size)];
            if (FreeBlock* block = list.head) {
                list.head = block->next;
                --list.length;
                return block;
            }
        }
    return allocateSlow(size);
}

// Size must be the size the block was asked for (the sized delete of the object's class).
[[gnu::always_inline]] inline void deallocate(void* memory, std::size_t size) noexcept
{
    if (memory && size - 1 < largestSmall)
        if (FreeList* lists = t_lists) {
            FreeList& list = lists[classOf(size)];
            if (list.length < listBound) {
                auto* block = static_cast<FreeBlock*>(memory);
                block->next = list.head;
                list.head = block;
                ++list.length;
                return;
            }
        }
    deallocateSlow(memory, size);
}

#endif

} // namespace vn::smallobj
