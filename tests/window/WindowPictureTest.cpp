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

// How many pixels of the two pictures differ, and where the first one is. Both are the
// player's client area: the caption and borders of a window are the window system's.
std::string differences(const plat::Surface& shown, const plat::Surface& headless)
{
    if (shown.width() != headless.width() || shown.height() != headless.height())
        return "sizes differ: " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + " and " +
               std::to_string(headless.width()) + "x" + std::to_string(headless.height());
    int count = 0;
    std::string first;
    for (int32_t y = 0; y < shown.height(); ++y)
        for (int32_t x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != headless.pixel(x, y) && count++ == 0)
                first = " first at " + std::to_string(x) + "," + std::to_string(y);
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
}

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
        difference = differences(shown, headless);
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
