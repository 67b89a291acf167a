#include "core/RefreshTimer.h"

#include "core/Activity.h"
#include "platform/gui/MessageQueue.h"

#include <mutex>

namespace vn {

namespace {

// Guards which timer lives and its starts and stops: a note from a worker thread may start the
// timer just as the user-interface thread lets it rest. The timer's callback never takes it,
// so stopping under it (which waits for a running callback) cannot wait for itself.
std::mutex& timerMutex()
{
    static auto* s_mutex = new std::mutex;
    return *s_mutex;
}

RefreshTimer* s_living = nullptr;

} // namespace

std::atomic<bool> activity::detail::g_noted{false};

void activity::detail::noteFirst()
{
    if (!g_noted.exchange(true))
        RefreshTimer::wake();
}

RefreshTimer::RefreshTimer(plat::WindowHandle target, plat::MessageId message, int periodMilliseconds)
    : ActiveTimer(1), m_target(target), m_message(message), m_period(periodMilliseconds)
{
    std::lock_guard lock(timerMutex());
    s_living = this;
    m_ticking = start(m_period, false);
}

RefreshTimer::~RefreshTimer()
{
    std::lock_guard lock(timerMutex());
    if (s_living == this)
        s_living = nullptr;
    stop();
}

void RefreshTimer::onTimer()
{
    if (!m_posted.exchange(true) && !plat::postMessage(m_target, m_message))
        m_posted = false;
}

void RefreshTimer::enable(bool on)
{
    std::lock_guard lock(timerMutex());
    m_enabled = on;
    if (on && !m_ticking)
        m_ticking = start(m_period, false);
    else if (!on && m_ticking)
        m_ticking = !stop();
}

void RefreshTimer::settle()
{
    std::lock_guard lock(timerMutex());
    // Taken under the lock: a note that comes after this finds the timer resting and starts it.
    if (activity::detail::g_noted.exchange(false) || !m_ticking)
        return;
    m_ticking = !stop();
}

bool RefreshTimer::isTicking() const
{
    std::lock_guard lock(timerMutex());
    return m_ticking;
}

void RefreshTimer::wake()
{
    std::lock_guard lock(timerMutex());
    RefreshTimer* timer = s_living;
    if (!timer || !timer->m_enabled || timer->m_ticking)
        return;
    // Its first tick at once, as a timer that never stopped would have ticked within a period.
    timer->m_ticking = timer->start(timer->m_period, false);
    timer->onTimer();
}

} // namespace vn
