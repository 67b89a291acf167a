// What the project's close runs is interrupted as a handler is: a document-level script object
// whose Class_Terminate never ends (or takes 3 s) is stopped by the exit time and by the first
// quit signal, with the "script interrupted" line that names its place and says the close ran
// it, and kestrun ends through its own end (status 0, the screenshot written), in a window and
// headless. The same object let go inside a handler is stopped so too, the line naming the
// handler that let it go. A signal comes once the start page was entered (its box told, or
// answered in a window): the object exists then.
#include "QuitSignals.h"
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <csignal>
#include <ostream>
#include <sys/wait.h>

namespace window_test {
namespace {

// Long enough on a loaded machine for the project to be open before it: the object exists.
constexpr auto exitTime = std::chrono::milliseconds(2000) * buildSlowness;
// Only against a program that never ends: one the close holds for good fails all the same.
constexpr auto endBound = std::chrono::seconds(20) * buildSlowness;

const std::string atTheClose =
    "script interrupted at line 4 of handler TeskDocument_OnLoadDocument, run by the close of the project: the program "
    "is ending\n";

struct ClosingCase {
    std::string name;
    std::string project;
    bool windowed;
    int signal; // 0: the exit time ends the program
    std::string line;
};

void PrintTo(const ClosingCase& closing, std::ostream* out) { *out << closing.name; }

std::vector<ClosingCase> closingCases()
{
    std::vector<ClosingCase> cases;
    for (bool windowed : {false, true}) {
        const std::string where = windowed ? "InAWindow" : "Headless";
        cases.push_back({"ExitTime" + where, "closestuck", windowed, 0, atTheClose});
        for (const auto& [signal, word] : quitSignals)
            cases.push_back({"One" + std::string(word) + where, "closestuck", windowed, signal, atTheClose});
    }
    cases.push_back({"ThreeSecondsAtTheExitTime", "closeslow", false, 0,
                     "script interrupted at line 5 of handler TeskDocument_OnLoadDocument, run by the close of the "
                     "project: the program is ending\n"});
    const std::string inTheHandler = "script interrupted at line 4 of handler TeskDocument_OnLoadDocument, called from "
                                     "handler Release_SendSignal: the program is ending\n";
    cases.push_back({"LetGoInAHandlerAtTheExitTime", "releasestuck", false, 0, inTheHandler});
    cases.push_back({"LetGoInAHandlerOneTerm", "releasestuck", false, SIGTERM, inTheHandler});
    return cases;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ClosingScript : public OnXServerWithSetting, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingScript, IsInterruptedWithItsLineAndTheProgramEndsThroughItsOwnEnd)
{
    const ClosingCase& test = GetParam();
    const std::string picture = m_setting.folder() + "/end.png";
    const std::string errors = m_setting.folder() + "/errors.txt";
    std::map<std::string, std::string> environment{{"VN_SCREENSHOT", picture},
                                                   {"VN_DISPLAY", test.windowed ? "sdl" : "headless"}};
    if (!test.signal)
        environment["VN_EXIT_AFTER_MS"] = std::to_string(exitTime.count());
    WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath(test.project)}, environment,
                            WindowedProgram::Outputs{"", errors});
    ASSERT_TRUE(kestrun.isStarted());
    const auto box = test.project == "releasestuck" ? "[message box] VBScript | releasing"
                                                    : "[message box] VBScript | entered";
    if (test.windowed) {
        // The start page's box holds the start in a window: the exit time comes while it is
        // open; before a signal it is answered and the page shown.
        ASSERT_TRUE(waitForNewWindow(*m_x, "VBScript")) << vn::test::readFile(errors);
        if (test.signal) {
            ASSERT_TRUE(answerMessageBoxes(*m_x, "VBScript", 1)) << stackingText(*m_x);
            ASSERT_TRUE(waitForNewWindow(*m_x, "Player Window")) << vn::test::readFile(errors);
        }
    } else {
        ASSERT_TRUE(waitFor([&] { return vn::test::readFile(errors).find(box) != std::string::npos; }))
            << "the project never got as far as its box: " << vn::test::readFile(errors);
    }
    if (test.signal) {
        ASSERT_TRUE(kestrun.signal(test.signal));
    }
    const auto end = kestrun.waitForEnd(endBound + (test.signal ? Clock::duration() : exitTime));
    const std::string told = vn::test::readFile(errors);
    ASSERT_TRUE(end) << "still running: the close holds the program; errors: " << told;
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by the signal " << WTERMSIG(end->status) << "; errors: " << told;
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << told;
    EXPECT_NE(told.find(test.line), std::string::npos) << told;
    EXPECT_EQ(occurrences(told, "script interrupted"), 1u) << told;
    EXPECT_GT(vn::test::pngSize(picture).cx, 0) << "no screenshot; errors: " << told;
}

INSTANTIATE_TEST_SUITE_P(Kestrun, ClosingScript, ::testing::ValuesIn(closingCases()),
                         [](const ::testing::TestParamInfo<ClosingCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test
