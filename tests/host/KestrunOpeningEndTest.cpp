// kestrun with the real player, headless, ended while it opens a page of 10,000 controls: the
// exit time and a quit signal end it within a second (status 0, the screenshot of what is shown
// written), as the page's opening runs in slices between which the loop's other work has its
// turn. (Made whole, the page held these ends for the whole opening, many seconds.)
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

using namespace host_test;

namespace {

constexpr int kControls = 10000;

class KestrunOpening : public KestrunPageRun {
protected:
    // Plain controls, nothing connected, on a grid inside the window. The document's load
    // handler says when the start page's opening begins (headless, a box is a line on standard
    // error).
    std::string pageSource() const override
    {
        return "document \"Big page\"\nwindow 640 480\nhandler OnLoadDocument()\n  MsgBox \"opening\"\nend handler\n"
            + vn::test::gridPage("Big", "IntegerSignaler", kControls, true, true);
    }
    // When the start page's opening began (the document's load handler said so); after the
    // hang guard when it never did.
    Clock::time_point openingBegun() const
    {
        waitForLine("opening");
        return Clock::now();
    }
};

TEST_F(KestrunOpening, TheExitTimeEndsTheOpeningWithinASecond)
{
    // Past the document's reading: the page's 10,000 controls are being made then.
    constexpr auto exitAfter = std::chrono::milliseconds(1000);
    const Clock::time_point started = Clock::now();
    const pid_t child = start(int(exitAfter.count()));
    ASSERT_GT(child, 0);
    const Clock::time_point opening = openingBegun();
    // From the exit time, or from the opening's start when the reading took longer (the end
    // then comes once the step under way, the reading, is done).
    expectEndWithin(child, std::max(started + exitAfter, opening), kEndBound, "its exit time");
}

TEST_F(KestrunOpening, AQuitSignalEndsTheOpeningWithinASecond)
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
        expectEndWithin(child, signalled, kEndBound, "the signal");
    }
}

} // namespace

#endif
