// A timer faster than its network: a 1 ms timer each of whose ticks has a repeater send many
// signals into a counter, so that one tick takes many periods to deliver. The ticks the page falls
// behind on merge and a delivery yields to the loop after a slice, so every way of ending such a
// run ends it within a moment of its time: the exit time, SIGTERM, SIGINT, SIGHUP, a wait then the
// timer's Stop, and the window's close, the page painted meanwhile and its picture written.
// (Each tick queued, and one delivery running them all, made batches that grew without end: the
// ends came a minute late, and a window stayed black.)
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include "platform/draw/PngWriter.h"
#include "support/ProgramRun.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

// What "within a moment" may take on a loaded machine; the flood held these ends for a minute.
constexpr auto endBound = std::chrono::seconds(3) * buildSlowness;
// How long the flood goes on before the end is asked: queued ticks would hold the loop for good.
constexpr auto floodTime = std::chrono::seconds(3);

// Signals the repeater sends at each tick (0.18 s of work beside other builds): a checking
// build's tick would outlast the bounds, holding the wait's end (a tick under way is delivered
// whole) and the count's next picture.
constexpr int signalsPerTick = floodSignalsPerTick;

// The flood, then a line that says it began, then `ending`.
std::string floodScript(const std::string& ending)
{
    return "new t SimpleTimer\n"
           "default t.Period 0.001\n"
           "new r SigRepeat\n"
           "default r.count " + std::to_string(signalsPerTick) + "\n"
           "new c IntCounter\n"
           "connect t.Tic r.sig\n"
           "connect r.rep c.inc\n"
           "new e TextEcho\n"
           "watch e.out\n"
           "link\n"
           "inject t.Start\n"
           "inject e.in flooding\n" + ending;
}

class Flood : public OnXServerWithSetting {
protected:
    // vnnet on the script, headless, its standard output and error going to files.
    std::unique_ptr<WindowedProgram> startVnnet(const std::string& script,
                                                std::map<std::string, std::string> environment = {})
    {
        const std::string path = m_setting.folder() + "/flood.vnnet";
        std::ofstream(path, std::ios::binary) << script;
        environment["VN_DISPLAY"] = "headless";
        return start("/bin/sh", {"-c", "exec \"$0\" \"$1\" >\"$2\" 2>\"$3\"", VN_VNNET, path, output(), errors()},
                     environment);
    }
    // kestrun on the flood project (its ticks as long as the script's), its standard output and
    // error going to files.
    std::unique_ptr<WindowedProgram> startKestrun(const std::map<std::string, std::string>& environment)
    {
        const std::string project = floodProject(m_setting.folder(), "flood");
        if (project.empty())
            return nullptr;
        return start(VN_KESTRUN, {project}, environment);
    }
    std::unique_ptr<WindowedProgram> start(const std::string& program, const std::vector<std::string>& arguments,
                                           const std::map<std::string, std::string>& environment)
    {
        std::remove(output().c_str());
        std::remove(errors().c_str());
        m_started = Clock::now();
        return std::make_unique<WindowedProgram>(*m_x, m_setting, program, arguments, environment,
                                                 WindowedProgram::Outputs{output(), errors()});
    }
    // Until the script said the flood began.
    bool waitForFlooding()
    {
        return waitFor([&] { return vn::test::readFile(output()).find("e.out flooding") != std::string::npos; });
    }
    std::string output() const { return m_setting.folder() + "/out.txt"; }
    std::string errors() const { return m_setting.folder() + "/errors.txt"; }
    std::string picture() const { return m_setting.folder() + "/flood.png"; }

    Clock::time_point m_started;
};

std::string seconds(Clock::duration duration)
{
    return std::to_string(std::chrono::duration<double>(duration).count()) + " s";
}

// ---- vnnet, headless: the signals, the exit time, a wait then Stop ---------------------------

struct Ending {
    const char* name;
    int signal;                 // sent once the flood has gone on for floodTime; 0: none
    int status;                 // as vnnet's usage says
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class VnnetFlood : public Flood, public ::testing::WithParamInterface<Ending> {};

TEST_P(VnnetFlood, ASignalEndsTheRunWithinAMoment)
{
    const Ending& ending = GetParam();
    auto program = startVnnet(floodScript("wait 100000\n"));
    ASSERT_TRUE(program->isStarted());
    ASSERT_TRUE(waitForFlooding()) << vn::test::readFile(errors());
    std::this_thread::sleep_for(floodTime);
    ASSERT_TRUE(program->signal(ending.signal));
    auto end = program->waitForEnd(endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after the " << ending.name;
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), ending.status) << vn::test::readFile(errors());
    EXPECT_NE(vn::test::readFile(errors()).find("stopped by a quit request"), std::string::npos)
        << vn::test::readFile(errors());
}

INSTANTIATE_TEST_SUITE_P(Ways, VnnetFlood,
    ::testing::Values(Ending{"Interrupt", SIGINT, 1}, Ending{"Termination", SIGTERM, 1},
                      Ending{"HangUp", SIGHUP, 1}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(Flood, TheExitTimeEndsVnnetOnTime)
{
    const auto exitAfter = std::chrono::milliseconds(4000 * buildSlowness);
    auto program = startVnnet(floodScript("wait 100000\n"), {{"VN_EXIT_AFTER_MS", std::to_string(exitAfter.count())}});
    ASSERT_TRUE(program->isStarted());
    ASSERT_TRUE(waitForFlooding()) << vn::test::readFile(errors());
    ASSERT_LT(Clock::now() - m_started, exitAfter) << "the flood began after the exit time";
    auto end = program->waitForEnd(exitAfter + endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after the exit time";
    const auto late = Clock::now() - m_started - exitAfter;
    EXPECT_LT(late, endBound) << "ended " << seconds(late) << " after its time";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
}

TEST_F(Flood, AWaitEndsOnTimeAndTheTimersStopComesAtOnce)
{
    const auto wait = std::chrono::milliseconds(floodTime);
    auto program = startVnnet(floodScript("wait " + std::to_string(wait.count()) + "\ninject t.Stop\ninject e.in stopped\n"));
    ASSERT_TRUE(program->isStarted());
    ASSERT_TRUE(waitForFlooding()) << vn::test::readFile(errors());
    const auto flooding = Clock::now();
    auto end = program->waitForEnd(wait + endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after the wait's end";
    EXPECT_LT(Clock::now() - flooding, wait + endBound);
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
    EXPECT_EQ(vn::test::readFile(output()), "e.out flooding\ne.out stopped\n");
}

// ---- vnnet, headless: a timer into four chains of many adders -----------------------------
// A 1 ms timer into a counter whose value runs down four chains of 10,000 adders each (connected
// after the link): each tick is tens of milliseconds of work, and the page holds 40,000 views.
// The exit time and SIGTERM end it within about a second, teardown included, and a Stop after
// a wait comes at once. (The paint search,
// which sorted every waiting window for each paint, and the idle pass over every view, held
// these ends for over a minute.)

// What "within about a second" may take on a loaded machine, teardown of the 40,000 included
// (as the kestrun ending tests allow): an end at the exit time came 0.95 s late beside one other
// suite, 2.0-2.1 s late beside two, 3.4 s late with the cores busy 2.6 times over (the bound
// grows with that: underLoad).
constexpr auto chainsEndBound = std::chrono::seconds(3) * buildSlowness;
// Long enough for the page to be made before its exit time, on a loaded machine too.
constexpr auto chainsExitAfter = std::chrono::seconds(40) * buildSlowness;
// A checking build takes far longer than its usual slowness on chains this deep (the thread
// checker hashes the whole call stack at each allocation, and a tick goes 10,000 handlers deep;
// the teardown of 40,000 processors alone took 7.4 s there): its chains are a quarter as long,
// still many periods of work a tick.
constexpr int chainLength = buildSlowness == 1 ? 10000 : 2500;

std::string chainsScript(const std::string& ending)
{
    std::ostringstream script;
    script << "new t SimpleTimer\ndefault t.Period 0.001\nnew c IntCounter\nconnect t.Tic c.inc\n";
    for (int chain = 1; chain <= 4; ++chain)
        for (int i = 1; i <= chainLength; ++i)
            script << "new a" << chain << "_" << i << " IntAdd\n";
    script << "new e TextEcho\nwatch e.out\nlink\n";
    for (int chain = 1; chain <= 4; ++chain) {
        script << "connect c.val a" << chain << "_1.a\n";
        for (int i = 2; i <= chainLength; ++i)
            script << "connect a" << chain << "_" << i - 1 << ".res a" << chain << "_" << i << ".a\n";
    }
    script << "inject t.Start\ninject e.in flooding\n" << ending;
    return script.str();
}

TEST_F(Flood, FourLongChainsEndAtTheExitTime)
{
    auto program = startVnnet(chainsScript("wait 1000000\n"), {{"VN_EXIT_AFTER_MS", std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(chainsExitAfter).count())}});
    ASSERT_TRUE(program->isStarted());
    ASSERT_TRUE(waitFor([&] { return vn::test::readFile(output()).find("e.out flooding") != std::string::npos; },
                        chainsExitAfter)) << vn::test::readFile(errors());
    ASSERT_LT(Clock::now() - m_started, chainsExitAfter) << "the flood began after the exit time";
    const Clock::duration endBound = underLoad(chainsEndBound);
    auto end = program->waitForEnd(chainsExitAfter + endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after the exit time";
    const auto late = Clock::now() - m_started - chainsExitAfter;
    EXPECT_LT(late, endBound) << "ended " << seconds(late) << " after its time";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
}

TEST_F(Flood, FourLongChainsEndAtOnceOnSigterm)
{
    auto program = startVnnet(chainsScript("wait 1000000\n"));
    ASSERT_TRUE(program->isStarted());
    ASSERT_TRUE(waitFor([&] { return vn::test::readFile(output()).find("e.out flooding") != std::string::npos; },
                        chainsExitAfter)) << vn::test::readFile(errors());
    std::this_thread::sleep_for(floodTime);
    const Clock::duration endBound = underLoad(chainsEndBound);
    const auto asked = Clock::now();
    ASSERT_TRUE(program->signal(SIGTERM));
    auto end = program->waitForEnd(endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after SIGTERM";
    EXPECT_LT(Clock::now() - asked, endBound);
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 1) << vn::test::readFile(errors());
    EXPECT_NE(vn::test::readFile(errors()).find("stopped by a quit request"), std::string::npos)
        << vn::test::readFile(errors());
}

// The timer's Stop after a wait comes as soon as the wait is over, not the minute later that
// ticks piled up behind the wait made it (how soon is for the benchmarks to tell).
constexpr auto stopBound = std::chrono::seconds(10) * buildSlowness;

TEST_F(Flood, FourLongChainsStopAfterAWaitWithoutDelay)
{
    constexpr auto wait = std::chrono::milliseconds(3000);
    auto program = startVnnet(chainsScript("wait " + std::to_string(wait.count()) + "\ninject t.Stop\ninject e.in stopped\n"));
    ASSERT_TRUE(program->isStarted());
    ASSERT_TRUE(waitFor([&] { return vn::test::readFile(output()).find("e.out flooding") != std::string::npos; },
                        chainsExitAfter)) << vn::test::readFile(errors());
    const auto flooding = Clock::now();
    ASSERT_TRUE(waitFor([&] { return vn::test::readFile(output()).find("e.out stopped") != std::string::npos; },
                        wait + stopBound)) << "no Stop " << seconds(stopBound) << " after the wait's end";
    EXPECT_LT(Clock::now() - flooding, wait + stopBound);
    auto end = program->waitForEnd(stopBound);
    ASSERT_TRUE(end) << "still running " << seconds(stopBound) << " after its last line";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
}

// ---- kestrun: headless with its picture, and in a window ----------------------------------

TEST_F(Flood, KestrunHeadlessEndsAtTheExitTimeWithItsPicture)
{
    const auto exitAfter = std::chrono::milliseconds(4000 * buildSlowness);
    auto program = startKestrun({{"VN_DISPLAY", "headless"}, {"VN_EXIT_AFTER_MS", std::to_string(exitAfter.count())},
                                 {"VN_SCREENSHOT", picture()}});
    ASSERT_TRUE(program && program->isStarted()) << "the flood project could not be made";
    auto end = program->waitForEnd(exitAfter + endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after the exit time";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
    plat::Surface written;
    EXPECT_TRUE(plat::readPng(picture(), written)) << "no picture written; " << vn::test::readFile(errors());
}

TEST_F(Flood, KestrunInAWindowShowsTheCountGoingOnAndClosesAtOnce)
{
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could be started";
    auto program = startKestrun({{"VN_SCREENSHOT", picture()}});
    ASSERT_TRUE(program && program->isStarted()) << "the flood project could not be made";
    auto client = waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(client) << "kestrun never showed its window " << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == client->id; })) << "the manager never focused the window";
    // The display shows the count moving on, again and again, while the flood goes on.
    plat::Surface shown = m_x->picture(client->rect);
    for (int change = 0; change < 3; ++change) {
        ASSERT_TRUE(waitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            plat::Surface now = m_x->picture(client->rect);
            if (pictureDifferences(now, shown).empty())
                return false;
            shown = std::move(now);
            return true;
        }, endBound)) << "the page showed the same picture for " << seconds(endBound) << " (change " << change << ")";
    }
    m_x->keyDown("Alt_L");
    m_x->pressKey("F4");
    m_x->keyUp("Alt_L");
    auto end = program->waitForEnd(endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after Alt+F4";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
    plat::Surface written;
    EXPECT_TRUE(plat::readPng(picture(), written)) << "no picture written; " << vn::test::readFile(errors());
}

} // namespace
} // namespace window_test
