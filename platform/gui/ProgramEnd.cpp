#include "platform/gui/ProgramEnd.h"

#include "platform/gui/QuitRequest.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// The time the end began, in the clock's ticks (0: not yet), and the status it ends with.
std::atomic<Clock::rep> s_begun{0};
std::atomic<int32_t> s_exitCode{0};
std::atomic<bool> s_cutting{false};

} // namespace

void cutLongTeardownsAtTheEnd() { s_cutting = true; }

void beginProgramEnd(int32_t exitCode)
{
    Clock::rep none = 0;
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (s_begun.compare_exchange_strong(none, now == 0 ? 1 : now))
        s_exitCode = exitCode;
}

bool teardownOverdue()
{
    const Clock::rep begun = s_begun.load();
    return s_cutting.load() && begun != 0 && Clock::now() - Clock::time_point(Clock::duration(begun)) >= endingGrace;
}

void endProcessNow()
{
    std::fflush(nullptr);
    std::quick_exit(s_exitCode.load());
}

} // namespace plat
