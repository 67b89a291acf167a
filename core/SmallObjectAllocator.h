// The object manager's allocator of small engine objects (tokens, ports, connections,
// commands). Blocks are served from per-thread free lists, one per 16-byte size class up to
// 512 bytes; larger objects go to the standard allocator. A block freed on another thread
// joins that thread's list; a list that grows past its bound hands half of it to a shared
// depot, from which any thread refills before it carves a new chunk. Memory is never given
// back to the system: the same objects keep coming and going.
//
// Under the address and thread sanitizers every request goes straight to the standard
// allocator, so that they keep seeing each object's own life.
#pragma once

#include <cstddef>

namespace vn::smallobj {

void* allocate(std::size_t size);
// Size must be the size the block was asked for (the sized delete of the object's class).
void deallocate(void* memory, std::size_t size) noexcept;

} // namespace vn::smallobj
