#include "core/ActiveTimer.h"

#include "platform/sys/MultimediaTimer.h"

#include <algorithm>

namespace vn {

ActiveTimer::ActiveTimer(int resolutionMilliseconds)
    : m_resolution(0), m_periodBegun(false), m_eventId(0), m_oneShot(false)
{
    plat::TimerCapabilities capabilities;
    if (!plat::timerDeviceCapabilities(capabilities))
        return;
    const int64_t clamped = std::clamp<int64_t>(resolutionMilliseconds, capabilities.minimumPeriod,
                                                capabilities.maximumPeriod);
    m_resolution = static_cast<int>(clamped);
    m_periodBegun = plat::beginTimerPeriod(static_cast<uint32_t>(m_resolution));
}

ActiveTimer::~ActiveTimer()
{
    stop();
    if (m_periodBegun)
        plat::endTimerPeriod(static_cast<uint32_t>(m_resolution));
}

bool ActiveTimer::start(int delayMilliseconds, bool oneShot)
{
    // A second event would otherwise run on unnoticed, and on after this object is gone.
    stop();
    if (delayMilliseconds < 0)
        return false;
    m_fired = std::make_shared<std::atomic<bool>>(false);
    m_oneShot = oneShot;
    const plat::TimerId id = plat::setTimerEvent(
        static_cast<uint32_t>(delayMilliseconds), static_cast<uint32_t>(m_resolution),
        [this, oneShot, fired = m_fired](plat::TimerId) {
            onTimer();
            // Once a one-shot event is forgotten by the platform, stop() may see this flag and
            // let the object go.
            if (oneShot)
                fired->store(true);
        },
        oneShot ? plat::TimerKind::oneShot : plat::TimerKind::periodic);
    m_eventId = id;
    return id != 0;
}

bool ActiveTimer::stop()
{
    if (m_eventId == 0)
        return true;
    if (plat::killTimerEvent(m_eventId) || (m_oneShot && m_fired && m_fired->load())) {
        m_eventId = 0;
        return true;
    }
    return false;
}

} // namespace vn
