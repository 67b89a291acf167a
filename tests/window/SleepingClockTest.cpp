// A page holding a clock generator of 2 s never waits for the clock's sleep: a move to another
// page, a new period (whose first tick follows at once), SIGTERM, the exit time and the window's
// close all happen at once, not when the sleep is over. The bound is far under the 2 s sleep
// and far over what the programs need with every core busy, so that no loaded machine decides
// the result; the times are the programs' own (the script's Timer) where they can be.
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <regex>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

constexpr auto hangGuard = std::chrono::seconds(60);
// What "at once" may take on a loaded machine: far under the 2 s the clock sleeps.
constexpr double boundSeconds = 0.8 * buildSlowness;

// Seconds since midnight by the local clock, as the script's Timer tells them.
double secondsSinceMidnight()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto fraction = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + double(fraction) / 1000.0;
}

// From one time of day to a later one, across midnight too.
double secondsBetween(double earlier, double later) { return later >= earlier ? later - earlier : later + 86400 - earlier; }

// The time a headless box line "... WHAT at SECONDS" tells; none when no such line was written.
std::optional<double> timeOfBox(const std::string& errors, const std::string& what)
{
    std::smatch found;
    if (!std::regex_search(errors, found, std::regex(what + " at ([0-9]+(\\.[0-9]+)?)")))
        return std::nullopt;
    return std::stod(found[1].str());
}

class SleepingClock : public OnXServerWithSetting {
protected:
    std::unique_ptr<WindowedProgram> start(const std::string& program, const std::string& argument,
                                           const std::map<std::string, std::string>& environment)
    {
        return std::make_unique<WindowedProgram>(*m_x, m_setting, program, std::vector<std::string>{argument},
                                                 environment, WindowedProgram::Outputs{output(), errors()});
    }
    std::string output() const { return m_setting.folder() + "/out.txt"; }
    std::string errors() const { return m_setting.folder() + "/errors.txt"; }
    // Until the headless box line of WHAT was written; its time.
    std::optional<double> waitForBox(const std::string& what)
    {
        std::optional<double> time;
        waitFor([&] { return bool(time = timeOfBox(vn::test::readFile(errors()), what)); });
        return time;
    }
};

TEST_F(SleepingClock, AMoveAskedDuringItsSleepEntersTheNextPageAtOnce)
{
    // The exit time counts from the program's start: the move comes well before it.
    auto run = start(VN_KESTRUN, testProjectPath("clockmove"),
                     {{"VN_DISPLAY", "headless"}, {"VN_EXIT_AFTER_MS", std::to_string(4000 * buildSlowness)}});
    ASSERT_TRUE(run->isStarted());
    ASSERT_TRUE(run->waitForEnd(hangGuard)) << "still running";
    const std::string lines = vn::test::readFile(errors());
    const std::optional<double> asked = timeOfBox(lines, "move asked");
    const std::optional<double> entered = timeOfBox(lines, "entered Next");
    ASSERT_TRUE(asked && entered) << lines;
    EXPECT_LT(secondsBetween(*asked, *entered), boundSeconds) << lines;
}

TEST_F(SleepingClock, ANewPeriodDuringItsSleepTicksAtOnce)
{
    // The clock sleeps 2 s after its tick at the link; 0.3 s later its period becomes 0.1 s. The
    // tick that follows at once comes before the line written 0.5 s after the new period.
    const std::string script = m_setting.folder() + "/retime.vnnet";
    std::ofstream(script, std::ios::binary) << "new c ClockGen\n"
                                               "new n IntCounter\n"
                                               "new shown IntegerDisplay at 10 10 120 24\n"
                                               "new e TextEcho\n"
                                               "connect c.tick n.inc\n"
                                               "connect n.val shown.val\n"
                                               "watch e.out\n"
                                               "default c.period 2\n"
                                               "link\n"
                                               "wait 300\n"
                                               "watch n.val\n"
                                               "inject e.in new period\n"
                                               "inject c.period 0.1\n"
                                               "wait 500\n"
                                               "inject e.in half a second later\n";
    auto run = start(VN_VNNET, script, {{"VN_DISPLAY", "headless"}});
    ASSERT_TRUE(run->isStarted());
    auto end = run->waitForEnd(hangGuard);
    ASSERT_TRUE(end && WIFEXITED(end->status)) << vn::test::readFile(errors());
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors());
    const std::string lines = vn::test::readFile(output());
    const size_t asked = lines.find("e.out new period\n");
    const size_t later = lines.find("e.out half a second later\n");
    ASSERT_NE(asked, std::string::npos) << lines;
    ASSERT_NE(later, std::string::npos) << lines;
    EXPECT_NE(lines.substr(asked, later - asked).find("n.val "), std::string::npos)
        << "no tick within half a second of the new period:\n" << lines;
}

TEST_F(SleepingClock, SigtermDuringItsSleepEndsTheProgramAtOnce)
{
    auto run = start(VN_KESTRUN, testProjectPath("slowclock"), {{"VN_DISPLAY", "headless"}});
    ASSERT_TRUE(run->isStarted());
    ASSERT_TRUE(waitForBox("linked")) << vn::test::readFile(errors());
    // Well into the clock's sleep: the tick it handed over before the link was delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(run->signal(SIGTERM));
    auto end = run->waitForEnd(hangGuard);
    ASSERT_TRUE(end && WIFEXITED(end->status)) << vn::test::readFile(errors());
    EXPECT_EQ(WEXITSTATUS(end->status), 0);
    EXPECT_LT(std::chrono::duration<double>(end->after).count(), boundSeconds);
}

TEST_F(SleepingClock, TheExitTimeDuringItsSleepEndsTheProgramAtOnce)
{
    // The exit time runs from the program's start, the libraries' loading included: it comes
    // once the network is linked (a few hundred milliseconds on a busy machine, times over in a
    // checking build), during one of the clock's sleeps.
    constexpr double exitAfter = 1.0 * buildSlowness;
    auto run = start(VN_KESTRUN, testProjectPath("slowclock"),
                     {{"VN_DISPLAY", "headless"}, {"VN_EXIT_AFTER_MS", std::to_string(int(exitAfter * 1000))}});
    ASSERT_TRUE(run->isStarted());
    auto end = run->waitForEnd(hangGuard);
    const double ended = secondsSinceMidnight();
    ASSERT_TRUE(end && WIFEXITED(end->status)) << vn::test::readFile(errors());
    EXPECT_EQ(WEXITSTATUS(end->status), 0);
    const std::optional<double> linked = timeOfBox(vn::test::readFile(errors()), "linked");
    ASSERT_TRUE(linked) << vn::test::readFile(errors());
    EXPECT_LT(secondsBetween(*linked, ended), exitAfter + boundSeconds) << "ended after the network was linked";
}

TEST_F(SleepingClock, ClosingTheWindowDuringItsSleepEndsTheProgramAtOnce)
{
    auto run = start(VN_KESTRUN, testProjectPath("slowclock"), {{"VN_DISPLAY", "sdl"}});
    ASSERT_TRUE(run->isStarted());
    auto window = waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(window) << vn::test::readFile(errors());
    // The box that says the network is linked: the clock sleeps once it is answered.
    ASSERT_TRUE(answerMessageBoxes(*m_x, "VBScript", 1)) << stackingText(*m_x);
    m_x->closeWindow(window->id);
    auto end = run->waitForEnd(hangGuard);
    ASSERT_TRUE(end && WIFEXITED(end->status)) << vn::test::readFile(errors());
    EXPECT_EQ(WEXITSTATUS(end->status), 0);
    EXPECT_LT(std::chrono::duration<double>(end->after).count(), boundSeconds);
}

} // namespace
} // namespace window_test
