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
using vn::test::pngSize;
using vn::test::readFile;

namespace {

constexpr int kChainLength = 10000;
// The end of the run past its time (a sanitizer build is that many times slower). On a machine
// with a few cores free the end comes 0.3 to 1 s after its time, most of it the teardown of the
// 40,000 processors and the picture; beside the rest of the suite (this very page's other tests
// among it) that stretches past two seconds, so the bound is four: far below the minutes the
// page once took to play at all.
constexpr auto kEndBound = std::chrono::seconds(4) * VN_BUILD_SLOWNESS;
// The exit time, counted once the start (the page's opening) is over; one that comes while the
// start still runs ends that, so it is longer than the opening on a loaded machine too (the page
// opens in some 6 s on an idle one). Also how long the page may take to play.
constexpr auto kExitAfter = std::chrono::seconds(30) * VN_BUILD_SLOWNESS;
// What the sink's handler writes for each tick that reached it.
const std::string kTickLine = "[message box] VBScript | tick ";

class KestrunFlood : public KestrunPageRun {
protected:
    void SetUp() override
    {
        KestrunPageRun::SetUp();
        std::ostringstream source;
        source << "document \"Flood\"\nwindow 640 480\npage \"Chains\" start\n"
               << "  plugcompo Go 0 0 14 14\n    processor Starter\n    connect init -> Clock.Start\n  end plugcompo\n"
               << "  plugcompo Clock 16 0 14 14\n    processor SimpleTimer\n    input Period real 0.001\n";
        for (int chain = 1; chain <= 4; ++chain)
            source << "    connect Tic -> C" << chain << ".inc\n";
        source << "  end plugcompo\n";
        // The adders on a grid that goes on below the window.
        for (int chain = 1; chain <= 4; ++chain) {
            source << "  plugcompo C" << chain << " " << 16 * (chain + 1) << " 0 14 14\n    processor IntCounter\n"
                   << "    connect val -> A" << chain << "_1.a\n  end plugcompo\n";
            for (int i = 1; i <= kChainLength; ++i) {
                const int cell = (chain - 1) * kChainLength + i + 40;
                source << "  plugcompo A" << chain << "_" << i << " " << cell % 40 * 16 << " " << cell / 40 * 16
                       << " 14 14\n    processor IntAdd\n";
                if (i < kChainLength)
                    source << "    connect res -> A" << chain << "_" << i + 1 << ".a\n";
                else if (chain == 1)
                    source << "    connect res -> Watch.val\n";
                source << "  end plugcompo\n";
            }
        }
        source << "  plugcompo Watch 0 16 14 14\n    processor IntegerWatcher\n    connect newVal -> Shown.val\n"
                  "  end plugcompo\n  plugcompo Shown 16 16 14 14\n    processor IntegerScriptSink\n"
                  "    handler SendInteger(Val)\n      MsgBox \"tick \" & Val\n    end handler\n  end plugcompo\nend page\n";
        writeDocument(source.str());
    }
    // Whether the sink saw `count` ticks within `guard`.
    bool waitForTicks(Clock::duration guard, size_t count = 1) const { return waitForLine(kTickLine, guard, count); }
};

TEST_F(KestrunFlood, TheExitTimeEndsThePlayingFloodWithinSeconds)
{
    const pid_t child = start(int(std::chrono::milliseconds(kExitAfter).count()));
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitForTicks(kExitAfter)) << "no tick before the exit time; " << readFile(errors()).substr(0, 2000);
    // The loop began, and the exit time with it, just before the first tick came (a tick's
    // delivery down the chain earlier).
    const Clock::time_point playing = Clock::now();
    const int status = waitForEnd(child, kExitAfter + kHangGuard);
    const auto late = Clock::now() - (playing + kExitAfter);
    EXPECT_EQ(status, 0) << readFile(errors()).substr(0, 2000);
    EXPECT_LT(late, kEndBound) << "ended " << seconds(late) << " after its exit time";
    EXPECT_EQ(pngSize(screenshot()), (plat::Size{640, 480})) << readFile(errors()).substr(0, 2000);
}

TEST_F(KestrunFlood, SigtermEndsThePlayingFloodWithinSeconds)
{
    const pid_t child = start(0);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitForTicks(kExitAfter)) << "no tick; " << readFile(errors()).substr(0, 2000);
    // The flood goes on a while: ticks keep coming.
    ASSERT_TRUE(waitForTicks(kExitAfter, 10)) << "the ticks stopped; " << readFile(errors()).substr(0, 2000);
    const Clock::time_point signalled = Clock::now();
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    const int status = waitForEnd(child);
    const auto took = Clock::now() - signalled;
    EXPECT_EQ(status, 0) << readFile(errors()).substr(0, 2000);
    EXPECT_LT(took, kEndBound) << "ended " << seconds(took) << " after SIGTERM";
    EXPECT_EQ(pngSize(screenshot()), (plat::Size{640, 480})) << readFile(errors()).substr(0, 2000);
}

} // namespace

#endif
