// A short message box under a window manager (openbox) is wide enough for its title bar to show
// its title whole ("VBScript", not "VB... ipt"): the title's text in the manager's title font
// (sans, bold, 8 points) and the bar's buttons (the window menu, minimise, maximise and close)
// with their padding fit in its width.
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"

#include <csignal>

namespace window_test {
namespace {

class BoxTitle : public OnXServerWithSetting {};

// The width of a text in openbox's default title font.
int32_t titleTextWidth(const std::string& text)
{
    plat::FontSpec spec;
    spec.height = -11; // 8 points at 96 dots per inch
    spec.weight = 700;
    spec.face = "Sans";
    plat::DeviceContext measure = plat::DeviceContext::createMemory();
    measure.selectFont(plat::Font::create(spec));
    plat::Rect rect{0, 0, 0, 0};
    measure.drawText(text, rect, plat::textFormat::singleLine | plat::textFormat::noPrefix | plat::textFormat::calculateRect);
    return rect.width();
}

TEST_F(BoxTitle, AShortBoxIsAsWideAsItsTitleNeeds)
{
    WindowManager manager(*m_x);
    if (!manager.isRunning())
        GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
    // A timer's box: "tick", titled "VBScript".
    WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath("ticking")});
    ASSERT_TRUE(kestrun.isStarted());
    const std::optional<ShownWindow> box = waitForNewWindow(*m_x, "VBScript");
    ASSERT_TRUE(box) << stackingText(*m_x);
    const int32_t text = titleTextWidth("VBScript");
    ASSERT_GT(text, 30);
    // The bar's icon and three buttons with their gaps, and the label's own padding: openbox's
    // default theme shows "VBScript" whole in a window 170 pixels wide, not in one of 168.
    constexpr int32_t buttonsAndPadding = 123;
    EXPECT_GE(box->rect.width(), text + buttonsAndPadding) << "the title text is " << text
                                                           << " pixels wide: " << stackingText(*m_x);
    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

} // namespace
} // namespace window_test
