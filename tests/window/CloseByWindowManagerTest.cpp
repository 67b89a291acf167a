// A program's window closed through a window manager (openbox), with Alt+F4 as a person closes
// it: the program ends with status 0, and VN_SCREENSHOT holds the picture of the window as it
// was when it was closed, the same pixels as the screen showed.
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include "platform/draw/PngWriter.h"
#include "support/ProgramRun.h"

#include <ostream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

struct CloseCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    const char* windowName;
};

void PrintTo(const CloseCase& closeCase, std::ostream* out) { *out << closeCase.name; }

std::vector<CloseCase> closeCases()
{
    return {
        {"Kestrun", VN_KESTRUN, {examplePath("calculator")}, "Player Window"},
        {"KestrunScene", VN_KESTRUN, {examplePath("scene")}, "Player Window"},
        // Closed while its script waits, and once its script has ended and the page stays.
        {"VnnetWhileItsScriptRuns", VN_VNNET, {projectSource("page.vnnet")}, "vnnet"},
        {"VnnetAfterItsScript", VN_VNNET, {projectSource("stays.vnnet")}, "vnnet"},
    };
}

class ClosedByWindowManager : public OnXServer, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosedByWindowManager, AltF4WritesThePictureOfTheWindowAsItWas)
{
    const CloseCase& test = GetParam();
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could be started";
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    const std::string picture = setting.folder() + "/closed.png";
    WindowedProgram program(*m_x, setting, test.program, test.arguments, {{"VN_SCREENSHOT", picture}});
    ASSERT_TRUE(program.isStarted());
    auto client = waitForNewWindow(*m_x, test.windowName);
    ASSERT_TRUE(client) << "the program never showed its window " << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == client->id; })) << "the manager never focused the window";
    m_x->movePointer({m_x->screenSize().cx - 2, m_x->screenSize().cy - 2});
    // What the screen shows once it holds still (the page grows to hold its views, the scene
    // renders its first picture: in a checking build on a busy machine that took more than the
    // 300 ms a normal build is given, and the black view before it was taken as still).
    plat::Surface shown;
    ASSERT_TRUE(waitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300) * buildSlowness);
        client = waitForNewWindow(*m_x, test.windowName);
        if (!client)
            return false;
        plat::Surface now = m_x->picture(client->rect);
        const bool still = pictureDifferences(now, shown).empty();
        shown = std::move(now);
        return still;
    }));

    m_x->keyDown("Alt_L");
    m_x->pressKey("F4");
    m_x->keyUp("Alt_L");
    auto end = program.waitForEnd(patience);
    ASSERT_TRUE(end) << "still running after Alt+F4";
    ASSERT_TRUE(WIFEXITED(end->status));
    EXPECT_EQ(WEXITSTATUS(end->status), 0);
    plat::Surface written;
    ASSERT_TRUE(plat::readPng(picture, written)) << "no picture written";
    const std::string difference = pictureDifferences(shown, written);
    EXPECT_EQ(difference, "");
    if (!difference.empty()) {
        plat::writePng(shown, ::testing::TempDir() + std::string("closed-shown-") + test.name + ".png");
        plat::writePng(written, ::testing::TempDir() + std::string("closed-written-") + test.name + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedByWindowManager, ::testing::ValuesIn(closeCases()),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace window_test
