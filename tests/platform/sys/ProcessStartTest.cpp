// The process's start as the system tells it: never before the moment its fork was asked for
// (an exit time counted from it would come early), and not long after it.
#include "platform/sys/ProcessStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The start a forked child finds for itself, in the steady clock's counts; none when it could
// not tell.
std::optional<Clock::rep> childStart()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        const std::optional<Clock::time_point> start = plat::processStart();
        const Clock::rep count = start ? start->time_since_epoch().count() : Clock::rep(-1);
        const bool written = ::write(ends[1], &count, sizeof count) == ssize_t(sizeof count);
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    Clock::rep count = -1;
    const bool read = child > 0 && ::read(ends[0], &count, sizeof count) == ssize_t(sizeof count);
    ::close(ends[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    if (!read || count < 0)
        return std::nullopt;
    return count;
}

TEST(ProcessStart, NeverBeforeTheForkAndWithinATickAfterIt)
{
    // The system keeps the start to a clock tick (10 ms): a start taken at the tick's beginning
    // was before the fork in nearly every run.
    for (int run = 0; run < 20; ++run) {
        const Clock::time_point before = Clock::now();
        const std::optional<Clock::rep> start = childStart();
        const Clock::time_point after = Clock::now();
        ASSERT_TRUE(start) << "the child could not tell its start";
        const Clock::time_point started{Clock::duration(*start)};
        EXPECT_GE(started, before) << "run " << run;
        EXPECT_LE(started, after + std::chrono::milliseconds(20)) << "run " << run;
    }
}

} // namespace
