#include "platform/sys/AddressSpace.h"
#include "platform/sys/SystemInfo.h"

#include <algorithm>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

namespace plat {

std::optional<uint64_t> addressSpaceLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return uint64_t(limit.rlim_cur);
}

uint64_t threadStackReservation()
{
    pthread_attr_t attributes;
    size_t stack = 8 << 20;
    size_t guard = 4096;
    if (::pthread_getattr_default_np(&attributes) == 0) {
        ::pthread_attr_getstacksize(&attributes, &stack);
        ::pthread_attr_getguardsize(&attributes, &guard);
        ::pthread_attr_destroy(&attributes);
    }
    return uint64_t(stack) + uint64_t(guard);
}

int allocatorHeapsWithin(uint64_t limit)
{
    // Never more than the allocator makes by itself: eight per processor.
    const uint64_t most = uint64_t(8) * processorCount();
    return int(std::clamp<uint64_t>(limit / reservationShare / allocatorHeapReservation, 1, most));
}

namespace {

// Before main and before any thread allocates: the allocator counts its heaps from its first
// extra one on, so a bound set now holds for every thread of the process.
[[maybe_unused]] const bool s_heapsHeld = [] {
    if (const std::optional<uint64_t> limit = addressSpaceLimit())
        return ::mallopt(M_ARENA_MAX, allocatorHeapsWithin(*limit)) == 1;
    return false;
}();

} // namespace

} // namespace plat
