// SIGINT, SIGTERM and SIGHUP are caught from the programs' first instant: one that comes at any
// moment of their first 0.3 s, while they load, start their display, open the project or run
// the script, is never lost and never kills them with the default action. kestrun and vnnet end
// through their own end: status 0, and the screenshot VN_SCREENSHOT asks for wherever the start
// got as far as a window (kestrun headless: its document's box was shown; vnnet: its script ran
// to its end); where no screenshot is written, standard error says why. A signal that stops
// vnnet's script half-way ends it with status 1 and a line that says so, as its usage says of
// Ctrl+C while the script runs. Each signal is tried 20 times a program, three programs at
// once, with and without a window; the moments are random, one in each twentieth of the 0.3 s,
// and the failure names them. SIGTERM is also sent at each moment of a table through the first
// 0.15 s, one program at a time. No signal is sent before the process runs code of its own,
// which shows as the C library mapped into it (the system loader at work): before that no
// program could take a signal, and a loaded machine may leave a process that long without a
// processor. (A signal the program was started to ignore stays ignored: IgnoredSignalsTest.)
#include "QuitSignals.h"
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <map>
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
    std::chrono::milliseconds moment{};
    std::string picture, output, errors;
    std::unique_ptr<WindowedProgram> program;
    std::optional<WindowedProgram::End> end;

    std::string describe() const
    {
        std::ostringstream text;
        text << "run " << index << (windowed ? " in a window" : " headless") << ", signalled at " << moment.count()
             << " ms; output: " << vn::test::readFile(output) << "; errors: " << vn::test::readFile(errors);
        return text.str();
    }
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

// Standard error says why no screenshot of `picture` was written.
bool toldWhyNoScreenshot(const std::string& errors, const std::string& picture)
{
    return errors.find("screenshot not written: " + picture + ": ") != std::string::npos;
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
            } else {
                EXPECT_TRUE(toldWhyNoScreenshot(errors, run.picture)) << run.describe();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EarlySignal, ::testing::ValuesIn(earlyCases()),
                         [](const ::testing::TestParamInfo<EarlyCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test

namespace window_test {
namespace {

// SIGTERM at each moment of the first 0.15 s (from the process's own code on), kestrun and vnnet,
// headless and in a window: the program ends through its own end, status 0 (1 for vnnet's
// script stopped half-way), with the screenshot, or a line that says why there is none.
struct EarlyTermCase {
    std::string name;
    bool kestrun;
    bool windowed;
};

void PrintTo(const EarlyTermCase& early, std::ostream* out) { *out << early.name; }

class EarlySigterm : public OnXServerWithSetting, public ::testing::WithParamInterface<EarlyTermCase> {};

TEST_P(EarlySigterm, AtEachMomentWritesTheScreenshotOrSaysWhyNot)
{
    const EarlyTermCase& test = GetParam();
    const std::string script = m_setting.folder() + "/page.vnnet";
    std::ofstream(script, std::ios::binary) << stayingScript;
    for (int moment : {0, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 135, 150}) {
        const std::string stem = m_setting.folder() + "/at" + std::to_string(moment);
        const std::string picture = stem + ".png", output = stem + ".out", errors = stem + ".err";
        std::map<std::string, std::string> environment{{"VN_SCREENSHOT", picture},
                                                       {"VN_DISPLAY", test.windowed ? "sdl" : "headless"}};
        if (!test.kestrun && !test.windowed)
            environment["VN_EXIT_AFTER_MS"] = "600000";
        WindowedProgram program(*m_x, m_setting, test.kestrun ? VN_KESTRUN : VN_VNNET,
                                {test.kestrun ? testProjectPath("loadbox") : script}, environment,
                                WindowedProgram::Outputs{output, errors});
        ASSERT_TRUE(program.isStarted());
        const auto started = Clock::now();
        ASSERT_TRUE(untilItRunsItsOwnCode(program.pid())) << "never ran code of its own, at " << moment << " ms";
        std::this_thread::sleep_until(started + std::chrono::milliseconds(moment));
        ASSERT_TRUE(program.signal(SIGTERM));
        const auto end = program.waitForEnd(hangGuard);
        const std::string told = vn::test::readFile(errors);
        ASSERT_TRUE(end) << "still running " << hangGuard.count() << " s after the signal at " << moment << " ms: " << told;
        ASSERT_TRUE(WIFEXITED(end->status)) << "ended by the signal at " << moment << " ms: " << told;
        const bool stoppedScript = !test.kestrun && told.find("stopped by a quit request\n") != std::string::npos;
        EXPECT_EQ(WEXITSTATUS(end->status), stoppedScript ? 1 : 0) << "at " << moment << " ms: " << told;
        if (std::filesystem::exists(picture)) {
            EXPECT_GT(vn::test::pngSize(picture).cx, 0) << "a broken screenshot at " << moment << " ms: " << told;
        } else {
            EXPECT_TRUE(toldWhyNoScreenshot(told, picture)) << "no screenshot and no line why, at " << moment << " ms: " << told;
        }
        RecordProperty("at_" + std::to_string(moment) + "_ms", std::filesystem::exists(picture) ? "screenshot" : "told why not");
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EarlySigterm,
                         ::testing::Values(EarlyTermCase{"KestrunHeadless", true, false},
                                           EarlyTermCase{"KestrunInAWindow", true, true},
                                           EarlyTermCase{"VnnetHeadless", false, false},
                                           EarlyTermCase{"VnnetInAWindow", false, true}),
                         [](const ::testing::TestParamInfo<EarlyTermCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test

namespace window_test {
namespace {

// The quit signals a thread of the process with id `pid` can take, one line a thread: "name:
// taken" or "name: blocked".
std::vector<std::string> quitSignalTakers(int pid)
{
    std::vector<std::string> takers;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string status = vn::test::readFile(task.path().string() + "/status");
        const size_t at = status.find("\nSigBlk:");
        if (at == std::string::npos)
            continue;
        const unsigned long long blocked = std::stoull(status.substr(at + 8, 17), nullptr, 16);
        bool takesAll = true, blocksAll = true;
        for (const auto& [signal, word] : quitSignals) {
            const bool isBlocked = blocked & (1ull << (signal - 1));
            takesAll = takesAll && !isBlocked;
            blocksAll = blocksAll && isBlocked;
        }
        std::string name = vn::test::readFile(task.path().string() + "/comm");
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        takers.push_back(task.path().filename().string() + " " + name +
                         (takesAll ? ": taken" : blocksAll ? ": blocked" : ": some blocked"));
    }
    return takers;
}

// Once the program runs, with a window and without, every thread of it, its libraries' included,
// holds the quit signals blocked from the start: the program reads them, and no handler runs
// for them on whichever thread they come to (a checking build defers a handler to the thread's
// next call into its runtime, and one left to a thread that ends is lost). SIGTERM still ends it.
struct TakerCase {
    std::string name;
    bool kestrun;
    bool windowed;
};

void PrintTo(const TakerCase& taker, std::ostream* out) { *out << taker.name; }

class QuitSignalTaker : public OnXServerWithSetting, public ::testing::WithParamInterface<TakerCase> {};

TEST_P(QuitSignalTaker, IsNoThreadOfTheProgram)
{
    const TakerCase& test = GetParam();
    const std::string script = m_setting.folder() + "/page.vnnet";
    std::ofstream(script, std::ios::binary) << stayingScript;
    const std::string output = m_setting.folder() + "/out.txt", errors = m_setting.folder() + "/errors.txt";
    std::map<std::string, std::string> environment{{"VN_DISPLAY", test.windowed ? "sdl" : "headless"},
                                                   {"VN_EXIT_AFTER_MS", "600000"}};
    WindowedProgram program(*m_x, m_setting, test.kestrun ? VN_KESTRUN : VN_VNNET,
                            {test.kestrun ? testProjectPath("loadbox") : script}, environment,
                            WindowedProgram::Outputs{output, errors});
    ASSERT_TRUE(program.isStarted());
    // Under way: kestrun's document shows its box (a window of it in a window), vnnet's script has run.
    if (test.kestrun && test.windowed) {
        ASSERT_TRUE(waitForNewWindow(*m_x, "VBScript")) << "no box; errors: " << vn::test::readFile(errors);
    } else {
        ASSERT_TRUE(waitFor([&] {
            return test.kestrun ? vn::test::readFile(errors).find("[message box] VBScript | ") != std::string::npos
                                : vn::test::readFile(output) == "e.out ready\n";
        })) << "never got under way; errors: " << vn::test::readFile(errors);
    }
    const std::vector<std::string> takers = quitSignalTakers(program.pid());
    ASSERT_GT(takers.size(), 1u);
    std::string listed;
    int taking = 0;
    for (const std::string& taker : takers) {
        listed += taker + "\n";
        taking += taker.ends_with(": taken");
    }
    EXPECT_EQ(taking, 0) << listed;
    EXPECT_EQ(listed.find("some blocked"), std::string::npos) << listed;
    ASSERT_TRUE(program.signal(SIGTERM));
    const auto end = program.waitForEnd(hangGuard);
    ASSERT_TRUE(end) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by the signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors);
}

INSTANTIATE_TEST_SUITE_P(Programs, QuitSignalTaker,
                         ::testing::Values(TakerCase{"KestrunHeadless", true, false},
                                           TakerCase{"KestrunInAWindow", true, true},
                                           TakerCase{"VnnetHeadless", false, false},
                                           TakerCase{"VnnetInAWindow", false, true}),
                         [](const ::testing::TestParamInfo<TakerCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test
