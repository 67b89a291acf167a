// The rich edit window of the text widgets on a headless host: lines in and out, the edit
// style's font and tab stops, the change notification with its emptied undo buffer, the
// right-button menu, and exceptions of the change handler logged instead of unwinding.
#include "ui/RichTextEditor.h"

#include "core/Exceptions.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/controls/Responder.h"
#include "tests/ui/TextWidgetTestSupport.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vn::testing {
namespace {

class CountingHandler : public IMultiLineEditEventHandler {
    VN_OBJ(CountingHandler)
    void textEdited() override
    {
        ++edits;
        if (fail)
            throwUndefined("textEdited");
    }
    int edits = 0;
    bool fail = false;
};

std::vector<std::string> texts(const Ref<TextSequence>& sequence)
{
    std::vector<std::string> out;
    for (TextElt* element : sequence->elts)
        out.emplace_back(element->str.get().c_str());
    return out;
}

class RichTextEditorTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        host = std::make_unique<HostWindow>(parent, plat::Rect{10, 10, 210, 70});
        handler = makeObj<CountingHandler>();
    }
    void TearDown() override
    {
        host.reset();
        UiWindowTest::TearDown();
    }
    std::unique_ptr<RichTextEditor> make(bool readOnly, bool multiLine)
    {
        return std::make_unique<RichTextEditor>(host->handle(), Ref<IMultiLineEditEventHandler>(handler.get()), true,
                                                readOnly, false, multiLine);
    }
    // The items of the right-button menu, which is cancelled.
    std::vector<plat::MenuItemView> menuOf(RichTextEditor& editor, int32_t choose = 0)
    {
        std::vector<plat::MenuItemView> items;
        plat::ResponderScope scope([&](const plat::DialogRequest& request) -> std::optional<plat::DialogAnswer> {
            items = request.items;
            return plat::DialogAnswer::chooseId(choose);
        });
        nextClick();
        plat::clickAt(editor.handle(), {20, 5}, plat::MouseButton::Right);
        pump();
        return items;
    }

    std::unique_ptr<HostWindow> host;
    Ref<CountingHandler> handler;
};

TEST_F(RichTextEditorTest, WindowTextToSequence)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string longLine(1500, 'x');
    const std::vector<Case> cases = {
        {"", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a", ""}},
        {"a\rb\r\r", {"a", "b", "", ""}},
        {"\n\nab\n", {"ab"}},
        {longLine + "\r\nz", {std::string(999, 'x'), std::string(501, 'x'), "z"}},
        {std::string(999, 'y'), {std::string(999, 'y')}},
    };
    auto editor = make(false, true);
    for (const Case& c : cases) {
        plat::setWindowText(editor->handle(), c.text);
        EXPECT_EQ(texts(RichTextEditor::windowTextToSequence(editor->handle())), c.lines) << c.text.substr(0, 20);
    }
}

TEST_F(RichTextEditorTest, SetLinesJoinsWithLineBreaks)
{
    auto editor = make(false, true);
    Ref<TextSequence> lines = makeObj<TextSequence>();
    for (const char* line : {"one", "", "three"})
        lines->append(Str(line));
    editor->redraw();
    editor->setLines(lines);
    EXPECT_FALSE(editor->isRedrawn());
    EXPECT_EQ(plat::windowText(editor->handle()), "one\r\n\r\nthree");
    EXPECT_TRUE(RichTextEditor::windowTextToSequence(editor->handle())->equals(lines));
    EXPECT_THROW(editor->setLines(Ref<TextSequence>()), ConcreteUndefinedExcep);
}

TEST_F(RichTextEditorTest, CreatedOverTheParentWithTheTableStyles)
{
    auto one = make(true, false);
    auto many = make(false, true);
    plat::Rect place;
    plat::windowPlacement(one->handle(), place);
    EXPECT_EQ(place, (plat::Rect{0, 0, 200, 60}));
    uint32_t style = plat::windowStyle(one->handle());
    EXPECT_TRUE(style & plat::es::readOnly);
    EXPECT_FALSE(style & plat::es::multiLine);
    EXPECT_FALSE(style & plat::ws::border);
    style = plat::windowStyle(many->handle());
    EXPECT_TRUE(style & plat::es::multiLine);
    EXPECT_FALSE(style & plat::es::readOnly);
    // The table's bars show once the text needs them: more lines than fit, a line too wide.
    EXPECT_FALSE(style & (plat::ws::verticalScroll | plat::ws::horizontalScroll));
    Ref<TextSequence> lines = makeObj<TextSequence>();
    lines->append(Str(std::string(60, 'W').c_str()));
    for (int i = 0; i < 9; ++i)
        lines->append(Str("line"));
    many->setLines(lines);
    style = plat::windowStyle(many->handle());
    EXPECT_TRUE(style & plat::ws::verticalScroll);
    EXPECT_TRUE(style & plat::ws::horizontalScroll);
    EXPECT_EQ(plat::sendMessage(one->handle(), plat::em::getEventMask, 0, 0) & 0x401, 0x401);
    EXPECT_EQ(one->tabDistance(), 3000);
}

TEST_F(RichTextEditorTest, StyleGivesFontColoursAndTabStops)
{
    auto one = make(false, false);
    auto many = make(false, true);
    Ref<EditStyleTk> autoSized = editStyle("None", true, 20000);
    one->setStyle(Ref<IEditStyle>(autoSized.get()));
    many->setStyle(Ref<IEditStyle>(autoSized.get()));
    EXPECT_EQ(one->font().spec().height, 60);   // the client height
    EXPECT_EQ(many->font().spec().height, -12); // the definition's own size
    EXPECT_EQ(one->tabDistance(), 10000);
    plat::ParagraphFormat paragraph;
    plat::sendMessage(one->handle(), plat::em::getParagraphFormat, 0, plat::LParam(&paragraph));
    ASSERT_EQ(paragraph.tabCount, 32);
    // The control keeps its tab stops in whole pixels.
    for (int32_t i : {0, 1, 31})
        EXPECT_EQ(paragraph.tabs[i], 10000 * (i + 1) / plat::twipsPerPixel * plat::twipsPerPixel) << i;
    plat::CharacterFormat format;
    plat::sendMessage(one->handle(), plat::em::getCharacterFormat, plat::scf::defaultFormat, plat::LParam(&format));
    EXPECT_EQ(format.textColor, toColorRef(kText));
    EXPECT_FALSE(format.effects & plat::cfe::autoColor);
    one->moveTo({0, 0, 200, 30});
    EXPECT_EQ(one->font().spec().height, 30);   // follows the new height
}

TEST_F(RichTextEditorTest, TypingNotifiesAndLeavesNothingToUndo)
{
    auto editor = make(false, false);
    editor->setStyle(Ref<IEditStyle>(editStyle("None").get()));
    pump();
    editor->redraw();
    EXPECT_TRUE(editor->isRedrawn());
    plat::setFocus(editor->handle());
    handler->edits = 0;
    typeKeys("abc");
    pump();
    EXPECT_EQ(handler->edits, 3);
    EXPECT_EQ(editor->getText(), Str("abc"));
    EXPECT_EQ(plat::sendMessage(editor->handle(), plat::em::canUndo, 0, 0), 0);
    EXPECT_FALSE(editor->isRedrawn());
    editor->redraw();
    EXPECT_TRUE(editor->isRedrawn());
}

TEST_F(RichTextEditorTest, HandlerExceptionsAreLogged)
{
    FatalLogCapture log;
    auto editor = make(false, false);
    plat::setFocus(editor->handle());
    handler->fail = true;
    typeKeys("ab");
    pump();
    EXPECT_EQ(handler->edits, 2);
    EXPECT_EQ(editor->getText(), Str("ab"));
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(ConcreteUndefinedExcep("textEdited").description()));
}

TEST_F(RichTextEditorTest, GoneHandlerIsNotCalled)
{
    auto editor = make(false, false);
    handler.release();
    plat::setFocus(editor->handle());
    typeKeys("q");
    pump();
    EXPECT_EQ(editor->getText(), Str("q"));
}

TEST_F(RichTextEditorTest, RightButtonMenu)
{
    plat::emptyClipboard();
    auto editable = make(false, false);
    std::vector<plat::MenuItemView> items = menuOf(*editable);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, "Cut");
    EXPECT_EQ(items[0].id, 1000);
    EXPECT_TRUE(items[0].greyed) << "nothing selected";
    EXPECT_EQ(items[1].text, "Copy");
    EXPECT_TRUE(items[1].greyed) << "nothing selected";
    EXPECT_EQ(items[2].text, "Paste");
    EXPECT_TRUE(items[2].greyed);
    EXPECT_TRUE(items[3].separator);
    EXPECT_EQ(items[4].text, "Select All");
    EXPECT_EQ(plat::focusWindow(), editable->handle());

    plat::setClipboardText("xy");
    items = menuOf(*editable, RichTextEditor::kPasteCommand);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_FALSE(items[2].greyed);
    EXPECT_EQ(editable->getText(), Str("xy"));
    items = menuOf(*editable, RichTextEditor::kSelectAllCommand);
    EXPECT_TRUE(items[0].greyed) << "nothing selected before Select All";
    items = menuOf(*editable, RichTextEditor::kCutCommand);
    EXPECT_FALSE(items[0].greyed) << "the whole text selected";
    EXPECT_FALSE(items[1].greyed) << "the whole text selected";
    EXPECT_EQ(editable->getText(), Str(""));
    EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("xy"));

    editable.reset();
    auto readOnly = make(true, false);
    items = menuOf(*readOnly);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Copy");
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].text, "Select All");
}

} // namespace
} // namespace vn::testing
