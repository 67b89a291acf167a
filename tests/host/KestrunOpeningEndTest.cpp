// kestrun with the real player, headless, ended while it opens a page of 10,000 controls: the
// exit time and a quit signal end it within a second (status 0, the screenshot of what is shown
// written), as the page's opening runs in slices between which the loop's other work has its
// turn. (Made whole, the page held these ends for the whole opening, many seconds.)
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

#include <algorithm>

using namespace host_test;
using vn::test::pngSize;
using vn::test::readFile;

namespace {

constexpr int kControls = 10000;
// The bound an ending keeps, past its time (a sanitizer build is that many times slower). On an
// idle machine the end comes 0.6 to 0.9 s after its time, most of it the teardown of the controls
// made so far and the picture; beside the rest of the suite that stretches to two seconds and
// more, so the bound is four: still far below the whole opening the end once waited for.
constexpr auto kEndBound = std::chrono::seconds(4) * VN_BUILD_SLOWNESS;

class KestrunOpening : public KestrunPageRun {
protected:
    void SetUp() override
    {
        KestrunPageRun::SetUp();
        // Plain controls, nothing connected, on a grid inside the window.
        std::ostringstream source;
        // The document's load handler says when the start page's opening begins (headless, a
        // box is a line on standard error).
        source << "document \"Big page\"\nwindow 640 480\nhandler OnLoadDocument()\n  MsgBox \"opening\"\n"
                  "end handler\npage \"Big\" start\n";
        for (int i = 0; i < kControls; ++i)
            source << "  plugcompo S" << i << " " << (i % 40) * 16 << " " << (i / 40) * 16 % 480
                   << " 14 14\n    processor IntegerSignaler\n  end plugcompo\n";
        source << "end page\n";
        writeDocument(source.str());
    }
    // When the start page's opening began (the document's load handler said so); after the
    // hang guard when it never did.
    Clock::time_point openingBegun() const
    {
        waitForLine("opening");
        return Clock::now();
    }
};

TEST_F(KestrunOpening, TheExitTimeEndsTheOpeningWithinSeconds)
{
    // Past the document's reading: the page's 10,000 controls are being made then.
    constexpr auto exitAfter = std::chrono::milliseconds(1000);
    const Clock::time_point started = Clock::now();
    const pid_t child = start(int(exitAfter.count()));
    ASSERT_GT(child, 0);
    const Clock::time_point opening = openingBegun();
    const int status = waitForEnd(child);
    // From the exit time, or from the opening's start when the reading took longer (the end
    // then comes once the step under way, the reading, is done).
    const auto late = Clock::now() - std::max(started + exitAfter, opening);
    EXPECT_EQ(status, 0) << readFile(errors());
    EXPECT_LT(late, kEndBound) << "ended " << seconds(late) << " after its exit time";
    EXPECT_EQ(pngSize(screenshot()), (plat::Size{640, 480})) << readFile(errors());
}

TEST_F(KestrunOpening, AQuitSignalEndsTheOpeningWithinSeconds)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = start(0);
        ASSERT_GT(child, 0);
        // Once the start page's opening is well under way.
        openingBegun();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Clock::time_point signalled = Clock::now();
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = waitForEnd(child);
        const auto took = Clock::now() - signalled;
        EXPECT_EQ(status, 0) << readFile(errors());
        EXPECT_LT(took, kEndBound) << "ended " << seconds(took) << " after the signal";
        EXPECT_EQ(pngSize(screenshot()), (plat::Size{640, 480})) << readFile(errors());
    }
}

} // namespace

#endif
