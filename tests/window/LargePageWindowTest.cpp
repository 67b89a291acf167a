// kestrun in a window under a window manager, on a page of four chains of 10,000 adders fed by a
// 1 ms timer (40,000 controls): the window shows within a second of the start, the opening going
// on behind it (the window once showed only after the whole opening, 4 to 6 s), and once the page
// plays, every way of ending it (SIGINT, SIGTERM, SIGHUP, Alt+F4, the frame's close button) ends
// the program within about a second, teardown included, with status 0.
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include "support/LargePages.h"
#include "support/ProgramRun.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

// A checking build's chains are a quarter as long (its handlers far slower), its bounds longer.
constexpr int kChainLength = buildSlowness == 1 ? 10000 : 2500;
// "Within a second", with slack for a machine with every core busy. Its work up to the window
// is a second of one core: on a machine busy beyond its cores (each program a third of a core at
// a load of three times the cores) it takes as many times longer, and so does the bound. The
// window shown only after the whole opening took 4 to 6 s.
constexpr auto kShowBound = std::chrono::milliseconds(2000) * buildSlowness;
constexpr auto kEndBound = std::chrono::seconds(3) * buildSlowness;

std::string seconds(Clock::duration duration)
{
    return std::to_string(std::chrono::duration<double>(duration).count()) + " s";
}

class LargePageWindow : public OnXServerWithSetting {
protected:
    // The document packed into the test's folder; empty when it could not be.
    std::string project() const
    {
        // The chain's end also shows in a display, which tells the page plays.
        std::string source = vn::test::fourChainsDocument(kChainLength);
        const std::string shown = "    connect res -> Watch.val\n";
        source.insert(source.find(shown) + shown.size(), "    connect res -> Count.val\n");
        source.insert(source.rfind("end page"), "  plugcompo Count 40 16 120 20\n    processor IntegerDisplay\n  end plugcompo\n");
        return packProject(m_setting.folder(), "chains", source);
    }
    std::unique_ptr<WindowedProgram> start(const std::string& path)
    {
        m_started = Clock::now();
        return std::make_unique<WindowedProgram>(*m_x, m_setting, VN_KESTRUN, std::vector<std::string>{path},
                                                 std::map<std::string, std::string>{},
                                                 WindowedProgram::Outputs{"", errors()});
    }
    std::string errors() const { return m_setting.folder() + "/errors.txt"; }

    Clock::time_point m_started;
};

TEST_F(LargePageWindow, TheWindowShowsWithinASecondOfTheStart)
{
    const std::string path = project();
    ASSERT_NE(path, "") << "the project could not be packed";
    auto program = start(path);
    ASSERT_TRUE(program->isStarted());
    auto shown = m_x->waitForWindow([](const ShownWindow& window) { return window.name == "Player Window"; });
    ASSERT_TRUE(shown) << "kestrun never showed its window " << stackingText(*m_x);
    const auto after = Clock::now() - m_started;
    const Clock::duration bound = underLoad(kShowBound);
    EXPECT_LT(after, bound) << "the window showed " << seconds(after) << " after the start (bound " << seconds(bound)
                            << " at this load)";
    EXPECT_EQ(shown->rect.width(), 640);
    EXPECT_EQ(shown->rect.height(), 480);
    ASSERT_TRUE(program->signal(SIGTERM));
    auto end = program->waitForEnd(patience);
    ASSERT_TRUE(end) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
}

struct Ending {
    const char* name;
    int signal;          // 0: through the window
    bool altF4 = false;  // else the frame's close button
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class LargePageEnding : public LargePageWindow, public ::testing::WithParamInterface<Ending> {};

TEST_P(LargePageEnding, EndsThePlayingPageWithinASecond)
{
    const Ending& ending = GetParam();
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could be started";
    const std::string path = project();
    ASSERT_NE(path, "") << "the project could not be packed";
    auto program = start(path);
    ASSERT_TRUE(program->isStarted());
    auto client = waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(client) << "kestrun never showed its window " << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == client->id; })) << "the manager never focused the window";
    // The page plays once its display shows the count moving on.
    const plat::Rect count{client->rect.left + 40, client->rect.top + 16, client->rect.left + 160, client->rect.top + 36};
    plat::Surface before = m_x->picture(count);
    ASSERT_TRUE(waitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !pictureDifferences(m_x->picture(count), before).empty();
    }, patience * 4)) << "the page never played; " << vn::test::readFile(errors()).substr(0, 2000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Clock::time_point asked = Clock::now();
    if (ending.signal) {
        ASSERT_TRUE(program->signal(ending.signal));
    } else if (ending.altF4) {
        m_x->keyDown("Alt_L");
        m_x->pressKey("F4");
        m_x->keyUp("Alt_L");
    } else {
        m_x->closeWindow(client->id);
    }
    auto end = program->waitForEnd(kEndBound + patience);
    ASSERT_TRUE(end) << "still running after the " << ending.name;
    const auto late = Clock::now() - asked;
    EXPECT_LT(late, kEndBound) << "ended " << seconds(late) << " after the " << ending.name;
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors()).substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Ways, LargePageEnding,
    ::testing::Values(Ending{"Interrupt", SIGINT}, Ending{"Termination", SIGTERM}, Ending{"HangUp", SIGHUP},
                      Ending{"AltF4", 0, true}, Ending{"CloseButton", 0, false}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace
} // namespace window_test
