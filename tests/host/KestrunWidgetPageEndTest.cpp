// kestrun with the real player, headless, on a start page of 40,000 widgets (sliders, lists,
// editors): the exit time, 2 s or 3 s, comes while the page opens; the program ends within about
// a second of it (status 0, the picture written), and the page, whose opening the exit time
// stopped, is not entered. (The exit time once counted from the loop's start, after the opening:
// the program ended 4 to 6 s late, the page entered.)
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

using namespace host_test;

namespace {

constexpr int kWidgets = 40000;
const std::string kEntered = "[message box] VBScript | entered";

class KestrunWidgetPage : public KestrunPageRun, public testing::WithParamInterface<int> {
protected:
    std::string pageSource() const override
    {
        return "document \"Widgets\"\nwindow 640 480\n" + vn::test::widgetPage("Widgets", kWidgets, true, "    MsgBox \"entered\"\n");
    }
};

TEST_P(KestrunWidgetPage, TheExitTimeEndsTheOpeningAndThePageIsNotEntered)
{
    const auto exitAfter = std::chrono::milliseconds(GetParam()) * VN_BUILD_SLOWNESS;
    const Clock::time_point started = Clock::now();
    const pid_t child = start(int(exitAfter.count()));
    ASSERT_GT(child, 0);
    expectEndWithin(child, started + exitAfter, kEndBound, "its exit time");
    EXPECT_EQ(vn::test::readFile(errors()).find(kEntered), std::string::npos)
        << "the page was entered: " << vn::test::readFile(errors()).substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(ExitTimes, KestrunWidgetPage, testing::Values(2000, 3000),
                         [](const testing::TestParamInfo<int>& info) { return "After" + std::to_string(info.param) + "ms"; });

} // namespace

#endif
