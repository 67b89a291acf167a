#include "platform/gui/ExitDeadline.h"

#include "platform/gui/QuitRequest.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace plat {

std::optional<uint32_t> exitAfterMilliseconds()
{
    const char* after = std::getenv("VN_EXIT_AFTER_MS");
    if (!after)
        return std::nullopt;
    const long milliseconds = std::strtol(after, nullptr, 10);
    if (milliseconds <= 0)
        return std::nullopt;
    return uint32_t(std::min(milliseconds, 0x7FFFFFFFL));
}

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
    }
    m_changed.notify_all();
}

void ExitDeadline::watch()
{
    std::unique_lock lock(m_mutex);
    // Past the due time, every grace period: a script run that has lasted the whole period (no
    // other outermost run began meanwhile) keeps the thread from its loop, and is interrupted.
    // Runs that end sooner, the handlers that close the project among them, are not touched.
    std::optional<uint64_t> startedBefore;
    while (!m_stopping) {
        const auto limit = m_due + (startedBefore ? grace : std::chrono::milliseconds(0));
        if (std::chrono::steady_clock::now() < limit) {
            m_changed.wait_until(lock, limit);
            continue;
        }
        const ScriptRuns runs = scriptRuns();
        if (startedBefore && runs.running && runs.started == *startedBefore) {
            interruptScripts();
        }
        startedBefore = runs.started;
        m_due = std::chrono::steady_clock::now();
    }
}

} // namespace plat
