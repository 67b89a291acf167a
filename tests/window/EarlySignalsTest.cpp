// SIGINT, SIGTERM and SIGHUP are caught from the programs' first instant: one that comes at any
// moment of their first 0.3 s, while they load, start their display, open the project or run
// the script, is never lost and never kills them with the default action. kestrun and vnnet end
// through their own end: status 0, and the screenshot VN_SCREENSHOT asks for wherever the start
// got as far as a window (kestrun headless: its document's box was shown; vnnet: its script ran
// to its end). A signal that stops vnnet's script half-way ends it with status 1 and a line
// that says so, as its usage says of Ctrl+C while the script runs. Each signal is tried 20
// times a program, three programs at once, with and without a window, and SIGINT also on
// programs started as a script starts a job in the background (SIGINT ignored until the
// program takes it); the moments are random, one in each twentieth of the 0.3 s, and the
// failure names them. No signal is sent before the process runs code of its own, which shows
// as the C library mapped into it (the system loader at work): before that no program could
// take a signal, and a loaded machine may leave a process that long without a processor.
#include "QuitSignals.h"
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

constexpr int runs = 20;
constexpr int atOnce = 3;
constexpr auto firstMoments = std::chrono::milliseconds(300);
// Only against a program that never ends: one that ignores the signal or hangs fails all the same.
constexpr auto hangGuard = std::chrono::seconds(30) * buildSlowness;

struct EarlyCase {
    std::string name;
    bool kestrun; // else vnnet
    int signal;
};

void PrintTo(const EarlyCase& early, std::ostream* out) { *out << early.name; }

std::vector<EarlyCase> earlyCases()
{
    std::vector<EarlyCase> cases;
    for (bool kestrun : {true, false})
        for (const auto& [signal, word] : quitSignals)
            cases.push_back({std::string(kestrun ? "Kestrun" : "Vnnet") + word, kestrun, signal});
    return cases;
}

// One run: the program started, signalled at its moment, and how it ended.
struct SignalledRun {
    int index = 0;
    bool windowed = false;
    bool startedIgnoringInterrupts = false;
    std::chrono::milliseconds moment{};
    std::string picture, output, errors;
    std::unique_ptr<WindowedProgram> program;
    std::optional<WindowedProgram::End> end;

    std::string describe() const
    {
        std::ostringstream text;
        text << "run " << index << (windowed ? " in a window" : " headless")
             << (startedIgnoringInterrupts ? ", started ignoring SIGINT" : "") << ", signalled at " << moment.count()
             << " ms; output: " << vn::test::readFile(output) << "; errors: " << vn::test::readFile(errors);
        return text.str();
    }
};

// While it lives, programs started inherit SIGINT ignored, as a shell's background jobs do.
class IgnoringInterrupts {
public:
    IgnoringInterrupts()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &m_before);
    }
    ~IgnoringInterrupts() { sigaction(SIGINT, &m_before, nullptr); }
    IgnoringInterrupts(const IgnoringInterrupts&) = delete;
    IgnoringInterrupts& operator=(const IgnoringInterrupts&) = delete;

private:
    struct sigaction m_before = {};
};

// Until the process has the C library mapped (code of its own runs), looking often so that the
// moment stays; false when that never came.
bool untilItRunsItsOwnCode(int pid)
{
    const std::string maps = "/proc/" + std::to_string(pid) + "/maps";
    const auto end = Clock::now() + hangGuard;
    while (vn::test::readFile(maps).find("/libc.so") == std::string::npos) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

class EarlySignal : public OnXServer, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(EarlySignal, AtAnyMomentOfTheStartEndsTheProgramThroughItsOwnEnd)
{
    const EarlyCase& test = GetParam();
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    const std::string script = setting.folder() + "/page.vnnet";
    std::ofstream(script, std::ios::binary) << stayingScript;
    std::mt19937 random{std::random_device{}()};
    const int slice = int(firstMoments.count()) / runs;
    std::uniform_int_distribution<int> withinSlice(0, slice - 1);
    for (int first = 0; first < runs; first += atOnce) {
        std::vector<SignalledRun> batch;
        for (int index = first; index < std::min(runs, first + atOnce); ++index) {
            SignalledRun run;
            run.index = index;
            run.windowed = index % 2 == 1;
            run.startedIgnoringInterrupts = test.signal == SIGINT && index / 2 % 2 == 1;
            run.moment = std::chrono::milliseconds(index * slice + withinSlice(random));
            const std::string stem = setting.folder() + "/run" + std::to_string(index);
            run.picture = stem + ".png";
            run.output = stem + ".out";
            run.errors = stem + ".err";
            batch.push_back(std::move(run));
        }
        // Started together, each signalled at its own moment from its start.
        for (SignalledRun& run : batch) {
            std::map<std::string, std::string> environment{{"VN_SCREENSHOT", run.picture},
                                                           {"VN_DISPLAY", run.windowed ? "sdl" : "headless"}};
            // Headless, vnnet's page stays as long as the exit time says.
            if (!test.kestrun && !run.windowed)
                environment["VN_EXIT_AFTER_MS"] = "600000";
            std::optional<IgnoringInterrupts> ignoring;
            if (run.startedIgnoringInterrupts)
                ignoring.emplace();
            run.program = std::make_unique<WindowedProgram>(
                *m_x, setting, test.kestrun ? VN_KESTRUN : VN_VNNET,
                std::vector<std::string>{test.kestrun ? testProjectPath("loadbox") : script}, environment,
                WindowedProgram::Outputs{run.output, run.errors});
            ASSERT_TRUE(run.program->isStarted());
        }
        const auto started = Clock::now();
        std::vector<SignalledRun*> bySignalTime;
        for (SignalledRun& run : batch)
            bySignalTime.push_back(&run);
        std::sort(bySignalTime.begin(), bySignalTime.end(), [](SignalledRun* a, SignalledRun* b) { return a->moment < b->moment; });
        for (SignalledRun* run : bySignalTime) {
            std::this_thread::sleep_until(started + run->moment);
            ASSERT_TRUE(untilItRunsItsOwnCode(run->program->pid())) << "never ran code of its own: " << run->describe();
            ASSERT_TRUE(run->program->signal(test.signal)) << run->describe();
        }
        for (SignalledRun& run : batch)
            run.end = run.program->waitForEnd(hangGuard);
        for (const SignalledRun& run : batch) {
            ASSERT_TRUE(run.end) << "still running " << hangGuard.count() << " s after the signal: " << run.describe();
            ASSERT_TRUE(WIFEXITED(run.end->status))
                << "ended by the signal " << WTERMSIG(run.end->status) << ", not by the program: " << run.describe();
            const std::string output = vn::test::readFile(run.output);
            const std::string errors = vn::test::readFile(run.errors);
            const bool stoppedScript = !test.kestrun && errors.find("stopped by a quit request\n") != std::string::npos;
            EXPECT_EQ(WEXITSTATUS(run.end->status), stoppedScript ? 1 : 0) << run.describe();
            // Where the start got as far as a window, the picture of its end is written, whole.
            const bool hadAWindow = test.kestrun ? !run.windowed && errors.find("[message box]") != std::string::npos
                                                 : output == "e.out ready\n";
            const bool pictured = std::filesystem::exists(run.picture);
            if (hadAWindow) {
                EXPECT_TRUE(pictured) << "no screenshot: " << run.describe();
            }
            if (pictured) {
                EXPECT_GT(vn::test::pngSize(run.picture).cx, 0) << "a broken screenshot: " << run.describe();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EarlySignal, ::testing::ValuesIn(earlyCases()),
                         [](const ::testing::TestParamInfo<EarlyCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test
