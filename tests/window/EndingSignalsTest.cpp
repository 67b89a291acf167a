// Ctrl+C, kill and a hang-up (SIGINT, SIGTERM, SIGHUP) end kestrun and vnnet as closing their
// window ends them, in a window and headless: through their own end, with status 0 and the
// screenshot that VN_SCREENSHOT asks for written. kestrun plays a project; vnnet shows the page
// of a script that has run to its end (a script stopped half-way ends with status 1 and says
// so: the usage promises that, see VnnetStopTest).
#include "QuitSignals.h"
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <csignal>
#include <fstream>
#include <ostream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

// The wait is long so that a loaded machine's scheduling never decides the result; a program
// that the signal kills, or that ignores it, fails all the same.
constexpr auto endBound = std::chrono::seconds(20);

struct EndingCase {
    std::string name;
    bool kestrun;        // else vnnet
    const char* display; // "sdl" or "headless"
    int signal;
};

void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

std::vector<EndingCase> endingCases()
{
    std::vector<EndingCase> cases;
    for (bool kestrun : {true, false})
        for (const char* display : {"sdl", "headless"})
            for (const auto& [signal, word] : quitSignals)
                cases.push_back({std::string(kestrun ? "Kestrun" : "Vnnet") + (display[0] == 's' ? "InAWindow" : "Headless")
                                     + word,
                                 kestrun, display, signal});
    return cases;
}

class EndsAsOnClose : public OnXServer, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndsAsOnClose, WithStatusZeroAndTheScreenshotWritten)
{
    const EndingCase& test = GetParam();
    const bool windowed = std::string(test.display) == "sdl";
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    const std::string picture = setting.folder() + "/end.png";
    const std::string output = setting.folder() + "/out.txt";
    const std::string errors = setting.folder() + "/errors.txt";
    std::string program = VN_VNNET;
    std::string argument = setting.folder() + "/page.vnnet";
    std::map<std::string, std::string> environment{{"VN_SCREENSHOT", picture}, {"VN_DISPLAY", test.display}};
    if (test.kestrun) {
        program = VN_KESTRUN;
        // Headless, the tour's boxes at its start are lines on standard error: it is under way.
        argument = examplePath(windowed ? "calculator" : "tour");
    } else {
        std::ofstream(argument, std::ios::binary) << stayingScript;
        // Headless, a page stays as long as the exit time says.
        if (!windowed)
            environment["VN_EXIT_AFTER_MS"] = "600000";
    }
    WindowedProgram run(*m_x, setting, "/bin/sh", {"-c", "exec \"$0\" \"$1\" >\"$2\" 2>\"$3\"", program, argument, output, errors},
                        environment);
    ASSERT_TRUE(run.isStarted());
    if (windowed) {
        ASSERT_TRUE(waitForNewWindow(*m_x, test.kestrun ? "Player Window" : "vnnet"))
            << "the program never showed its window; errors: " << vn::test::readFile(errors);
    } else if (test.kestrun) {
        ASSERT_TRUE(waitFor([&] { return vn::test::readFile(errors).find("[message box]") != std::string::npos; }))
            << "the project never started; errors: " << vn::test::readFile(errors);
    }
    if (!test.kestrun) {
        ASSERT_TRUE(waitFor([&] { return vn::test::readFile(output) == "e.out ready\n"; }))
            << "the script never ran to its end; output: " << vn::test::readFile(output);
        // The watched line goes out while its inject still delivers: a signal in that moment
        // stops the script at its last line, as it should (status 1). Once the line is done the
        // page stays; the signal comes then.
        std::this_thread::sleep_for(std::chrono::milliseconds(250) * buildSlowness);
    }
    ASSERT_TRUE(run.signal(test.signal));
    auto end = run.waitForEnd(endBound);
    ASSERT_TRUE(end) << "still running " << endBound.count() << " s after the signal";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by the signal " << WTERMSIG(end->status) << ", not by the program";
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors);
    EXPECT_GT(vn::test::pngSize(picture).cx, 0) << "no screenshot; errors: " << vn::test::readFile(errors);
}

INSTANTIATE_TEST_SUITE_P(Programs, EndsAsOnClose, ::testing::ValuesIn(endingCases()),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test
