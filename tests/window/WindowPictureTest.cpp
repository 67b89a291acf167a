// What a person sees is what a headless run's screenshot shows: the tour's first page in the
// player window, read back from the X server, equals the headless screenshot pixel for pixel
// in the player's client area.
#include "WindowTestSupport.h"

#include "platform/draw/PngWriter.h"
#include "support/ProgramRun.h"

#include <csignal>
#include <thread>

namespace window_test {
namespace {

class WindowPicture : public OnXServer {};

TEST_F(WindowPicture, TourFirstPageEqualsTheHeadlessScreenshot)
{
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    // Headless: the boxes answer by themselves; the picture is taken at the end.
    const std::string screenshot = setting.folder() + "/headless.png";
    ASSERT_EQ(vn::test::runCommand("VN_DISPLAY=headless VN_EXIT_AFTER_MS=4000 VN_REGISTRY=" + setting.registryFile() +
                                   " VN_DRIVE_C=" + setting.folder() + "/drive-c VN_SCREENSHOT=" + screenshot + " " +
                                   VN_KESTRUN + " " + examplePath("tour") + " 2>/dev/null"),
              0);
    plat::Surface headless;
    ASSERT_TRUE(plat::readPng(screenshot, headless));

    WindowedProgram kestrun(*m_x, setting, VN_KESTRUN, {examplePath("tour")});
    ASSERT_TRUE(kestrun.isStarted());
    auto player = tourFirstPage(*m_x);
    ASSERT_TRUE(player) << stackingText(*m_x);
    // The picture once it holds still.
    plat::Surface shown;
    std::string difference = "no picture";
    waitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = m_x->picture(player->rect);
        difference = pictureDifferences(shown, headless);
        return difference.empty();
    });
    EXPECT_EQ(difference, "");
    if (!difference.empty())
        plat::writePng(shown, std::string(::testing::TempDir()) + "tour-window.png");
    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

} // namespace
} // namespace window_test
