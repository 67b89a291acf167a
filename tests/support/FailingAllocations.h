// A test program's allocator that fails on demand: while a thread is named the failing one,
// every allocation it makes with new throws std::bad_alloc, as in a program short of memory;
// other threads allocate as ever. It replaces the global operator new and delete, so one file
// of a test program includes this header, and only one.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace vn::testing {

inline std::atomic<std::thread::id> g_failingThread{};

// From now on the calling thread's allocations fail, until allowAllocations().
inline void failAllocationsOnThisThread() { g_failingThread = std::this_thread::get_id(); }
inline void allowAllocations() { g_failingThread = std::thread::id(); }

} // namespace vn::testing

// The compiler cannot see that new and delete here pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (vn::testing::g_failingThread.load() == std::this_thread::get_id())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ::operator new(size, std::nothrow); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

#pragma GCC diagnostic pop
