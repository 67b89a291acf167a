// The exit timer's guard. VN_EXIT_AFTER_MS ends a program through a timer of the user-interface
// thread's loop, which a script that never ends keeps from firing. The guard watches the time
// on a thread of its own: once the program is due to end, a script run that lasts a whole grace
// period is interrupted (QuitRequest.h), so that the thread comes back to its loop and the timer
// ends the program as it always does; so is a handler that never ends while the program closes.
// A script that ends in time is not touched.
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
    // How long a script run may last past the due time before the guard interrupts it.
    static constexpr std::chrono::milliseconds grace{250};

    // The program is due to end `milliseconds` from now.
    explicit ExitDeadline(uint32_t milliseconds);
    // Stops watching.
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Due `milliseconds` from now again (the timer was started anew).
    void restart();

private:
    void watch();

    const std::chrono::milliseconds m_after;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_due;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace plat
