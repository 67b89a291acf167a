#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/draw/Font.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/controls/ControlSupport.h"

#include <string>
#include <utility>

namespace plat::testing {
namespace {

using ListBoxTest = ControlTest;

constexpr uint32_t listStyle = ws::verticalScroll | lbs::notify | lbs::noIntegralHeight;

void add(WindowHandle list, std::initializer_list<const char*> items)
{
    for (const char* item : items)
        sendMessage(list, lb::addString, 0, LParam(item));
}

std::vector<std::string> items(WindowHandle list)
{
    std::vector<std::string> out;
    for (LResult i = 0; i < sendMessage(list, lb::getCount); ++i) {
        std::string text(size_t(sendMessage(list, lb::getTextLength, WParam(i))) + 1, '\0');
        sendMessage(list, lb::getText, WParam(i), LParam(text.data()));
        text.resize(text.size() - 1);
        out.push_back(text);
    }
    return out;
}

int32_t rowHeight() { return Font::defaultFont().metrics().height; }

TEST_F(ListBoxTest, SortedListsCollateWithoutCase)
{
    WindowHandle sorted = makeControl("LISTBOX", listStyle | lbs::sort, {0, 0, 150, 100});
    add(sorted, {"banana", "Cherry", "apple", "Banana", "Apple pie"});
    EXPECT_EQ(items(sorted), (std::vector<std::string>{"apple", "Apple pie", "banana", "Banana", "Cherry"}));
    WindowHandle plain = makeControl("LISTBOX", listStyle, {150, 0, 300, 100});
    add(plain, {"b", "a"});
    EXPECT_EQ(sendMessage(plain, lb::insertString, 1, LParam("c")), 1);
    EXPECT_EQ(items(plain), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(sendMessage(plain, lb::deleteString, 0), 2);
    EXPECT_EQ(sendMessage(plain, lb::deleteString, 5), lb::error);
    sendMessage(plain, lb::setItemData, 1, 1234);
    EXPECT_EQ(sendMessage(plain, lb::getItemData, 1), 1234);
    EXPECT_EQ(sendMessage(plain, lb::getItemData, 2), lb::error);
    EXPECT_EQ(sendMessage(plain, lb::getTextLength, 9), lb::error);
}

TEST_F(ListBoxTest, SearchesByPrefixAndExactTextIgnoringCase)
{
    WindowHandle list = makeControl("LISTBOX", listStyle, {0, 0, 150, 100});
    EXPECT_EQ(sendMessage(list, lb::findString, WParam(-1), LParam("a")), lb::error);
    add(list, {"Apple", "apricot", "Banana", "banana split", "Cherry", "\xC9t\xE9"});
    struct Case {
        MessageId message;
        int32_t start;
        const char* text;
        LResult found;
    };
    const Case cases[] = {
        {lb::findString, -1, "ap", 0},          {lb::findString, 0, "ap", 1},
        {lb::findString, 1, "AP", 0},           {lb::findString, -1, "BANANA", 2},
        {lb::findString, 2, "banana", 3},       {lb::findString, -1, "", 0},
        {lb::findString, 4, "", 5},             {lb::findString, -1, "kiwi", lb::error},
        {lb::findString, -1, "\xE9T", 5},       {lb::findStringExact, -1, "BANANA", 2},
        {lb::findStringExact, 2, "banana", 2},  {lb::findStringExact, -1, "banan", lb::error},
        {lb::findStringExact, -1, "cherry ", lb::error}, {lb::findStringExact, -1, "banana SPLIT", 3},
        {lb::findStringExact, 99, "apple", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sendMessage(list, c.message, WParam(c.start), LParam(c.text)), c.found)
            << (c.message == lb::findString ? "prefix " : "exact ") << c.start << " '" << c.text << "'";

    log.clear();
    EXPECT_EQ(sendMessage(list, lb::selectString, WParam(-1), LParam("ch")), 4);
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), 4);
    EXPECT_EQ(sendMessage(list, lb::selectString, WParam(-1), LParam("zzz")), lb::error);
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), 4);
    EXPECT_TRUE(notifications(list).empty());
}

TEST_F(ListBoxTest, UserSelectionsAreReportedAndProgramSelectionsAreNot)
{
    WindowHandle list = makeControl("LISTBOX", listStyle | ws::border, {0, 0, 150, 100});
    add(list, {"zero", "one", "two", "three"});
    log.clear();
    EXPECT_EQ(sendMessage(list, lb::setCurrentSelection, 2), 2);
    EXPECT_EQ(sendMessage(list, lb::setCurrentSelection, 9), lb::error);
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), lb::error);
    EXPECT_TRUE(notifications(list).empty());

    clickAt(list, {10, rowHeight() + 2});
    pump();
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), 1);
    EXPECT_EQ(notifications(list), (std::vector<int32_t>{lbn::setFocus, lbn::selectionChange}));
    clickAt(list, {10, rowHeight() + 2}); // the second press of a double click on the same item
    pump();
    EXPECT_EQ(notifications(list), (std::vector<int32_t>{lbn::doubleClick}));
    TestClock::advance(1000);
    clickAt(list, {10, rowHeight() + 2}); // the same item again: no change
    clickAt(list, {10, 4 * rowHeight() + 2}); // below the last item
    pump();
    EXPECT_TRUE(notifications(list).empty());

    press(vk::down);
    press(vk::end);
    press(vk::end);
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), 3);
    EXPECT_EQ(notifications(list), (std::vector<int32_t>{lbn::selectionChange, lbn::selectionChange}));
    type("o");
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), 1);

    WindowHandle quiet = makeControl("LISTBOX", ws::verticalScroll, {200, 0, 300, 100});
    add(quiet, {"a", "b"});
    clickAt(quiet, {10, 2});
    pump();
    EXPECT_EQ(sendMessage(quiet, lb::getCurrentSelection), 0);
    EXPECT_TRUE(notifications(quiet).empty());
}

TEST_F(ListBoxTest, ScrollsByTopIndexKeysAndItsBar)
{
    int32_t rows = 4;
    WindowHandle list = makeControl("LISTBOX", listStyle, {0, 0, 150, rows * rowHeight()});
    for (int i = 0; i < 20; ++i)
        sendMessage(list, lb::addString, 0, LParam(("item " + std::to_string(i)).c_str()));
    EXPECT_EQ(sendMessage(list, lb::getItemHeight), rowHeight());
    EXPECT_EQ(sendMessage(list, lb::setTopIndex, 10), 0);
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 10);
    sendMessage(list, lb::setTopIndex, 19);
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 20 - rows);
    EXPECT_EQ(sendMessage(list, lb::itemFromPoint, 0, makeLParam(5, rowHeight() + 1)), makeLParam(20 - rows + 1, 0));

    sendMessage(list, lb::setCurrentSelection, 0);
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 0);
    setFocus(list);
    press(vk::next);
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), rows - 1);
    press(vk::down);
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 1);

    Rect client;
    clientRect(list, client);
    clickAt(list, {client.right + 8, client.bottom - 4}); // the bar's down arrow
    pump();
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 2);
    sendMessage(list, wm::verticalScroll, sb::bottom);
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 20 - rows);
    // Dragging the bar's thumb to the top and past it.
    sendMessage(list, lb::setTopIndex, 8);
    ScrollBarModel model;
    model.info = {0, 19, uint32_t(rows), 8, 8};
    Rect bar = FrameScrollBars::verticalRect(list);
    Rect thumb = model.thumbRect(bar, true);
    ASSERT_FALSE(thumb.isEmpty());
    Point grip{bar.left + 8, (thumb.top + thumb.bottom) / 2};
    mouseButtonAt(list, grip, MouseButton::Left, Press::Down);
    pump();
    moveMouseTo(list, {grip.x, grip.y - 1000});
    pump();
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 0);
    mouseButtonAt(list, {grip.x, grip.y - 1000}, MouseButton::Left, Press::Up);
    pump();
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), 0);
    EXPECT_EQ(captureWindow(), WindowHandle{});

    EXPECT_EQ(sendMessage(list, lb::setItemHeight, 0, 30), 0);
    EXPECT_EQ(sendMessage(list, lb::getItemHeight), 30);
    EXPECT_EQ(sendMessage(list, lb::setItemHeight, 0, 0), lb::error);
}

TEST_F(ListBoxTest, RefillWithRedrawOffPaintsOnceWhenRedrawComesBack)
{
    auto counter = std::make_shared<size_t>(0);
    size_t& paints = *counter;
    WindowHandle list = makeControl("LISTBOX", listStyle, {0, 0, 150, 100});
    WindowProcedure inner = classProcedureOf(list);
    setWindowProcedure(list, [counter, inner](WindowHandle w, MessageId m, WParam wp, LParam lp) {
        *counter += m == wm::paint;
        return inner(w, m, wp, lp);
    });
    pump();
    paints = 0;
    sendMessage(list, wm::setRedraw, 0);
    sendMessage(list, lb::resetContent);
    add(list, {"a", "b", "c"});
    pump();
    EXPECT_EQ(paints, 0u);
    sendMessage(list, wm::setRedraw, 1);
    pump();
    EXPECT_EQ(paints, 1u);
}


// A list's bar shows only while some items are out of view: as items come and go, as the rows
// grow, and when the list is refilled with its redraw off, after which it shows and paints its
// items. A list made without a bar gets none.
TEST_F(ListBoxTest, ItsBarShowsOnlyWhileSomeItemsAreOutOfView)
{
    WindowHandle list = makeControl("LISTBOX", listStyle, {0, 0, 150, 100});
    const int32_t rows = 100 / rowHeight();
    auto hasBar = [&] { return (windowStyle(list) & ws::verticalScroll) != 0; };
    auto clientWidth = [&] {
        Rect client;
        clientRect(list, client);
        return client.width();
    };
    const int32_t barWidth = systemMetric(sm::cxVerticalScroll);
    EXPECT_FALSE(hasBar()) << "an empty list";
    EXPECT_EQ(clientWidth(), 150);
    struct Case {
        int32_t items;
        bool bar;
    };
    for (Case c : {Case{3, false}, Case{rows, false}, Case{rows + 1, true}, Case{14, true}, Case{3, false}}) {
        while (sendMessage(list, lb::getCount) > c.items)
            sendMessage(list, lb::deleteString, 0);
        while (sendMessage(list, lb::getCount) < c.items)
            add(list, {"item"});
        EXPECT_EQ(hasBar(), c.bar) << c.items << " items";
        EXPECT_EQ(clientWidth(), c.bar ? 150 - barWidth : 150) << c.items << " items";
    }
    // Rows three times as high: the three items no longer fit.
    sendMessage(list, lb::setItemHeight, 0, 3 * rowHeight());
    EXPECT_TRUE(hasBar());
    sendMessage(list, lb::setItemHeight, 0, rowHeight());
    EXPECT_FALSE(hasBar());

    // Refilled with the redraw off, as a text sequence refills its list.
    for (int32_t count : {14, 3}) {
        sendMessage(list, wm::setRedraw, 0);
        sendMessage(list, lb::resetContent);
        for (int32_t i = 0; i < count; ++i)
            add(list, {"wide"});
        sendMessage(list, wm::setRedraw, 1);
        pump();
        EXPECT_TRUE(isWindowVisible(list)) << count << " items";
        EXPECT_EQ(hasBar(), count == 14) << count << " items";
        WindowContext context(list, WindowContext::Area::Client);
        int ink = 0;
        for (int32_t y = 0; y < rowHeight(); ++y)
            for (int32_t x = 0; x < 40; ++x)
                ink += context.dc().pixel(x, y) == systemColor(SystemColor::WindowText);
        EXPECT_GT(ink, 10) << "the first item is not drawn, " << count << " items";
    }

    WindowHandle bare = makeControl("LISTBOX", lbs::noIntegralHeight, {200, 0, 300, 50});
    for (int i = 0; i < 14; ++i)
        add(bare, {"item"});
    EXPECT_FALSE(windowStyle(bare) & ws::verticalScroll);
}

// The thumb's face in the bar's middle column of a window's frame: the rows between the arrows
// in the button face (the track is lighter, the thumb's edges lit and shaded); {0, 0} when none.
std::pair<int32_t, int32_t> thumbRows(WindowHandle window)
{
    const Rect bar = FrameScrollBars::verticalRect(window);
    WindowContext context(window, WindowContext::Area::Window);
    const ColorRef face = systemColor(SystemColor::ButtonFace);
    const int32_t arrow = bar.width();
    std::pair<int32_t, int32_t> rows{0, 0};
    for (int32_t y = bar.top + arrow; y < bar.bottom - arrow; ++y)
        if (context.dc().pixel(bar.left + bar.width() / 2, y) == face) {
            if (rows.first == rows.second)
                rows.first = y;
            rows.second = y + 1;
        }
    return rows;
}

// Fourteen items in 100 pixels of a list without a border: its bar is drawn in the frame (arrow
// boxes with their glyphs, the thumb at the top), follows the list as it scrolls, and no
// outline of a border falls on the items.
TEST_F(ListBoxTest, TheBarOfAListWithoutABorderIsDrawn)
{
    WindowHandle list = makeControl("LISTBOX", listStyle, {0, 0, 150, 100});
    for (int i = 0; i < 14; ++i)
        sendMessage(list, lb::addString, 0, LParam(("item " + std::to_string(i)).c_str()));
    pump();
    const Rect bar = FrameScrollBars::verticalRect(list);
    ASSERT_EQ(bar, (Rect{134, 0, 150, 100}));
    {
        WindowContext context(list, WindowContext::Area::Window);
        DeviceContext& dc = context.dc();
        const ColorRef glyph = systemColor(SystemColor::ButtonText);
        int glyphs = 0;
        for (int32_t y : {0, 84})
            for (int32_t dy = 0; dy < 16; ++dy)
                for (int32_t x = bar.left; x < bar.right; ++x)
                    glyphs += dc.pixel(x, y + dy) == glyph;
        EXPECT_GT(glyphs, 10) << "no arrows";
        EXPECT_EQ(dc.pixel(bar.left + 1, 0), systemColor(SystemColor::ButtonHighlight)) << "no raised arrow box";
        EXPECT_EQ(dc.pixel(bar.left + 2, 2), systemColor(SystemColor::ButtonFace)) << "no raised arrow box";
        EXPECT_EQ(dc.pixel(0, 0), systemColor(SystemColor::Window)) << "a border's outline on the items";
    }
    // A repaint of a part of the items draws the frame again: no outline on the others.
    const Rect part{20, 50, 60, 60};
    invalidateRect(list, &part, Erase::No);
    pump();
    {
        WindowContext context(list, WindowContext::Area::Window);
        for (Point at : {Point{0, 0}, Point{60, 0}, Point{0, 99}, Point{133, 40}})
            EXPECT_EQ(context.dc().pixel(at.x, at.y), systemColor(SystemColor::Window)) << at.x << " " << at.y;
    }
    const auto top = thumbRows(list);
    EXPECT_EQ(top.first, 17) << "the thumb is not at the top";
    EXPECT_GT(top.second - top.first, 8);
    sendMessage(list, lb::setTopIndex, 13);
    pump();
    const auto bottom = thumbRows(list);
    EXPECT_EQ(bottom.second, 83) << "the thumb is not at the bottom: " << bottom.first;
    EXPECT_EQ(bottom.second - bottom.first, top.second - top.first);
}


// A typed letter selects the next item in the list's own order that begins with it, the items'
// accents and case aside: in the sorted order the accented words stand among the e's and a's.
TEST_F(ListBoxTest, TypedLettersFindTheNextItemOfTheirLetterWhateverItsAccent)
{
    WindowHandle list = makeControl("LISTBOX", listStyle | lbs::sort, {0, 0, 150, 100});
    add(list, {"Eve", "zoo", "\xe9" "clair", "\xe9mile", "\xc9mile", "apple", "\xe4rger", "bob"});
    ASSERT_EQ(items(list), (std::vector<std::string>{"apple", "\xe4rger", "bob", "\xe9" "clair", "\xe9mile", "\xc9mile", "Eve", "zoo"}));
    setFocus(list);
    log.clear();
    struct Step {
        const char* typed;
        LResult selected;
    };
    const Step steps[] = {{"e", 3}, {"e", 4}, {"E", 5}, {"e", 6}, {"e", 3}, {"a", 0}, {"a", 1}, {"A", 0},
                          {"z", 7}, {"x", 7}, {"b", 2}};
    for (const Step& step : steps) {
        type(step.typed);
        EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), step.selected) << step.typed;
    }
    EXPECT_EQ(count(list, lbn::selectionChange), 10u);
}

// A quick hand gives a busy program the press on the thumb, the drag out of every window and the
// release there all at once: the release, come before the press took the mouse, still ends the
// drag, so that later moves with no button held scroll nothing and a click selects.
TEST_F(ListBoxTest, AThumbDragReleasedOutOfEveryWindowBeforeItsPressWasHandledEnds)
{
    WindowHandle list = makeControl("LISTBOX", listStyle, {0, 0, 150, 100});
    for (int i = 0; i < 14; ++i)
        sendMessage(list, lb::addString, 0, LParam(("item " + std::to_string(i)).c_str()));
    pump();
    const Rect bar = FrameScrollBars::verticalRect(list);
    const Point grip{bar.left + 8, bar.top + 16 + 3};
    const Point away{grip.x, grip.y + 3000};
    mouseButtonAt(list, grip, MouseButton::Left, Press::Down);
    moveMouseTo(list, away);
    mouseButtonAt(list, away, MouseButton::Left, Press::Up);
    pump();
    EXPECT_EQ(captureWindow(), WindowHandle{}) << "the list holds the mouse still";
    const LResult top = sendMessage(list, lb::getTopIndex);
    EXPECT_GT(top, 5) << "the thumb was not dragged to the end";
    moveMouseTo(list, grip);
    pump();
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), top) << "a move with no button held scrolled";
    clickAt(list, {20, 5});
    pump();
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), top);
}

} // namespace
} // namespace plat::testing
