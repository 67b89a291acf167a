// kestrun with the real player, headless, on a page flooded by its timer: a Starter starts a 1 ms
// SimpleTimer into four IntCounters, each the head of a chain of 10,000 IntAdd (40,000
// processors, each tick tens of milliseconds of work), the end of one chain shown through an
// IntegerWatcher in a script sink. Once the page plays (the sink has seen ticks), the exit time
// and SIGTERM end it within about a second, teardown included (status 0, the screenshot
// written). (Each adder's default token once went down the whole rest of its chain as the page
// opened, N * N / 2 deliveries a chain: the page took minutes to play.)
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

using namespace host_test;
using vn::test::readFile;

namespace {

// A checking build takes far longer than its usual slowness on chains this deep (the thread
// checker hashes the whole call stack at each allocation, and a tick goes 10,000 handlers
// deep): there the page's chains are a quarter as long, which still makes each tick many
// periods of work and the page's teardown the bulk of the end.
constexpr int kChainLength = VN_BUILD_SLOWNESS == 1 ? 10000 : 2500;
// The exit time, counted from the start: longer than the opening on a loaded machine too (the
// page opens in some 6 s on an idle one), so that the page plays before it. Also how long the page
// may take to play. A checking build's shorter chains play within some 100 s under the thread
// checker at load: 200 s, which keeps the run within the tests' 300 s timeout.
constexpr auto kExitAfter = std::chrono::seconds(VN_BUILD_SLOWNESS == 1 ? 60 : 200);
// What the sink's handler writes for each tick that reached it.
const std::string kTickLine = "[message box] VBScript | tick ";

class KestrunFlood : public KestrunPageRun {
protected:
    std::string pageSource() const override
    {
        return vn::test::fourChainsDocument(kChainLength, "      MsgBox \"tick \" & Val\n");
    }
    // Whether the sink saw `count` ticks within `guard`.
    bool waitForTicks(Clock::duration guard, size_t count = 1) const { return waitForLine(kTickLine, guard, count); }
};

TEST_F(KestrunFlood, TheExitTimeEndsThePlayingFloodWithinASecond)
{
    const Clock::time_point started = Clock::now();
    const pid_t child = start(int(std::chrono::milliseconds(kExitAfter).count()));
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitForTicks(kExitAfter)) << "no tick before the exit time; " << readFile(errors()).substr(0, 2000);
    expectEndWithin(child, started + kExitAfter, kEndBound, "its exit time");
}

TEST_F(KestrunFlood, SigtermEndsThePlayingFloodWithinASecond)
{
    const pid_t child = start(0);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitForTicks(kExitAfter)) << "no tick; " << readFile(errors()).substr(0, 2000);
    // The flood goes on a while: ticks keep coming.
    ASSERT_TRUE(waitForTicks(kExitAfter, 10)) << "the ticks stopped; " << readFile(errors()).substr(0, 2000);
    const Clock::time_point signalled = Clock::now();
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    expectEndWithin(child, signalled, kEndBound, "SIGTERM");
}

} // namespace

#endif
