// kestrun with the real player, headless, on a start page of 40,000 widgets (sliders, lists,
// editors): the exit time comes while the page opens, a quarter or half of the way through an
// opening this machine measured just before (at most 6 s of it: a slow build's opening is
// longer); the program ends within about a second of it (status 0, the picture written), and
// the page, whose opening the exit time stopped, is not entered after it. A run whose opening
// was quicker, done before its exit time, tells nothing and is tried again shorter. Fixed exit
// times do not serve: the opening takes from under 2 s to many, with the machine and its load.
// (The exit time once counted from the loop's start, after the opening: the program ended 4 to
// 6 s late, the page entered.)
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

#include <optional>

using namespace host_test;

namespace {

constexpr int kWidgets = 40000;
const std::string kEntered = "[message box] VBScript | entered";

// The share of the measured opening after which the exit time comes.
struct Share {
    int numerator;
    int denominator;
    const char* name;
};

class KestrunWidgetPage : public KestrunPageRun, public testing::WithParamInterface<Share> {
protected:
    std::string pageSource() const override
    {
        return "document \"Widgets\"\nwindow 640 480\n" + vn::test::widgetPage("Widgets", kWidgets, true, "    MsgBox \"entered\"\n");
    }
    // How long the program takes from its start to the page's entry, measured on a run of its
    // own (ended by a signal once it entered), or `longest` when it takes longer (an exit time
    // within that still comes during the opening).
    Clock::duration opening(Clock::duration longest)
    {
        const Clock::time_point started = Clock::now();
        const pid_t child = start(0);
        if (child <= 0)
            return Clock::duration::zero();
        const Clock::duration took = waitForLine(kEntered, longest) ? Clock::now() - started : longest;
        ::kill(child, SIGTERM);
        waitForEnd(child);
        return took;
    }
};

TEST_P(KestrunWidgetPage, TheExitTimeEndsTheOpeningAndThePageIsNotEntered)
{
    Clock::duration whole = opening(std::chrono::seconds(6) * VN_BUILD_SLOWNESS);
    ASSERT_GT(whole, Clock::duration::zero()) << "the program did not start";
    // A run that entered the page before its exit time did not test it (this opening was quicker
    // than the measured one): again, with a share of that run's opening.
    for (int run = 0; run < 3; ++run) {
        const auto exitAfter = std::chrono::duration_cast<std::chrono::milliseconds>(whole * GetParam().numerator / GetParam().denominator);
        SCOPED_TRACE("the opening took " + seconds(whole) + "; exit time " + std::to_string(exitAfter.count()) + " ms");
        const Clock::time_point started = Clock::now();
        const pid_t child = start(int(exitAfter.count()));
        ASSERT_GT(child, 0);
        std::optional<Clock::time_point> entered;
        expectEndWithin(child, started + exitAfter, kEndBound, "its exit time", [&] {
            if (!entered && vn::test::readFile(errors()).find(kEntered) != std::string::npos)
                entered = Clock::now();
        });
        if (!entered && vn::test::readFile(errors()).find(kEntered) != std::string::npos)
            entered = Clock::now();
        if (!entered)
            return;
        // Seen within a look (5 ms) of the exit time: entered before it.
        ASSERT_LT(*entered, started + exitAfter + std::chrono::milliseconds(5))
            << "the page was entered " << seconds(*entered - started - exitAfter) << " after the exit time: "
            << vn::test::readFile(errors()).substr(0, 2000);
        whole = *entered - started;
    }
    FAIL() << "three runs' openings ended before their exit times";
}

INSTANTIATE_TEST_SUITE_P(ExitTimes, KestrunWidgetPage, testing::Values(Share{1, 4, "AQuarterIn"}, Share{1, 2, "HalfwayIn"}),
                         [](const testing::TestParamInfo<Share>& info) { return std::string(info.param.name); });

} // namespace

#endif
