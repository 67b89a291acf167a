// Every source of a page gets its turn, and a handler only one at a time. A timer of 1 ms whose
// handler takes 30 ms leaves a timer of 500 ms beside it on time and the exit time kept, and its
// Stop drops what it had waiting (headless: each tick of the slow timer is a box line on standard
// error with its time). In a window, a 20 ms timer whose handler shows a box shows one box at a
// time, and a signal ends the program with its box open at once; so does a tab strip whose kept
// tab's restore and a timer's selections fire one handler; a box held open while timers and a
// clock feed the page is followed by the next boxes, each shown.
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <csignal>
#include <regex>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

using std::chrono::milliseconds;

std::string seconds(Clock::duration duration)
{
    return std::to_string(std::chrono::duration<double>(duration).count()) + " s";
}

// ---- two timers, headless -------------------------------------------------------------------

// The fast timer's handler's time, and what a tick may be late beyond it: the loop's own turns,
// a slower build's more.
constexpr milliseconds handlerTime{30};
constexpr milliseconds lateness{100 * buildSlowness};
// What the program's end takes after its exit time on a machine with every core busy (the
// project's close, its windows, the process's own end): far below the seconds of ticks a timer
// with a slow handler once queued ahead of it.
constexpr milliseconds endingTime{500 * buildSlowness};
// The exit times count from the program's start, before the page began: a slower build starts
// that many times slower (over 2 s under the thread checker on a busy machine, which left no time
// for the slow timer's ticks), and has its exit times as many times later.

class TwoTimers : public OnXServerWithSetting {
protected:
    struct Run {
        std::optional<WindowedProgram::End> end;
        Clock::duration beganToEnd{};   // from the page's first handler to the program's end
        std::string errors;
    };
    // kestrun on the two timers, headless, until it ends at its exit time.
    Run play(milliseconds exitAfter)
    {
        const std::string errors = m_setting.folder() + "/errors.txt";
        WindowedProgram program(*m_x, m_setting, VN_KESTRUN, {testProjectPath("twotimers")},
                                {{"VN_DISPLAY", "headless"}, {"VN_EXIT_AFTER_MS", std::to_string(exitAfter.count())}},
                                WindowedProgram::Outputs{m_setting.folder() + "/out.txt", errors});
        Run run;
        EXPECT_TRUE(program.isStarted());
        if (!program.isStarted())
            return run;
        const bool began = waitFor([&] {
            std::this_thread::sleep_for(milliseconds(2));
            return vn::test::readFile(errors).find("| began") != std::string::npos;
        });
        const auto beganAt = Clock::now();
        run.end = program.waitForEnd(exitAfter + patience);
        run.beganToEnd = Clock::now() - beganAt;
        run.errors = vn::test::readFile(errors);
        EXPECT_TRUE(began) << run.errors;
        return run;
    }
    struct Tick {
        int number;
        int at;      // milliseconds after the page began
        int after;   // fast handler runs after its stop
    };
    static std::vector<Tick> ticks(const std::string& errors)
    {
        std::vector<Tick> found;
        const std::regex line("slow ([0-9]+) at ([0-9]+) ms, fast runs after its stop: ([0-9]*)");
        for (std::sregex_iterator it(errors.begin(), errors.end(), line), end; it != end; ++it)
            found.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3].length() ? std::stoi((*it)[3]) : 0});
        return found;
    }
};

TEST_F(TwoTimers, TheSlowTimerTicksOnTimeBesideAFastTimerWithASlowHandlerAndTheExitTimeHolds)
{
    // The exit time counts from the program's start: three of the slow timer's ticks come before
    // it also when the start takes a second on a busy machine.
    const milliseconds exitAfter{3000 * buildSlowness};
    const Run run = play(exitAfter);
    ASSERT_TRUE(run.end) << "still running long after the exit time: " << run.errors;
    ASSERT_TRUE(WIFEXITED(run.end->status)) << "ended by signal " << WTERMSIG(run.end->status);
    EXPECT_EQ(WEXITSTATUS(run.end->status), 0) << run.errors;
    // The exit timer started before the page's first handler ran.
    EXPECT_LT(run.beganToEnd, exitAfter + handlerTime + endingTime) << "ended " << seconds(run.beganToEnd)
                                                                  << " after the page began\n" << run.errors;
    const std::vector<Tick> slow = ticks(run.errors);
    ASSERT_GE(slow.size(), 3u) << run.errors;
    for (const Tick& tick : slow) {
        const milliseconds due{500 * tick.number};
        EXPECT_LT(milliseconds(tick.at), due + handlerTime + lateness) << "tick " << tick.number << "\n" << run.errors;
    }
}

TEST_F(TwoTimers, TheFastTimersStopDropsWhatItHadWaiting)
{
    // The fifth slow tick comes 2.5 s after the page began; the exit time counts from the
    // program's start, which takes over half a second on a loaded machine.
    const Run run = play(milliseconds(5000 * buildSlowness));
    ASSERT_TRUE(run.end) << run.errors;
    const std::vector<Tick> slow = ticks(run.errors);
    // The fourth tick stops the fast timer; the fifth tells how often its handler ran since:
    // the one run handed to it before the stop, at most.
    ASSERT_GE(slow.size(), 5u) << run.errors;
    EXPECT_LE(slow[4].after, 1) << run.errors;
}

// ---- boxes in a window ----------------------------------------------------------------------

class BoxesOfAHandler : public OnXServerWithSetting {
protected:
    void play(const std::string& project)
    {
        m_errors = m_setting.folder() + "/errors.txt";
        m_program = std::make_unique<WindowedProgram>(*m_x, m_setting, VN_KESTRUN,
            std::vector<std::string>{testProjectPath(project)}, std::map<std::string, std::string>{},
            WindowedProgram::Outputs{m_setting.folder() + "/out.txt", m_errors});
        ASSERT_TRUE(m_program->isStarted());
    }
    std::string errors() const { return vn::test::readFile(m_errors); }

    // The project played while its handler's first box stays open `open`: that box alone was
    // shown; answered, the next box comes, and after `then` no two were ever shown at once. A
    // SIGTERM then ends the program at once, its box open.
    void oneBoxAtATime(const std::string& project, milliseconds open, milliseconds then)
    {
        MapWatch watch(*m_x);
        ASSERT_NO_FATAL_FAILURE(play(project));
        const std::optional<ShownWindow> box = waitForNewWindow(*m_x, "VBScript");
        ASSERT_TRUE(box) << "no box came: " << stackingText(*m_x);
        std::this_thread::sleep_for(open);
        EXPECT_EQ(watch.mapped("VBScript"), 1) << stackingText(*m_x);
        EXPECT_EQ(watch.mostMappedAtOnce("VBScript"), 1) << stackingText(*m_x);
        m_x->click(messageBoxButton(*box));
        ASSERT_TRUE(m_x->waitUntilGone(box->id)) << "OK did not answer the box";
        const std::optional<ShownWindow> next = waitForNewWindow(*m_x, "VBScript", {box->id});
        ASSERT_TRUE(next) << "no box after the first: " << stackingText(*m_x);
        std::this_thread::sleep_for(then);
        EXPECT_EQ(watch.mostMappedAtOnce("VBScript"), 1) << stackingText(*m_x);
        ASSERT_TRUE(m_program->signal(SIGTERM));
        const auto end = m_program->waitForEnd(std::chrono::seconds(1) * buildSlowness);
        ASSERT_TRUE(end) << "still running a second after SIGTERM with its box open";
        ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
        EXPECT_EQ(WEXITSTATUS(end->status), 0) << errors();
    }

    std::unique_ptr<WindowedProgram> m_program;
    std::string m_errors;
};

TEST_F(BoxesOfAHandler, ATwentyMillisecondTimerShowsOneBoxAtATimeAndASignalEndsItAtOnce)
{
    // 250 ticks with the box open: they wait for the handler's return and merge behind the
    // open box, so the next box comes at once after the answer.
    oneBoxAtATime("boxtimer", milliseconds(5000), milliseconds(0));
}

TEST_F(BoxesOfAHandler, ATabStripsRestoredTabAndATimersSelectionsShowOneBoxOfItsHandlerAtATime)
{
    // Ten ticks select the next tab with the first box open: they wait for its handler's return.
    oneBoxAtATime("tabbox", milliseconds(3000), milliseconds(1000));
}

TEST_F(BoxesOfAHandler, ABoxHeldOpenWhileTimersFeedThePageIsFollowedByBoxesThatShow)
{
    MapWatch watch(*m_x);
    ASSERT_NO_FATAL_FAILURE(play("heldbox"));
    const std::optional<ShownWindow> held = waitForNewWindow(*m_x, "VBScript");
    ASSERT_TRUE(held) << "no box came: " << stackingText(*m_x);
    // Held a while, as a user away from the screen: the box timer ticks twice meanwhile. (The
    // watch reads the boxes' names while they are up.)
    std::this_thread::sleep_for(std::chrono::seconds(11));
    EXPECT_TRUE(m_x->isShown(held->id)) << "the held box went: " << stackingText(*m_x);
    EXPECT_EQ(watch.mostMappedAtOnce("VBScript"), 1) << stackingText(*m_x);
    m_x->click(messageBoxButton(*held));
    ASSERT_TRUE(m_x->waitUntilGone(held->id)) << "OK did not answer the box";
    // The four boxes after it each show, and each waits for its answer.
    std::vector<unsigned long> taken{held->id};
    for (int later = 1; later <= 4; ++later) {
        const std::optional<ShownWindow> box = waitForNewWindow(*m_x, "VBScript", taken);
        ASSERT_TRUE(box) << "box " << later << " after the held one never showed: " << stackingText(*m_x) << "\n"
                         << errors();
        std::this_thread::sleep_for(milliseconds(500));
        EXPECT_TRUE(m_x->isShown(box->id)) << "box " << later << " went unanswered";
        EXPECT_EQ(watch.mostMappedAtOnce("VBScript"), 1) << stackingText(*m_x);
        taken.push_back(box->id);
        m_x->click(messageBoxButton(*box));
        ASSERT_TRUE(m_x->waitUntilGone(box->id)) << "OK did not answer box " << later;
    }
    EXPECT_GE(watch.mapped("VBScript"), 5) << stackingText(*m_x);
    // None answered unseen: such a box writes its line on standard error, as without a display.
    EXPECT_EQ(errors().find("[message box]"), std::string::npos) << errors();
}

} // namespace
} // namespace window_test
