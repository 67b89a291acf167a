// A window's close ends kestrun as at once as its exit time and a signal do, under a window
// manager (openbox), as a person closes it (Alt+F4):
// - a page that logs a line a tick (a 2 ms timer into a text reader of missing files) while its
//   standard error is a pipe nobody reads, full from the start: the copies of the log there never
//   hold the program, so Alt+F4 and SIGTERM end it within a moment, status 0, the picture
//   written (blocking copies froze it: no paint, Alt+F4 and SIGTERM did nothing);
// - what the project's close runs, a Class_Terminate that never ends or that takes 2 s, is
//   interrupted once it has lasted a quarter of a second after the frame's close button, with
//   the line that names its place, and the program ends through its own end, status 0 (the
//   window went and the program ran on until a signal, or the close took the whole 2 s).
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"
#include "support/UnreadPipe.h"

#include <csignal>
#include <fstream>
#include <ostream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

// What "within a moment" may take on a loaded machine, the picture and the teardown included.
constexpr auto endBound = std::chrono::seconds(3) * buildSlowness;

std::string seconds(Clock::duration duration)
{
    return std::to_string(std::chrono::duration<double>(duration).count()) + " s";
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

void pressAltF4(const XServer& server)
{
    server.keyDown("Alt_L");
    server.pressKey("F4");
    server.keyUp("Alt_L");
}

// ---- a page logging into a standard error nobody reads ----------------------------------------

class UnreadErrorsInAWindow : public OnXServerWithSetting, public ::testing::WithParamInterface<int> {
protected:
    // The logging page, made by teskpack in the test's folder; empty when it could not be.
    std::string loggingDocument() const
    {
        return packProject(m_setting.folder(), "logging", vn::test::loggingPageSource());
    }
    std::string logFile() const { return m_setting.folder() + "/drive-c/Fatal.lst"; }
};

TEST_P(UnreadErrorsInAWindow, EndsItAtOnce)
{
    const int signal = GetParam();
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could be started";
    const std::string document = loggingDocument();
    ASSERT_FALSE(document.empty());
    const vn::test::UnreadPipe pipe(m_setting.folder() + "/unread");
    ASSERT_TRUE(pipe.isReady());
    const std::string picture = m_setting.folder() + "/end.png";
    WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {document}, {{"VN_SCREENSHOT", picture}},
                            WindowedProgram::Outputs{"", pipe.path()});
    ASSERT_TRUE(kestrun.isStarted());
    auto client = waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(client) << "kestrun never showed its window " << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == client->id; })) << "the manager never focused the window";
    // Long past the first line that the full pipe could not take.
    ASSERT_TRUE(waitFor([&] { return occurrences(vn::test::readFile(logFile()), "TextReader") >= 200; }))
        << vn::test::readFile(logFile()).substr(0, 2000);
    if (signal) {
        ASSERT_TRUE(kestrun.signal(signal));
    } else {
        pressAltF4(*m_x);
    }
    auto end = kestrun.waitForEnd(endBound);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after " << (signal ? "SIGTERM" : "Alt+F4");
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by the signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0);
    EXPECT_GT(vn::test::pngSize(picture).cx, 0) << "no picture written";
    EXPECT_EQ(occurrences(vn::test::readFile(logFile()), "standard error takes no more"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnreadErrorsInAWindow, ::testing::Values(0, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Sigterm" : "AltF4"; });

// ---- what the project's close runs --------------------------------------------------------------

struct ClosingCase {
    std::string name;
    std::string project;
    std::string line;
};

void PrintTo(const ClosingCase& closing, std::ostream* out) { *out << closing.name; }

class ClosedWindow : public OnXServerWithSetting, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosedWindow, InterruptsWhatTheCloseRuns)
{
    const ClosingCase& test = GetParam();
    const std::string picture = m_setting.folder() + "/end.png";
    const std::string errors = m_setting.folder() + "/errors.txt";
    WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath(test.project)}, {{"VN_SCREENSHOT", picture}},
                            WindowedProgram::Outputs{"", errors});
    ASSERT_TRUE(kestrun.isStarted());
    // The start page's box tells the project is open: its object exists.
    ASSERT_TRUE(waitForNewWindow(*m_x, "VBScript")) << vn::test::readFile(errors);
    ASSERT_TRUE(answerMessageBoxes(*m_x, "VBScript", 1)) << stackingText(*m_x);
    auto client = waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(client) << "kestrun never showed its window " << stackingText(*m_x);
    // The manager takes the window once its box was answered (it would place the box elsewhere).
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could be started";
    // The frame's close button.
    m_x->closeWindow(client->id);
    auto end = kestrun.waitForEnd(endBound);
    const std::string told = vn::test::readFile(errors);
    ASSERT_TRUE(end) << "still running " << seconds(endBound) << " after its close: the close holds it; " << told;
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by the signal " << WTERMSIG(end->status) << "; " << told;
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << told;
    EXPECT_NE(told.find(test.line), std::string::npos) << told;
    EXPECT_EQ(occurrences(told, "script interrupted"), 1u) << told;
    EXPECT_GT(vn::test::pngSize(picture).cx, 0) << "no picture written; " << told;
}

const std::string atTheClose = " of handler TeskDocument_OnLoadDocument, run by the close of the project: the program is "
                               "ending\n";

INSTANTIATE_TEST_SUITE_P(Kestrun, ClosedWindow,
    ::testing::Values(ClosingCase{"NeverEnding", "closestuck", "script interrupted at line 4" + atTheClose},
                      ClosingCase{"TwoSeconds", "closetwo", "script interrupted at line 5" + atTheClose}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test
