// The process's address-space limit (RLIMIT_AS, `ulimit -v`) and what threads reserve of it.
// Under such a limit every reservation counts, used or not: each thread's stack, and the heap
// the C library's allocator reserves for each thread that allocates beside the main one (64 MB
// apiece on 64-bit systems, up to eight per processor). Those reservations alone could take a
// limit that the program's real memory fits many times over. So, when the process starts under
// a limit, the allocator is held to as many heaps as an eighth of the limit holds (at least the
// main heap; the threads then share them); without a limit it is left as it is.
#pragma once

#include <cstdint>
#include <optional>

namespace plat {

// The limit in bytes; none when the address space is unlimited.
std::optional<uint64_t> addressSpaceLimit();
// What a new thread's stack reserves (its size and its guard).
uint64_t threadStackReservation();
// What one more heap of the allocator reserves.
inline constexpr uint64_t allocatorHeapReservation = uint64_t(64) << 20;
// The share of a limit that reservations of one kind (stacks, heaps) may take: 1 / this.
inline constexpr uint64_t reservationShare = 8;
// How many heaps the allocator may have under that limit: as many as an eighth of it holds, at
// least 1, at most the allocator's own bound (eight per processor).
int allocatorHeapsWithin(uint64_t limit);

} // namespace plat
