// Signs of life for the refresh timer. Whatever may change what the next refresh pass shows or
// does notes it here, from any thread: a token emitted, a command posted, a repaint asked for, a
// picture waiting to be presented, a message the user-interface thread took, an observer that
// keeps moving. The refresh timer (RefreshTimer.h) runs while such notes come and rests after a
// tick that found none, so that a program at rest is woken by nothing; the first note after it
// rested starts it again.
#pragma once

#include <atomic>

namespace vn::activity {

namespace detail {
// A note came since the refresh timer last looked (RefreshTimer::settle takes it).
extern std::atomic<bool> g_noted;
void noteFirst();
} // namespace detail

// One relaxed load while a note is pending already, so emissions may call it every time.
inline void note()
{
    if (!detail::g_noted.load(std::memory_order_relaxed)) [[unlikely]]
        detail::noteFirst();
}

} // namespace vn::activity
