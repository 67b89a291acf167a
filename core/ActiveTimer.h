// ActiveTimer: a periodic or one-shot timer whose onTimer runs on the platform's timer
// thread, never on the thread that started it. The constructor holds a timer resolution
// (period) for the object's whole life. A derived class should call stop() in its own
// destructor, so that no onTimer call runs while its part of the object is destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vn {

class ActiveTimer {
public:
    // Clamps the requested resolution to the timer device's period range and begins that
    // period; when the device cannot be asked, the resolution is 0 and no period is begun.
    explicit ActiveTimer(int resolutionMilliseconds);
    virtual ~ActiveTimer();
    ActiveTimer(const ActiveTimer&) = delete;
    ActiveTimer& operator=(const ActiveTimer&) = delete;

    // Starts a timer event with that delay, periodic unless oneShot; false when the platform
    // refuses. An event still running is stopped first.
    bool start(int delayMilliseconds, bool oneShot);
    // Kills the running event; true when none was running or the kill succeeded.
    bool stop();

    // Called on the timer thread at every event.
    virtual void onTimer() {}

    int resolution() const { return m_resolution; }

private:
    int m_resolution;
    bool m_periodBegun;
    uint32_t m_eventId;
    bool m_oneShot;
    // A one-shot event fired, so the platform forgot it. Shared with the event's callback, which
    // sets it after onTimer: the object may be gone by then (ended by its own tick).
    std::shared_ptr<std::atomic<bool>> m_fired;
};

} // namespace vn
