// What the stress tests share: a watchdog that ends a hung program, the thread that moves the
// test clock, and waiting for a condition.
#pragma once

#include "core/HandOff.h"
#include "platform/sys/Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace stress {

// Fails the program when the test has not finished in time: a deadlock would hang it.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock<std::mutex> lock(m_lock);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "watchdog: no progress in time, hung while %s\n", m_phase.load());
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    void phase(const char* what) { m_phase = what; }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<const char*> m_phase{"setting up"};
    std::thread m_thread;
};

// Advances the test clock by `step` milliseconds, then pauses for `pause` of real time (none:
// as fast as the timers' callbacks allow), until stopped.
class Ticking {
public:
    explicit Ticking(uint64_t step = 1, std::chrono::microseconds pause = std::chrono::microseconds(0))
        : m_thread([this, step, pause] {
              while (!m_stop.load()) {
                  plat::TestClock::advance(step);
                  if (pause.count())
                      std::this_thread::sleep_for(pause);
              }
          })
    {
    }
    ~Ticking() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Waits until the condition holds, delivering meanwhile what workers handed to this thread (the
// tests' thread plays the user-interface thread).
template <class Condition>
void waitFor(Condition condition)
{
    while ((vn::HandOff::engine()->deliver(), !condition()))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace stress
