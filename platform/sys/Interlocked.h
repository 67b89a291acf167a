#pragma once
// Atomic counter operations with the platform's results: increment and decrement answer the new
// value, exchange and compare-exchange the value before.
#include <atomic>
#include <cstdint>

namespace plat {

inline int32_t interlockedIncrement(std::atomic<int32_t>& value)
{
    return value.fetch_add(1) + 1;
}

inline int32_t interlockedDecrement(std::atomic<int32_t>& value)
{
    return value.fetch_sub(1) - 1;
}

inline int32_t interlockedExchange(std::atomic<int32_t>& value, int32_t replacement)
{
    return value.exchange(replacement);
}

// Stores the replacement only when the value equals the comparand.
inline int32_t interlockedCompareExchange(std::atomic<int32_t>& value, int32_t replacement, int32_t comparand)
{
    value.compare_exchange_strong(comparand, replacement);
    return comparand;
}

} // namespace plat
