// Ctrl+C, kill and the window manager's close of the main window end a windowed program as a
// close of its main window would: promptly, with or without a modal box open, also while a
// page script that never ends holds the program, through its normal end (the picture of its
// main window written, the process returning from main, the registry file whole).
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <csignal>
#include <filesystem>
#include <ostream>
#include <sys/wait.h>

namespace window_test {
namespace {

// The promise is a second. The wait is longer so that a loaded machine's scheduling never
// decides the result; a program that ignores the signal never ends and fails all the same.
constexpr auto quitBound = std::chrono::seconds(10);

struct QuitCase {
    const char* name;
    int signal;               // 0: the window manager's close of the main window
    const char* program;
    std::vector<std::string> arguments;
    const char* windowName;   // the window that shows once the program is under way
    int boxesFirst = 0;       // message boxes answered before that
};

// The case's name, so that the test's name says nothing of its bytes.
void PrintTo(const QuitCase& quitCase, std::ostream* out) { *out << quitCase.name; }

std::vector<QuitCase> quitCases()
{
    const std::string tour = examplePath("tour");
    const std::string calculator = examplePath("calculator");
    const std::string script = projectSource("page.vnnet");
    std::vector<QuitCase> cases;
    for (int signal : {SIGTERM, SIGINT}) {
        const bool term = signal == SIGTERM;
        cases.push_back({term ? "TermWithMessageBoxOpen" : "IntWithMessageBoxOpen", signal, VN_KESTRUN, {tour}, "VBScript"});
        cases.push_back({term ? "TermWithoutBox" : "IntWithoutBox", signal, VN_KESTRUN, {calculator}, "Player Window"});
    }
    cases.push_back({"CloseWithMessageBoxOpen", 0, VN_KESTRUN, {tour}, "VBScript", 1});
    cases.push_back({"CloseWithoutBox", 0, VN_KESTRUN, {calculator}, "Player Window"});
    // A page script that never ends once its box is answered holds the user-interface thread:
    // it is interrupted, and the program ends all the same.
    const std::string runaway = testProjectPath("runaway");
    cases.push_back({"TermWhileAScriptRunsForGood", SIGTERM, VN_KESTRUN, {runaway}, "Player Window", 1});
    cases.push_back({"IntWhileAScriptRunsForGood", SIGINT, VN_KESTRUN, {runaway}, "Player Window", 1});
    cases.push_back({"CloseWhileAScriptRunsForGood", 0, VN_KESTRUN, {runaway}, "Player Window", 1});
    cases.push_back({"VnnetTerm", SIGTERM, VN_VNNET, {script}, "vnnet"});
    cases.push_back({"DemoInt", SIGINT, VN_VNDEMO, {}, "Vandrel demo"});
    return cases;
}

class EndsOnSignal : public OnXServer, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(EndsOnSignal, PromptlyThroughItsNormalEnd)
{
    const QuitCase& test = GetParam();
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    const std::string picture = setting.folder() + "/end.png";
    WindowedProgram program(*m_x, setting, test.program, test.arguments, {{"VN_SCREENSHOT", picture}});
    ASSERT_TRUE(program.isStarted());
    ASSERT_TRUE(answerMessageBoxes(*m_x, "VBScript", test.boxesFirst));
    ASSERT_TRUE(waitForNewWindow(*m_x, test.windowName)) << "the program never showed its window";
    if (test.signal) {
        ASSERT_TRUE(program.signal(test.signal));
    } else {
        auto main = waitForNewWindow(*m_x, "Player Window");
        ASSERT_TRUE(main);
        m_x->closeWindow(main->id);
    }
    auto end = program.waitForEnd(quitBound);
    ASSERT_TRUE(end) << "still running " << quitBound.count() << " s after the signal or close";
    RecordProperty("milliseconds_to_end",
                   int(std::chrono::duration_cast<std::chrono::milliseconds>(end->after).count()));
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by the signal itself, not by the program";
    EXPECT_EQ(WEXITSTATUS(end->status), test.program == std::string(VN_VNNET) ? 1 : 0);
    // A plain close writes the picture before the window goes; otherwise the loop ends first
    // and the picture is written on the way out.
    EXPECT_GT(vn::test::pngSize(picture).cx, 0) << "the main window's picture is written";
    EXPECT_FALSE(std::filesystem::exists(setting.registryFile() + ".tmp")) << "a half-written registry";
}

INSTANTIATE_TEST_SUITE_P(Programs, EndsOnSignal, ::testing::ValuesIn(quitCases()),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace window_test
