// The edit, combo and list windows of the property editors and selectors on a headless host:
// keys offered to the controller first, one text report per distinct text, the list's
// selection kept across refills, selection and double-click reports.
#include "ui/ComboBox.h"
#include "ui/ListBoxWind.h"
#include "ui/TextEditor.h"

#include "core/Exceptions.h"
#include "platform/gui/controls/ControlMessages.h"
#include "tests/ui/TextWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vn::testing {
namespace {

class RecordingController : public ITextEditController, public IComboBoxController {
    VN_OBJ(RecordingController)
    bool keyDown(int virtualKey) override
    {
        keys.push_back(virtualKey);
        return virtualKey == handledKey;
    }
    void textChanged(const Str& text) override { changes.emplace_back(text.c_str()); }
    std::vector<int> keys;
    std::vector<std::string> changes;
    int handledKey = -1;
};

class RecordingListHandler : public IListBoxEventHandler {
    VN_OBJ(RecordingListHandler)
    void selectionChanged(const Str& text) override { events.push_back("select " + std::string(text.c_str())); }
    void doubleClicked(const Str& text) override { events.push_back("double " + std::string(text.c_str())); }
    std::vector<std::string> events;
};

Ref<TextSequence> sequenceOf(std::initializer_list<const char*> items)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* item : items)
        sequence->append(Str(item));
    return sequence;
}

class NativeWindowsTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        host = std::make_unique<HostWindow>(parent, plat::Rect{10, 10, 210, 160});
        controller = makeObj<RecordingController>();
        handler = makeObj<RecordingListHandler>();
    }
    void TearDown() override
    {
        host.reset();
        UiWindowTest::TearDown();
    }
    std::unique_ptr<HostWindow> host;
    Ref<RecordingController> controller;
    Ref<RecordingListHandler> handler;
};

TEST_F(NativeWindowsTest, TextEditorReportsEachDistinctTextOnce)
{
    TextEditor editor(host->handle(), {0, 0, 150, 20}, Ref<ITextEditController>(controller.get()), true, false, true);
    uint32_t style = plat::windowStyle(editor.handle());
    EXPECT_TRUE(style & plat::ws::border);
    EXPECT_TRUE(style & plat::es::autoHorizontalScroll);
    EXPECT_FALSE(style & plat::es::readOnly);
    plat::setFocus(editor.handle());   // a focus notification with the same (empty) text
    typeKeys("ab");
    pump();
    EXPECT_EQ(controller->changes, (std::vector<std::string>{"a", "ab"}));
    EXPECT_EQ(editor.lastText(), Str("ab"));
    EXPECT_EQ(controller->keys, (std::vector<int>{plat::vk::letterA, plat::vk::letterA + 1}));

    // A key the controller handles never reaches the control.
    plat::sendMessage(editor.handle(), plat::em::setSelection, 0, 0);
    controller->handledKey = plat::vk::deleteKey;
    plat::pressKey(plat::vk::deleteKey);
    pump();
    EXPECT_EQ(plat::windowText(editor.handle()), "ab");
    controller->handledKey = -1;
    plat::pressKey(plat::vk::deleteKey);
    pump();
    EXPECT_EQ(plat::windowText(editor.handle()), "b");
    EXPECT_EQ(controller->changes.back(), "b");
}

TEST_F(NativeWindowsTest, ComboBoxStylesAndKeys)
{
    ComboBox combo(host->handle(), {0, 0, 150, 100}, Ref<IComboBoxController>(controller.get()), true, true, false, true);
    uint32_t style = plat::windowStyle(combo.handle());
    EXPECT_EQ(style & 0x3u, plat::cbs::dropDownList);
    EXPECT_TRUE(style & plat::cbs::sort);
    EXPECT_TRUE(style & plat::ws::verticalScroll);
    EXPECT_FALSE(style & plat::ws::popup);
    plat::sendMessage(combo.handle(), plat::cb::addString, 0, plat::LParam("one"));
    plat::sendMessage(combo.handle(), plat::cb::addString, 0, plat::LParam("two"));
    plat::sendMessage(combo.handle(), plat::cb::setCurrentSelection, 0, 0);
    plat::setFocus(combo.handle());
    controller->handledKey = plat::vk::down;
    plat::pressKey(plat::vk::down);
    pump();
    EXPECT_EQ(plat::sendMessage(combo.handle(), plat::cb::getCurrentSelection, 0, 0), 0);
    controller->handledKey = -1;
    plat::pressKey(plat::vk::down);
    pump();
    EXPECT_EQ(plat::sendMessage(combo.handle(), plat::cb::getCurrentSelection, 0, 0), 1);
    EXPECT_EQ(controller->keys, (std::vector<int>{plat::vk::down, plat::vk::down}));
}

TEST_F(NativeWindowsTest, ListKeepsItsSelectionAcrossRefills)
{
    ListBoxWind wind(host->handle(), {0, 0, 150, 120}, Ref<IListBoxEventHandler>(handler.get()), true, true, false);
    plat::WindowHandle list = wind.list().handle();
    EXPECT_EQ(plat::windowId(list), 1);
    EXPECT_EQ(plat::parentOf(list), wind.handle());
    wind.setItems(sequenceOf({"red", "green", "blue"}));
    EXPECT_EQ(plat::sendMessage(list, plat::lb::getCount, 0, 0), 3);
    wind.selectText(Str("green"));
    wind.selectText(Str("green"));   // already selected: no report
    wind.selectText(Str("violet"));  // not there: nothing
    EXPECT_EQ(handler->events, (std::vector<std::string>{"select green"}));
    wind.setItems(sequenceOf({"green", "blue"}));
    EXPECT_EQ(plat::sendMessage(list, plat::lb::getCurrentSelection, 0, 0), 0);
    wind.setItems(sequenceOf({"blue"}));
    EXPECT_EQ(plat::sendMessage(list, plat::lb::getCurrentSelection, 0, 0), -1);
    EXPECT_EQ(handler->events.size(), 1u);
    EXPECT_THROW(wind.setItems(Ref<TextSequence>()), ConcreteUndefinedExcep);

    wind.moveToRect({5, 5, 105, 85});
    plat::Rect place;
    plat::windowPlacement(list, place);
    EXPECT_EQ(place, (plat::Rect{0, 0, 100, 80}));
}

TEST_F(NativeWindowsTest, ListReportsClicksAndDoubleClicks)
{
    ListBoxWind wind(host->handle(), {0, 0, 150, 120}, Ref<IListBoxEventHandler>(handler.get()), true, false, true);
    wind.setItems(sequenceOf({"b", "a"}));   // sorted: a, b
    plat::WindowHandle list = wind.list().handle();
    int32_t itemHeight = int32_t(plat::sendMessage(list, plat::lb::getItemHeight, 0, 0));
    nextClick();
    plat::clickAt(list, {10, itemHeight + itemHeight / 2});
    pump();
    plat::clickAt(list, {10, itemHeight + itemHeight / 2});
    pump();
    ASSERT_GE(handler->events.size(), 2u);
    EXPECT_EQ(handler->events.front(), "select b");
    EXPECT_EQ(handler->events.back(), "double b");
    Ref<ListBoxStyleTk> style = makeObj<ListBoxStyleTk>(Ref<IBorderStyle>(), testFont(20));
    wind.setStyle(Ref<IListBoxStyle>(style.get()));
    EXPECT_EQ(wind.font().spec().height, -20);
}

} // namespace
} // namespace vn::testing
