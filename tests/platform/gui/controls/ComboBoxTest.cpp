#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/draw/Font.h"
#include "platform/gui/controls/ComboBox.h"

namespace plat::testing {
namespace {

using ComboBoxTest = ControlTest;

constexpr uint32_t comboStyle = ws::verticalScroll | cbs::dropDownList;

WindowHandle filled(WindowHandle combo)
{
    for (const char* item : {"Red", "green", "Blue", "blue-green", "Black"})
        sendMessage(combo, cb::addString, 0, LParam(item));
    return combo;
}

TEST_F(ComboBoxTest, SearchesAndSelectsByPrefixIgnoringCase)
{
    WindowHandle combo = makeControl("COMBOBOX", comboStyle | cbs::sort, {0, 0, 150, 24});
    filled(combo);
    struct Case {
        MessageId message;
        int32_t start;
        const char* text;
        LResult found;
        const char* shown; // the text the combo box shows afterwards
    };
    // Sorted: Black, Blue, blue-green, green, Red.
    const Case cases[] = {
        {cb::selectString, -1, "bl", 0, "Black"},
        {cb::selectString, 0, "BL", 1, "Blue"},
        {cb::selectString, 1, "blue", 2, "blue-green"},
        {cb::selectString, 2, "blue", 1, "Blue"},
        {cb::selectString, -1, "RED", 4, "Red"},
        {cb::selectString, -1, "purple", cb::error, "Red"},
        {cb::findString, -1, "g", 3, "Red"},
        {cb::findStringExact, -1, "BLUE", 1, "Red"},
        {cb::findStringExact, -1, "blu", cb::error, "Red"},
    };
    log.clear();
    for (const Case& c : cases) {
        EXPECT_EQ(sendMessage(combo, c.message, WParam(c.start), LParam(c.text)), c.found) << c.text;
        EXPECT_EQ(textOf(combo), c.shown) << c.text;
    }
    EXPECT_TRUE(notifications(combo).empty());
    EXPECT_EQ(sendMessage(combo, cb::getCurrentSelection), 4);
    EXPECT_EQ(sendMessage(combo, cb::getListTextLength, 2), 10);
    char text[16] = {};
    sendMessage(combo, cb::getListText, 2, LParam(text));
    EXPECT_STREQ(text, "blue-green");
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionAndTheListDropsAndCloses)
{
    WindowHandle combo = filled(makeControl("COMBOBOX", comboStyle, {0, 0, 150, 24}));
    WindowHandle list = ComboBox::listOf(combo);
    ASSERT_TRUE(isWindow(list));
    setFocus(combo);
    log.clear();
    press(vk::down);
    press(vk::down);
    EXPECT_EQ(sendMessage(combo, cb::getCurrentSelection), 1);
    EXPECT_EQ(notifications(combo), (std::vector<int32_t>{cbn::selectionChange, cbn::selectionChange}));

    press(vk::f1 + 3);
    EXPECT_TRUE(isWindowVisible(list));
    EXPECT_EQ(sendMessage(combo, cb::getDroppedState), 1);
    EXPECT_EQ(focusWindow(), combo);
    press(vk::down);
    press(vk::escape); // back to the selection the list dropped with
    EXPECT_FALSE(isWindowVisible(list));
    EXPECT_EQ(sendMessage(combo, cb::getCurrentSelection), 1);
    EXPECT_EQ(notifications(combo), (std::vector<int32_t>{cbn::dropDown, cbn::selectionChange, cbn::closeUp}));

    // A click on the box drops the list; a click on an item chooses it and closes the list.
    clickAt(combo, {10, 10});
    pump();
    EXPECT_TRUE(isWindowVisible(list));
    EXPECT_EQ(focusWindow(), combo);
    int32_t row = Font::defaultFont().metrics().height;
    clickAt(list, {10, 3 * row + 2});
    pump();
    EXPECT_FALSE(isWindowVisible(list));
    EXPECT_EQ(focusWindow(), combo);
    EXPECT_EQ(textOf(combo), "blue-green");
    EXPECT_EQ(notifications(combo),
              (std::vector<int32_t>{cbn::dropDown, cbn::selectionChange, cbn::selectionEndOk, cbn::closeUp}));

    // A press outside the box and the list closes it and changes nothing.
    press(vk::f1 + 3);
    clickAt(parent, {300, 200});
    pump();
    EXPECT_FALSE(isWindowVisible(list));
    EXPECT_EQ(captureWindow(), WindowHandle{});
    EXPECT_EQ(textOf(combo), "blue-green");
    EXPECT_EQ(notifications(combo), (std::vector<int32_t>{cbn::dropDown, cbn::closeUp}));

    type("r");
    EXPECT_EQ(textOf(combo), "Red");
    destroyWindow(combo);
    EXPECT_FALSE(isWindow(list));
}

} // namespace
} // namespace plat::testing
