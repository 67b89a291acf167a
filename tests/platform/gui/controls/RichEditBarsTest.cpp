// The frame's scroll bars of a multi-line rich edit control: shown only while the text needs
// them, never one that leaves less than a whole line of text; a control one line high takes
// the click in its text and keeps its lines in view while there is room.
#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/gui/Input.h"
#include "platform/gui/Metrics.h"

#include <string>

namespace plat::testing {
namespace {

using RichEditBarsTest = ControlTest;

constexpr uint32_t multiLineStyle = ws::verticalScroll | ws::horizontalScroll | es::multiLine | es::autoVerticalScroll |
                                    es::autoHorizontalScroll;

int32_t lineHeight() { return Font::defaultFont().metrics().height; }

uint32_t barsOf(WindowHandle control) { return windowStyle(control) & (ws::verticalScroll | ws::horizontalScroll); }

TEST_F(RichEditBarsTest, BarsShowWhileTheTextNeedsThemAndWhenALineStaysBesideThem)
{
    const int32_t line = lineHeight();
    ASSERT_EQ(systemMetric(sm::cyHorizontalScroll), 16);
    const std::string wide(80, 'W');   // wider than the control
    constexpr uint32_t v = ws::verticalScroll;
    constexpr uint32_t h = ws::horizontalScroll;
    struct Case {
        const char* className;
        int32_t height;
        std::string text;
        uint32_t bars;
    };
    const Case cases[] = {
        {"RICHEDIT", line + 2, "one", 0},
        {"RICHEDIT", line + 2, "one\r\ntwo", v},
        // No whole line would stay above a horizontal bar.
        {"RICHEDIT", line + 2, wide, 0},
        {"RICHEDIT", line + 15, wide, 0},
        {"RICHEDIT", line + 16, wide, h},
        {"RICHEDIT", 2 * line, "alpha\r\nbeta", 0},
        {"RICHEDIT", 2 * line + 16, wide + "\r\ntwo", h},
        // The horizontal bar leaves one line where two were: the vertical one follows.
        {"RICHEDIT", 2 * line + 15, wide + "\r\ntwo", v | h},
        {"RICHEDIT", 2 * line, "", 0},
        // The edit control keeps the bars of its style.
        {"EDIT", line + 2, "one", v | h},
    };
    int32_t top = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.className) + " " + std::to_string(each.height) + " " + each.text.substr(0, 12));
        WindowHandle edit = makeControl(each.className, multiLineStyle, {0, top, 200, top + each.height}, each.text);
        top += each.height;
        EXPECT_EQ(barsOf(edit), each.bars);
        Rect client;
        ASSERT_TRUE(clientRect(edit, client));
        EXPECT_EQ(client.height(), each.height - (each.bars & h ? 16 : 0));
        EXPECT_EQ(client.width(), 200 - (each.bars & v ? 16 : 0));
        if (each.className == std::string("RICHEDIT")) {
            EXPECT_GE(client.height(), line) << "less than a whole line of text";
        }
        destroyWindow(edit);
    }
}

TEST_F(RichEditBarsTest, BarsComeAndGoWithTheTypedText)
{
    const int32_t line = lineHeight();
    // Two lines high: one line and a horizontal bar fit too.
    ASSERT_GE(line, systemMetric(sm::cyHorizontalScroll));
    WindowHandle edit = makeControl("RICHEDIT", multiLineStyle, {0, 0, 200, 2 * line});
    setFocus(edit);
    type("alpha\rbeta");
    EXPECT_EQ(barsOf(edit), 0u);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 0) << "the first line scrolled away with room for it";
    type("\rgamma");
    EXPECT_EQ(barsOf(edit), ws::verticalScroll);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 1);
    press(vk::back);
    press(vk::back);
    press(vk::back);
    press(vk::back);
    press(vk::back);
    press(vk::back);
    EXPECT_EQ(textOf(edit), "alpha\r\nbeta");
    EXPECT_EQ(barsOf(edit), 0u);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 0) << "the first line stayed out of view with room for it";
    type(std::string(40, 'w'));
    EXPECT_EQ(barsOf(edit), ws::horizontalScroll | ws::verticalScroll);
    // Wider text scrolls sideways without a bar where none fits.
    moveWindow(edit, {0, 0, 200, line + 4}, true);
    EXPECT_EQ(barsOf(edit), ws::verticalScroll);
    EXPECT_GT(sendMessage(edit, em::getFirstVisibleLine), 0);
}

TEST_F(RichEditBarsTest, AClickInAOneLineHighControlGoesToTheText)
{
    const int32_t line = lineHeight();
    WindowHandle before = makeControl("RICHEDIT", es::autoHorizontalScroll, {0, 0, 200, 24});
    WindowHandle edit = makeControl("RICHEDIT", multiLineStyle, {0, 40, 200, 40 + line + 2}, std::string(80, 'W'));
    setFocus(before);
    clickAt(edit, {20, (line + 2) / 2});
    pump();
    EXPECT_EQ(focusWindow(), edit);
    type("x");
    EXPECT_EQ(textOf(before), "");
    EXPECT_EQ(textOf(edit).size(), 81u);
}

} // namespace
} // namespace plat::testing
