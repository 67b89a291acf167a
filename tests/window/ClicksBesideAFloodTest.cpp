// Clicks beside a flood, played by kestrun under a window manager as a person plays them: a 1 ms
// timer whose every tick takes about 100 ms of the user-interface thread (a million signals into a
// counter, fewer in a checking build), and a button clicked 30 times, in pairs 40 ms apart, whose up goes to a counter and to
// a handler that sends it on into a second counter. A click taken while a tick runs waits behind
// the next tick, and its pair's second click comes meanwhile: every click still runs the handler
// once. The Report button's box title tells the network's count, the handler's runs and the
// second counter, all equal to the clicks.
#include "KestrunOnAProject.h"

#include <thread>

namespace window_test {
namespace {

// Places in the page of the tests' project "clickflood".
constexpr plat::Rect kClick{10, 10, 110, 40};
constexpr plat::Rect kReport{10, 60, 110, 90};

using ClicksBesideAFlood = KestrunOnAProject;

TEST_F(ClicksBesideAFlood, EveryClickRunsItsHandlerOnce)
{
    ASSERT_NO_FATAL_FAILURE(startAWindowManager());
    // A checking build's ticks are shorter, still many times the 40 ms between a pair's clicks:
    // under the thread checker 50,000 signals took some 10 s a tick, and the 16 ticks the clicks
    // wait behind outlasted the test's patience.
    ASSERT_NO_FATAL_FAILURE(startOn(floodProject(m_setting.folder(), "clickflood", floodSignalsPerTick / 10)));
    // The flood has begun: the page's first ticks run.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    constexpr int pairs = 15;
    for (int pair = 0; pair < pairs; ++pair) {
        m_x->click(middleOf(kClick));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        m_x->click(middleOf(kClick));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    m_x->click(middleOf(kReport));
    const std::string told = "clicks " + std::to_string(2 * pairs) + " handled " + std::to_string(2 * pairs) +
                             " sent on " + std::to_string(2 * pairs);
    const std::optional<ShownWindow> box =
        m_x->waitForWindow([](const ShownWindow& w) { return w.name.rfind("clicks ", 0) == 0; }, patience);
    ASSERT_TRUE(box) << "no report: " << stackingText(*m_x);
    EXPECT_EQ(box->name, told);
}

} // namespace
} // namespace window_test
