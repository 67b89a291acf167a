// vnnet ended while its network works: a timer ticking every millisecond into a counter that a
// display shows, the script sending its own signals into the counter meanwhile. Ctrl+C (SIGINT), kill (SIGTERM) and the window's close end it
// promptly at any moment, ticks in flight included (the page's teardown stops the timer while a
// tick may be updating the display). And Ctrl+C ends vnnet the same way with a window and
// without: status 1 and a line saying the script was stopped, as its usage says. VN_EXIT_AFTER_MS
// ends a script line that waits (a wait, a message box), with a window and without, and the
// window closed while a script line holds a message box ends vnnet with status 0.
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

// The promise made to a person at a terminal, in the normal build.
constexpr auto endBound = std::chrono::seconds(2) * buildSlowness;
constexpr int runs = 20;

// The timer at 1 ms and the script's own signals feed the counter together: both threads are at
// work when the end comes.
std::string tickingScript()
{
    std::string script = "new t SimpleTimer\n"
                         "default t.Period 0.001\n"
                         "new c IntCounter\n"
                         "new d IntegerDisplay at 10 10 120 24\n"
                         "connect t.Tic c.inc\n"
                         "connect c.val d.val\n"
                         "link\n"
                         "inject t.Start\n";
    for (int i = 0; i < 20000; ++i)
        script += "inject c.inc\nwait 1\n";
    return script;
}

const char* const stoppedLine = "stopped by a quit request";

// vnnet on a script of the test's folder, its standard output and error going to files there.
class VnnetStop : public OnXServerWithSetting {
protected:
    std::unique_ptr<WindowedProgram> start(const std::string& script,
                                           const std::map<std::string, std::string>& environment = {})
    {
        const std::string path = m_setting.folder() + "/script.vnnet";
        std::ofstream(path, std::ios::binary) << script;
        std::remove(output().c_str());
        std::remove(errors().c_str());
        return std::make_unique<WindowedProgram>(*m_x, m_setting, "/bin/sh",
            std::vector<std::string>{"-c", "exec \"$0\" \"$1\" >\"$2\" 2>\"$3\"", VN_VNNET, path, output(), errors()},
            environment);
    }
    std::string output() const { return m_setting.folder() + "/out.txt"; }
    std::string errors() const { return m_setting.folder() + "/errors.txt"; }
};

struct Ending {
    const char* name;
    int signal;          // 0: the window's close
    int status;          // as the usage says
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class VnnetStopsWhileTicking : public VnnetStop, public ::testing::WithParamInterface<Ending> {};

TEST_P(VnnetStopsWhileTicking, EndsWithinTwoSecondsAtAnyMoment)
{
    const Ending& ending = GetParam();
    for (int run = 0; run < runs; ++run) {
        auto program = start(tickingScript());
        ASSERT_TRUE(program->isStarted());
        auto page = waitForNewWindow(*m_x, "vnnet");
        ASSERT_TRUE(page) << "run " << run << ": vnnet never showed its window; errors: "
                          << vn::test::readFile(errors());
        // The moments spread over the first fifth of a second, some 200 ticks.
        const auto moment = std::chrono::milliseconds((run * 37) % 190 + run % 3);
        std::this_thread::sleep_for(moment);
        if (ending.signal)
            ASSERT_TRUE(program->signal(ending.signal));
        else
            m_x->closeWindow(page->id);
        auto end = program->waitForEnd(endBound);
        ASSERT_TRUE(end) << "run " << run << ", ended " << moment.count() << " ms after its window showed: vnnet "
                         << "still runs " << endBound.count() << " s after the " << ending.name << " (it hangs)";
        ASSERT_TRUE(WIFEXITED(end->status)) << "run " << run << ": ended by signal " << WTERMSIG(end->status)
                                            << " instead of through its own end";
        EXPECT_EQ(WEXITSTATUS(end->status), ending.status) << "run " << run << ", errors: "
                                                           << vn::test::readFile(errors());
        if (ending.signal) {
            EXPECT_NE(vn::test::readFile(errors()).find(stoppedLine), std::string::npos) << "run " << run;
        }
        // The server may give the next run's window the same id: this one is gone first.
        ASSERT_TRUE(m_x->waitUntilGone(page->id)) << "run " << run << ": the window outlived its program";
    }
}

INSTANTIATE_TEST_SUITE_P(Vnnet, VnnetStopsWhileTicking,
    ::testing::Values(Ending{"Interrupt", SIGINT, 1}, Ending{"Termination", SIGTERM, 1},
                      Ending{"WindowClose", 0, 0}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// Ctrl+C during the script's wait, with the page in a window and headless.
struct InterruptCase {
    const char* name;
    const char* display;
};

void PrintTo(const InterruptCase& interrupt, std::ostream* out) { *out << interrupt.name; }

class VnnetInterrupt : public VnnetStop, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(VnnetInterrupt, EndsWithStatusOneAndSaysSo)
{
    const bool windowed = std::string(GetParam().display) == "sdl";
    auto program = start("new e TextEcho\n"
                         "watch e.out\n"
                         "new shown TextDisplay at 10 10 200 24\n"
                         "link\n"
                         "inject e.in waiting\n"
                         "wait 60000\n"
                         "inject e.in after\n",
                         {{"VN_DISPLAY", GetParam().display}});
    ASSERT_TRUE(program->isStarted());
    if (windowed) {
        ASSERT_TRUE(waitForNewWindow(*m_x, "vnnet")) << "vnnet never showed its window";
    }
    ASSERT_TRUE(waitFor([&] { return vn::test::readFile(output()) == "e.out waiting\n"; }))
        << "the script never reached its wait; output: " << vn::test::readFile(output());
    // The watched line goes out while its inject still delivers: a signal in that moment stops
    // the script at the inject's line. Once that line is done the script waits; Ctrl+C comes then.
    std::this_thread::sleep_for(std::chrono::milliseconds(250) * buildSlowness);
    ASSERT_TRUE(program->signal(SIGINT));
    auto end = program->waitForEnd(endBound);
    ASSERT_TRUE(end) << "vnnet still runs " << endBound.count() << " s after Ctrl+C";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status)
                                        << " instead of through its own end";
    EXPECT_EQ(WEXITSTATUS(end->status), 1);
    EXPECT_EQ(vn::test::readFile(errors()), "vnnet: line 6: stopped by a quit request\n");
    EXPECT_EQ(vn::test::readFile(output()), "e.out waiting\n") << "the line after the wait ran";
}

INSTANTIATE_TEST_SUITE_P(Vnnet, VnnetInterrupt,
    ::testing::Values(InterruptCase{"InAWindow", "sdl"}, InterruptCase{"Headless", "headless"}),
    [](const ::testing::TestParamInfo<InterruptCase>& info) { return std::string(info.param.name); });

// A script whose line 6 shows a message box, with a line after it that shows it ran.
const char* const boxScript = "new m DisplayMessage\n"
                              "default m.title Exit time\n"
                              "new e TextEcho\n"
                              "watch e.out\n"
                              "link\n"
                              "inject m.showMsg hello\n"
                              "inject e.in after\n";
// A script whose line 5 waits ten minutes.
const char* const waitScript = "new e TextEcho\n"
                               "watch e.out\n"
                               "link\n"
                               "inject e.in waiting\n"
                               "wait 600000\n"
                               "inject e.in after\n";

struct ExitTimeCase {
    const char* name;
    const char* display;
    const char* script;
    const char* output; // what the script printed before the exit time, or in all
    const char* errors; // null: one line saying that VN_EXIT_AFTER_MS ended the script
};

void PrintTo(const ExitTimeCase& test, std::ostream* out) { *out << test.name; }

class VnnetExitTime : public VnnetStop, public ::testing::WithParamInterface<ExitTimeCase> {};

TEST_P(VnnetExitTime, EndsTheLineThatWaits)
{
    const ExitTimeCase& test = GetParam();
    const std::string milliseconds = std::to_string(1500 * buildSlowness);
    auto program = start(test.script, {{"VN_DISPLAY", test.display}, {"VN_EXIT_AFTER_MS", milliseconds}});
    ASSERT_TRUE(program->isStarted());
    auto end = program->waitForEnd(std::chrono::seconds(60));
    ASSERT_TRUE(end) << "vnnet still runs a minute after it started, VN_EXIT_AFTER_MS=" << milliseconds;
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0);
    EXPECT_EQ(vn::test::readFile(output()), test.output);
    const std::string told = vn::test::readFile(errors());
    if (test.errors) {
        EXPECT_EQ(told, test.errors);
    } else {
        // The line cut short is the box's or the wait's (a start slower than the exit time ends
        // the same way, at the first line that waits).
        EXPECT_TRUE(told.starts_with("vnnet: line ") && told.ends_with(": ended by VN_EXIT_AFTER_MS\n")
                    && told.find('\n') == told.size() - 1) << told;
    }
}

INSTANTIATE_TEST_SUITE_P(Vnnet, VnnetExitTime,
    ::testing::Values(ExitTimeCase{"BoxInAWindow", "sdl", boxScript, "", nullptr},
                      ExitTimeCase{"WaitInAWindow", "sdl", waitScript, "e.out waiting\n", nullptr},
                      ExitTimeCase{"WaitHeadless", "headless", waitScript, "e.out waiting\n", nullptr},
                      // Headless, the box answers at once and the script runs to its end.
                      ExitTimeCase{"BoxHeadless", "headless", boxScript, "e.out after\n",
                                   "[message box] Exit time | hello\n"}),
    [](const ::testing::TestParamInfo<ExitTimeCase>& info) { return std::string(info.param.name); });

TEST_F(VnnetStop, TheWindowClosedWhileAScriptBoxIsUpEndsItWithStatusZero)
{
    auto program = start(boxScript);
    ASSERT_TRUE(program->isStarted());
    auto page = waitForNewWindow(*m_x, "vnnet");
    ASSERT_TRUE(page) << "vnnet never showed its window";
    ASSERT_TRUE(m_x->waitForWindow([](const ShownWindow& window) { return window.name == "Exit time"; }))
        << "the box never showed: " << stackingText(*m_x);
    m_x->closeWindow(page->id);
    auto end = program->waitForEnd(endBound);
    ASSERT_TRUE(end) << "vnnet still runs " << endBound.count() << " s after its window was closed";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
    EXPECT_EQ(vn::test::readFile(errors()), "");
    EXPECT_EQ(vn::test::readFile(output()), "") << "the line after the box ran";
}

} // namespace
} // namespace window_test
