// The setting VN_EXIT_AFTER_MS and the exit timer's guard. VN_EXIT_AFTER_MS ends a program
// through a timer of the user-interface thread's loops, which a script that never ends keeps
// from firing. The guard watches the time on a thread of its own: once the program is due to
// end, a script run that lasts a whole grace period is interrupted (QuitRequest.h), so that the
// thread comes back to its loop and the timer ends the program as it always does; so is a
// handler that never ends while the program closes. A script that ends in time is not touched.
// While the program is still starting (before its message loop), the program is ending once
// the guard interrupts a run: a quit request for the exit time, so that nothing more of the start
// happens.
#pragma once

#include "platform/gui/QuitRequest.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace plat {

// VN_EXIT_AFTER_MS as the programs take it: unset or empty, no time; a whole number of
// milliseconds from 1 to maxExitAfterMilliseconds (digits only), that time; any other value is
// refused, with a text that names the variable and the value.
struct ExitAfterSetting {
    std::optional<uint32_t> milliseconds;
    std::string refusal; // empty unless the value is refused
};
constexpr uint32_t maxExitAfterMilliseconds = 0x7FFFFFFF;
ExitAfterSetting exitAfterSetting();
// The time of a value that is not refused; none for a refused value.
std::optional<uint32_t> exitAfterMilliseconds();

class ExitDeadline {
public:
    // How long a script run may last past the due time before the guard interrupts it.
    static constexpr std::chrono::milliseconds grace = endingGrace;

    // The program, still starting, is due to end `milliseconds` from now.
    explicit ExitDeadline(uint32_t milliseconds);
    // Stops watching.
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Due `milliseconds` from now again: the start is over and the loop's timer was started.
    void restart();
    // The start is over and the loop's timer was started; the due time stays.
    void loopBegun();

private:
    void watch();

    const std::chrono::milliseconds m_after;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_due;
    bool m_stopping = false;
    bool m_starting = true;
    std::thread m_thread;
};

} // namespace plat
