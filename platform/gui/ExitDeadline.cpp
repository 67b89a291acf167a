#include "platform/gui/ExitDeadline.h"

#include "platform/gui/QuitCause.h"
#include "platform/gui/QuitRequest.h"
#include "platform/sys/EndingWaits.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace plat {

ExitAfterSetting exitAfterSetting()
{
    ExitAfterSetting setting;
    const char* after = std::getenv("VN_EXIT_AFTER_MS");
    if (!after || !*after)
        return setting;
    const std::string_view text = after;
    uint64_t milliseconds = 0;
    bool whole = text.size() <= 10;
    for (char digit : text) {
        whole = whole && digit >= '0' && digit <= '9';
        if (whole)
            milliseconds = milliseconds * 10 + uint64_t(digit - '0');
    }
    if (!whole || milliseconds == 0 || milliseconds > maxExitAfterMilliseconds) {
        setting.refusal = "VN_EXIT_AFTER_MS=\"" + std::string(text) + "\" is not a whole number of milliseconds from 1 to "
            + std::to_string(maxExitAfterMilliseconds);
        return setting;
    }
    setting.milliseconds = uint32_t(milliseconds);
    return setting;
}

std::optional<uint32_t> exitAfterMilliseconds() { return exitAfterSetting().milliseconds; }

ExitDeadline::ExitDeadline(uint32_t milliseconds)
    : m_after(milliseconds)
    , m_due(std::chrono::steady_clock::now() + m_after)
    , m_thread([this] { watch(); })
{
}

ExitDeadline::~ExitDeadline()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ExitDeadline::restart()
{
    {
        std::lock_guard lock(m_mutex);
        m_due = std::chrono::steady_clock::now() + m_after;
        m_starting = false;
    }
    m_changed.notify_all();
}

void ExitDeadline::loopBegun()
{
    {
        std::lock_guard lock(m_mutex);
        m_starting = false;
    }
    m_changed.notify_all();
}

void ExitDeadline::watch()
{
    std::unique_lock lock(m_mutex);
    // Past the due time, every grace period: a script run that has lasted the whole period (no
    // other outermost run began meanwhile) keeps the thread from its loop, and is interrupted.
    // Runs that end sooner are not touched. What the program's close runs while the watch lasts
    // (a Class_Terminate) is watched as any handler.
    LastingRunWatch runs;
    bool due = false;
    while (!m_stopping) {
        const auto limit = m_due + (due ? grace : std::chrono::milliseconds(0));
        if (std::chrono::steady_clock::now() < limit) {
            m_changed.wait_until(lock, limit);
            continue;
        }
        // The program is due to end: nothing of the platform waits any more.
        if (!due)
            endWaits();
        due = true;
        if (runs.runLasted()) {
            if (m_starting && !quitRequested())
                requestQuitFor(QuitCause::ExitTime);
            else
                interruptScripts();
        }
        m_due = std::chrono::steady_clock::now();
    }
}

} // namespace plat
