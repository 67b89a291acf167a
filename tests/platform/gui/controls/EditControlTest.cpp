#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/draw/FontFace.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/controls/EditControl.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/WindowObject.h"

namespace plat::testing {
namespace {

using EditControlTest = ControlTest;

constexpr uint32_t multiLineStyle = ws::verticalScroll | ws::horizontalScroll | es::multiLine | es::autoVerticalScroll |
                                    es::autoHorizontalScroll;

// The client x of the gap before character `index` of a line (the text starts one pixel in).
int32_t gapX(std::string_view line, size_t index)
{
    FontFace* face = Font::defaultFont().face();
    int32_t x = 1;
    for (size_t i = 0; i < index; ++i)
        x += face->advance(uint8_t(line[i]));
    return x;
}

int32_t lineHeight() { return Font::defaultFont().metrics().height; }

TEST_F(EditControlTest, TypingInsertsAtTheCaretAndReportsEachChange)
{
    WindowHandle edit = makeControl("EDIT", ws::border | es::autoHorizontalScroll, {10, 10, 210, 34});
    setFocus(edit);
    EXPECT_EQ(caretWindow(), edit);
    log.clear();
    type("Hello, World");
    EXPECT_EQ(textOf(edit), "Hello, World");
    EXPECT_EQ(windowText(edit), "Hello, World");
    EXPECT_EQ(count(edit, en::change), 12u);
    EXPECT_EQ(selection(edit), std::make_pair(12, 12));

    press(vk::home);
    press(vk::deleteKey);
    chord({vk::control}, vk::right); // past "ello, "
    type("x");
    press(vk::end);
    press(vk::back);
    EXPECT_EQ(textOf(edit), "ello, xWorl");
    // One margin below the frame: the box has room for a line and both margins.
    EXPECT_EQ(caretPosition(), (Point{gapX("ello, xWorl", 11), 1}));
}

TEST_F(EditControlTest, ChangeNotificationsFollowTheOriginOfTheChange)
{
    struct Case {
        const char* className;
        bool multiLine;
        uint32_t eventMask;
        int32_t action; // 0 set the text, 1 type, 2 paste, 3 replace the selection, 4 cut
        size_t changes;
    };
    const Case cases[] = {
        {"EDIT", false, 0, 0, 1},      {"EDIT", true, 0, 0, 0},      {"EDIT", true, 0, 1, 2},
        {"EDIT", true, 0, 2, 1},       {"EDIT", false, 0, 4, 1},     {"RICHEDIT", false, enm::change, 0, 1},
        {"RICHEDIT", true, 0x401, 0, 0}, {"RICHEDIT", true, 0x401, 1, 2}, {"RICHEDIT", true, 0x401, 3, 1},
        {"RICHEDIT", true, 0x401, 4, 1}, {"RICHEDIT", false, 0, 1, 0}, {"RICHEDIT", true, 0, 0, 0},
    };
    setClipboardText("pasted");
    for (const Case& c : cases) {
        WindowHandle edit = makeControl(c.className, c.multiLine ? multiLineStyle : es::autoHorizontalScroll, {0, 0, 200, 80});
        if (c.eventMask)
            sendMessage(edit, em::setEventMask, 0, LParam(c.eventMask));
        setText(edit, "start");
        setFocus(edit);
        sendMessage(edit, em::setSelection, 0, -1);
        log.clear();
        switch (c.action) {
        case 0: setText(edit, "line one\r\nline two"); break;
        case 1: type("ab"); break;
        case 2: chord({vk::control}, 'V'); break;
        case 3: sendMessage(edit, em::replaceSelection, 1, LParam("new")); break;
        default: chord({vk::control}, 'X'); break;
        }
        EXPECT_EQ(count(edit, en::change), c.changes) << c.className << " multi " << c.multiLine << " action " << c.action;
        destroyWindow(edit);
    }
}

TEST_F(EditControlTest, MouseSelectsByDragDoubleClickAndShiftClick)
{
    const std::string text = "alpha beta gamma";
    WindowHandle edit = makeControl("EDIT", es::autoHorizontalScroll, {0, 0, 300, 24}, text);
    int32_t y = lineHeight() / 2;
    mouseButtonAt(edit, {gapX(text, 2) + 1, y}, MouseButton::Left, Press::Down);
    moveMouseTo(edit, {gapX(text, 9) + 1, y});
    mouseButtonAt(edit, {gapX(text, 9) + 1, y}, MouseButton::Left, Press::Up);
    pump();
    EXPECT_EQ(focusWindow(), edit);
    EXPECT_EQ(selection(edit), std::make_pair(2, 9));
    EXPECT_EQ(captureWindow(), WindowHandle{});

    TestClock::advance(1000);
    clickAt(edit, {gapX(text, 7), y});
    clickAt(edit, {gapX(text, 7), y});
    pump();
    EXPECT_EQ(selection(edit), std::make_pair(6, 10));

    TestClock::advance(1000);
    clickAt(edit, {gapX(text, 1), y});
    pump();
    injectKey(vk::shift, Press::Down);
    clickAt(edit, {gapX(text, 14), y});
    injectKey(vk::shift, Press::Up);
    pump();
    EXPECT_EQ(selection(edit), std::make_pair(1, 14));
    // A click beyond the end puts the caret at the end.
    TestClock::advance(1000);
    clickAt(edit, {290, y});
    pump();
    EXPECT_EQ(selection(edit), std::make_pair(16, 16));
}

TEST_F(EditControlTest, KeysMoveAndExtendTheSelectionOverLines)
{
    WindowHandle edit = makeControl("EDIT", multiLineStyle, {0, 0, 300, 200}, "one\r\ntwo three\r\n\r\nfour");
    setFocus(edit);
    EXPECT_EQ(sendMessage(edit, em::getLineCount), 4);
    EXPECT_EQ(sendMessage(edit, em::lineIndex, 1), 5);
    EXPECT_EQ(sendMessage(edit, em::lineIndex, 3), 18);
    EXPECT_EQ(sendMessage(edit, em::lineIndex, 4), -1);
    EXPECT_EQ(sendMessage(edit, em::lineLength, 7), 9);
    EXPECT_EQ(sendMessage(edit, em::lineFromCharacter, 16), 2);

    chord({vk::shift}, vk::right);
    chord({vk::shift}, vk::down);
    EXPECT_EQ(selection(edit), std::make_pair(0, 6));
    chord({vk::shift}, vk::end);
    EXPECT_EQ(selection(edit), std::make_pair(0, 14));
    press(vk::right);
    EXPECT_EQ(selection(edit), std::make_pair(14, 14));
    press(vk::right); // over the whole CR LF
    EXPECT_EQ(selection(edit), std::make_pair(16, 16));
    press(vk::back); // takes the whole line break
    EXPECT_EQ(textOf(edit), "one\r\ntwo three\r\nfour");
    chord({vk::control}, vk::end);
    type("\rfive");
    EXPECT_EQ(textOf(edit), "one\r\ntwo three\r\nfour\r\nfive");
    chord({vk::control, vk::shift}, vk::home);
    EXPECT_EQ(selection(edit), std::make_pair(0, 26));
    chord({vk::control}, 'A');
    EXPECT_EQ(selection(edit), std::make_pair(0, 26));
}

TEST_F(EditControlTest, MultiLineScrollsWithTheCaretTheBarsAndMessages)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + (i < 39 ? "\r\n" : "");
    int32_t rows = 5;
    WindowHandle edit = makeControl("EDIT", multiLineStyle, {0, 0, 200, rows * lineHeight() + 16}, text);
    setFocus(edit);
    pump();
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 0);
    chord({vk::control}, vk::end);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 40 - rows);
    chord({vk::control}, vk::home);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 0);

    Rect client;
    clientRect(edit, client);
    // The frame's vertical bar: down arrow, track below the thumb, up arrow.
    clickAt(edit, {client.right + 8, client.bottom - 4});
    pump();
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 1);
    TestClock::advance(1000);
    clickAt(edit, {client.right + 8, client.bottom - 20});
    pump();
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 1 + rows - 1);
    TestClock::advance(1000);
    clickAt(edit, {client.right + 8, 4});
    pump();
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), rows - 1);

    sendMessage(edit, em::lineScroll, 0, 100);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 40 - rows);
    sendMessage(edit, wm::verticalScroll, sb::top);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 0);
    // A selection set by a message leaves the view until the caret is scrolled in.
    sendMessage(edit, em::setSelection, 300, 300);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), 0);
    sendMessage(edit, em::scrollCaret);
    EXPECT_EQ(sendMessage(edit, em::getFirstVisibleLine), sendMessage(edit, em::lineFromCharacter, 300) - rows + 1);

    // A one-line control scrolls sideways to keep the caret in view while typing.
    WindowHandle line = makeControl("EDIT", es::autoHorizontalScroll, {0, 150, 60, 174});
    setFocus(line);
    type("a long text typed into a narrow box");
    EXPECT_EQ(textOf(line).size(), 35u);
    EXPECT_GT(caretPosition().x, 0);
    EXPECT_LT(caretPosition().x, 60);
    press(vk::home);
    EXPECT_EQ(caretPosition().x, 1);
}

TEST_F(EditControlTest, ClipboardRoundTripThroughKeysAndMessages)
{
    emptyClipboard();
    WindowHandle source = makeControl("RICHEDIT", es::autoHorizontalScroll, {0, 0, 200, 24}, "copy this text");
    WindowHandle target = makeControl("RICHEDIT", es::autoHorizontalScroll, {0, 30, 200, 54}, "[]");
    EXPECT_EQ(sendMessage(target, em::canPaste), 0);
    setFocus(source);
    sendMessage(source, em::setSelection, 5, 9);
    chord({vk::control}, 'C');
    EXPECT_EQ(clipboardText(), std::optional<std::string>("this"));
    EXPECT_EQ(sendMessage(target, em::canPaste), 1);

    setFocus(target);
    sendMessage(target, em::setSelection, 1, 1);
    chord({vk::shift}, vk::insert);
    EXPECT_EQ(textOf(target), "[this]");

    sendMessage(source, em::setSelection, 0, 5);
    sendMessage(source, wm::cut);
    EXPECT_EQ(textOf(source), "this text");
    sendMessage(target, em::setSelection, 0, -1);
    sendMessage(target, wm::paste);
    EXPECT_EQ(textOf(target), "copy ");

    // Read-only: copies, but neither cuts nor pastes.
    sendMessage(source, em::setReadOnly, 1);
    sendMessage(source, em::setSelection, 0, 4);
    sendMessage(source, wm::cut);
    sendMessage(source, wm::paste);
    EXPECT_EQ(textOf(source), "this text");
    sendMessage(source, wm::copy);
    EXPECT_EQ(clipboardText(), std::optional<std::string>("this"));
    setFocus(source);
    log.clear();
    type("zz");
    EXPECT_EQ(textOf(source), "this text");
    EXPECT_EQ(count(source, en::change), 0u);

    // A one-line control takes the first line of a multi-line clipboard text.
    setClipboardText("first\r\nsecond");
    sendMessage(target, em::setSelection, 0, -1);
    sendMessage(target, wm::paste);
    EXPECT_EQ(textOf(target), "first");
}

TEST_F(EditControlTest, HugeTextsStopAtTheLimit)
{
    WindowHandle edit = makeControl("EDIT", multiLineStyle, {0, 0, 200, 100});
    std::string huge(1 << 20, 'x');
    for (size_t i = 100; i < huge.size(); i += 100)
        huge[i - 2] = '\r', huge[i - 1] = '\n';
    setText(edit, huge);
    EXPECT_EQ(sendMessage(edit, wm::getTextLength), defaultEditTextLimit);
    EXPECT_EQ(windowText(edit).size(), size_t(defaultEditTextLimit));

    setFocus(edit);
    chord({vk::control}, vk::end);
    log.clear();
    type("a");
    EXPECT_EQ(sendMessage(edit, wm::getTextLength), defaultEditTextLimit);
    EXPECT_EQ(notifications(edit), (std::vector<int32_t>{en::maxText}));

    sendMessage(edit, em::limitText, 10);
    setText(edit, "");
    setClipboardText(std::string(100, 'y'));
    sendMessage(edit, wm::paste);
    EXPECT_EQ(textOf(edit), std::string(10, 'y'));
    // A CR LF is never cut in half.
    setText(edit, "");
    sendMessage(edit, em::replaceSelection, 1, LParam("123456789\r\n"));
    EXPECT_EQ(textOf(edit), "123456789");

    sendMessage(edit, em::limitText, 0);
    EXPECT_EQ(sendMessage(edit, em::getLimitText), maxEditTextLimit);
    WindowHandle rich = makeControl("RICHEDIT", es::autoHorizontalScroll, {0, 0, 200, 24});
    EXPECT_EQ(sendMessage(rich, em::getLimitText), defaultRichEditTextLimit);
    sendMessage(rich, em::exLimitText, 0, 5);
    setText(rich, "abcdefgh");
    EXPECT_EQ(textOf(rich), "abcde");
}

TEST_F(EditControlTest, TheTextKeepsTheMarginFromAFrameWhenTheBoxHasRoomForIt)
{
    const Pixel ink = colorToPixel(systemColor(SystemColor::WindowText));
    auto inkTop = [&](WindowHandle edit) {
        Rect client;
        clientRect(edit, client);
        for (int32_t y = 0; y < client.height(); ++y)
            for (int32_t x = 0; x < client.width(); ++x)
                if (windowPixel(edit, {x, y}) == ink)
                    return y;
        return -1;
    };
    const int32_t line = lineHeight();
    WindowHandle bare = makeControl("EDIT", es::autoHorizontalScroll, {0, 0, 200, line + 8}, "Typography");
    WindowHandle framed = makeControl("EDIT", es::autoHorizontalScroll | ws::border, {0, 40, 200, 40 + line + 8}, "Typography");
    // A frame, the line and nothing more: no room for the margins.
    WindowHandle tight = makeControl("EDIT", es::autoHorizontalScroll | ws::border, {0, 80, 200, 80 + line + 2}, "Typography");
    pump();
    const int32_t top = inkTop(bare);
    ASSERT_GE(top, 0);
    EXPECT_EQ(inkTop(framed), top + 1) << "one margin inside the frame";
    EXPECT_EQ(inkTop(tight), top);
    setFocus(framed);
    EXPECT_EQ(caretPosition().y, 1);
    setFocus(bare);
    EXPECT_EQ(caretPosition().y, 0);
}

TEST_F(EditControlTest, RichEditFormatsColoursAndTabStops)
{
    WindowHandle rich = makeControl("RICHEDIT", multiLineStyle, {0, 0, 300, 100}, "WWW\tX");
    CharacterFormat format;
    sendMessage(rich, em::getCharacterFormat, scf::defaultFormat, LParam(&format));
    EXPECT_TRUE(format.effects & cfe::autoColor);
    format.mask |= cfm::color;
    format.effects &= ~cfe::autoColor;
    format.textColor = rgb(200, 0, 0);
    sendMessage(rich, em::setCharacterFormat, scf::defaultFormat, LParam(&format));
    ColorRef back = rgb(0, 0, 120);
    sendMessage(rich, em::setBackgroundColor, 0, LParam(back));
    pump();
    int32_t red = 0;
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < lineHeight(); ++y)
            red += windowPixel(rich, {x, y}) == colorToPixel(rgb(200, 0, 0));
    EXPECT_GT(red, 10);
    EXPECT_EQ(windowPixel(rich, {150, 60}), colorToPixel(back));

    // Tab stops in twips, at 15 twips a pixel; the caret after the tab stands on the stop.
    ParagraphFormat paragraph;
    paragraph.mask = pfm::tabStops;
    paragraph.tabCount = maxTabStops;
    for (int32_t i = 0; i < maxTabStops; ++i)
        paragraph.tabs[i] = 1500 * (i + 1);
    sendMessage(rich, em::setParagraphFormat, 0, LParam(&paragraph));
    setFocus(rich);
    sendMessage(rich, em::setSelection, 4, 4);
    EXPECT_EQ(caretPosition().x, 1 + 100);
    ParagraphFormat read;
    sendMessage(rich, em::getParagraphFormat, 0, LParam(&read));
    EXPECT_EQ(read.tabCount, maxTabStops);
    EXPECT_EQ(read.tabs[1], 3000);

    CharacterRange range{1, 3};
    sendMessage(rich, em::exSetSelection, 0, LParam(&range));
    CharacterRange got;
    sendMessage(rich, em::exGetSelection, 0, LParam(&got));
    EXPECT_EQ(got.first, 1);
    EXPECT_EQ(got.last, 3);
    range = {0, -1};
    sendMessage(rich, em::exSetSelection, 0, LParam(&range));
    sendMessage(rich, em::exGetSelection, 0, LParam(&got));
    EXPECT_EQ(got.last, 5);
}

TEST_F(EditControlTest, UndoOfTheLastChangeAndItsBufferEmptied)
{
    WindowHandle edit = makeControl("RICHEDIT", es::autoHorizontalScroll, {0, 0, 200, 24});
    sendMessage(edit, em::setEventMask, 0, enm::change);
    setFocus(edit);
    EXPECT_EQ(sendMessage(edit, em::canUndo), 0);
    type("ab");
    EXPECT_EQ(sendMessage(edit, em::canUndo), 1);
    chord({vk::control}, 'Z');
    EXPECT_EQ(textOf(edit), "a");
    sendMessage(edit, em::emptyUndoBuffer);
    EXPECT_EQ(sendMessage(edit, em::canUndo), 0);
    sendMessage(edit, em::undo);
    EXPECT_EQ(textOf(edit), "a");
}

// An object over an edit control, as the engine's text windows are: it takes some keys itself
// and sees the control's notifications reflected by the parent's object.
class InterceptingEditor : public WindowObject {
public:
    std::vector<std::string> reported;

protected:
    void onKeyDown(uint32_t key, uint32_t, uint32_t) override
    {
        if (key == vk::returnKey || key == vk::up)
            reported.push_back("key " + std::to_string(key));
        else
            defaultHandling();
    }
    bool onChildNotify(MessageId, WParam wParam, LParam, LResult& result) override
    {
        if (int32_t(highWord(wParam)) == en::change)
            reported.push_back("text " + windowText(handle()));
        result = 0;
        return true;
    }
};

TEST_F(EditControlTest, AnObjectOverTheControlInterceptsKeysAndSeesReflectedChanges)
{
    WindowObject frame;
    ASSERT_TRUE(frame.subclass(parent));
    InterceptingEditor editor;
    CreateParams params;
    params.className = "EDIT";
    params.style = ws::child | ws::visible | ws::border | es::autoHorizontalScroll;
    params.rect = {0, 0, 200, 24};
    params.parent = parent;
    ASSERT_TRUE(editor.create(params));
    setFocus(editor.handle());
    type("ab");
    press(vk::up);
    press(vk::left); // default handling: the caret moves
    type("\r");
    type("c");
    EXPECT_EQ(editor.reported, (std::vector<std::string>{"text a", "text ab", "key 38", "key 13", "text acb"}));
}

} // namespace
} // namespace plat::testing
