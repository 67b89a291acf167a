// The exit timer's guard. VN_EXIT_AFTER_MS ends a program through a timer of the user-interface
// thread's loop, which a script that never ends keeps from firing. The guard watches the time
// on a thread of its own: once the program is due to end and a short grace has passed, it
// interrupts the scripts (QuitRequest.h), so that the thread comes back to its loop and the
// timer ends the program as it always does. A script that ends in time is not touched.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

// VN_EXIT_AFTER_MS when it is set to a positive number of milliseconds.
std::optional<uint32_t> exitAfterMilliseconds();

class ExitDeadline {
public:
    // How long after the due time the guard waits before it interrupts.
    static constexpr std::chrono::milliseconds grace{250};

    // The program is due to end `milliseconds` from now.
    explicit ExitDeadline(uint32_t milliseconds);
    // Stops watching.
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Due `milliseconds` from now again (the timer was started anew).
    void restart();
    // Whether the guard has interrupted the scripts.
    bool hasInterrupted() const;

private:
    void watch();

    const std::chrono::milliseconds m_after;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_due;
    bool m_stopping = false;
    bool m_interrupted = false;
    std::thread m_thread;
};

} // namespace plat
