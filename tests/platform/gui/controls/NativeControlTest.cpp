// What every native control shares through its base: a repaint when it is enabled or
// disabled (its text turns grey), the font messages (a scroll bar has none), and one control
// object per window, dropped with the window.
#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/draw/Font.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/controls/NativeControl.h"

#include <memory>

namespace plat::testing {
namespace {

struct ControlCase {
    const char* className;
    uint32_t style;
    bool hasFont;
};

class NativeControlTest : public ControlTest, public ::testing::WithParamInterface<ControlCase> {
protected:
    // The control, with its wm::paint messages counted.
    WindowHandle makeCounted(const std::shared_ptr<size_t>& paints)
    {
        WindowHandle control = makeControl(GetParam().className, GetParam().style, {10, 10, 150, 40}, "Text");
        WindowProcedure inner = classProcedureOf(control);
        setWindowProcedure(control, [paints, inner](WindowHandle w, MessageId m, WParam wp, LParam lp) {
            *paints += m == wm::paint;
            return inner(w, m, wp, lp);
        });
        pump();
        *paints = 0;
        return control;
    }
};

TEST_P(NativeControlTest, RepaintsWhenEnabledOrDisabled)
{
    auto paints = std::make_shared<size_t>(0);
    WindowHandle control = makeCounted(paints);
    enableWindow(control, false);
    pump();
    EXPECT_EQ(*paints, 1u);
    enableWindow(control, true);
    pump();
    EXPECT_EQ(*paints, 2u);
}

TEST_P(NativeControlTest, KeepsTheFontItIsGivenOrNone)
{
    auto paints = std::make_shared<size_t>(0);
    WindowHandle control = makeCounted(paints);
    Font font = Font::createPoint(140, "Arial");
    ASSERT_FALSE(font.isNull());
    EXPECT_EQ(sendMessage(control, wm::setFont, WParam(&font), 1), 0);
    auto* answer = reinterpret_cast<const Font*>(sendMessage(control, wm::getFont));
    if (!GetParam().hasFont) {
        EXPECT_EQ(answer, nullptr);
        return;
    }
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(*answer, font);
    pump();
    EXPECT_EQ(*paints, 1u);
    // A null font brings the default back, without a repaint when lParam is 0.
    sendMessage(control, wm::setFont, 0, 0);
    EXPECT_EQ(*reinterpret_cast<const Font*>(sendMessage(control, wm::getFont)), Font::defaultFont());
    pump();
    EXPECT_EQ(*paints, 1u);
}

TEST_P(NativeControlTest, OneControlObjectPerWindowDroppedWithIt)
{
    WindowHandle control = makeControl(GetParam().className, GetParam().style, {10, 10, 150, 40});
    auto object = NativeControl::find<NativeControl>(control);
    ASSERT_NE(object, nullptr);
    std::weak_ptr<NativeControl> watch = object;
    object.reset();
    destroyWindow(control);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(NativeControl::find<NativeControl>(control), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Controls, NativeControlTest,
                         ::testing::Values(ControlCase{"BUTTON", bs::pushButton, true}, ControlCase{"STATIC", 0, true},
                                           ControlCase{"SCROLLBAR", sbs::horizontal, false},
                                           ControlCase{"LISTBOX", lbs::notify, true},
                                           ControlCase{"COMBOBOX", cbs::dropDownList, true},
                                           ControlCase{"EDIT", 0, true}, ControlCase{"RICHEDIT", 0, true}),
                         [](const auto& info) { return std::string(info.param.className); });

TEST_F(ControlTest, FindAnswersOnlyTheControlsOfTheAskedClass)
{
    WindowHandle button = makeControl("BUTTON", bs::pushButton, {10, 10, 80, 30});
    EXPECT_NE(NativeControl::find<Button>(button), nullptr);
    EXPECT_EQ(NativeControl::find<ComboBox>(button), nullptr);
    EXPECT_EQ(NativeControl::find<Button>(parent), nullptr);
}

} // namespace
} // namespace plat::testing
