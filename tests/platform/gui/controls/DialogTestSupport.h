// For tests that drive modal windows with queued input: a regression that leaves a modal loop
// waiting would hang the test program, so a watchdog ends it with a message instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace plat::testing {

class ModalWatchdog {
public:
    explicit ModalWatchdog(std::chrono::seconds limit = std::chrono::seconds(60))
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "a modal loop did not end: the test is stuck\n");
                  std::abort();
              }
          })
    {
    }
    ~ModalWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace plat::testing
