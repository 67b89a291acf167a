// A list and texts followed by the mouse as a person uses them, played by vnnet under a window
// manager (openbox). A list of fourteen words follows a press-drag: the item under the pointer
// is selected as it moves, the list scrolls while the pointer is held below it (each item that
// comes up selected), and the release's item stays selected. The wheel scrolls the control under
// the pointer, not the one that has the keyboard, texts as lists: displays of 3, 14 and 500
// lines, an editor of 20,000 lines and a list.
#include "VnnetUnderAWindowManager.h"

#include <algorithm>
#include <thread>

namespace window_test {
namespace {

const char* const kWords = "[one | two | three | four | five | six | seven | eight | nine | ten | eleven | twelve | "
                           "thirteen | fourteen]";

std::string lines(int count)
{
    std::string text = "[";
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? " | line " : "line ") + std::to_string(i);
    return text + "]";
}

class ListDragAndWheel : public VnnetUnderAWindowManager {
protected:
    plat::Point at(const plat::Rect& place, plat::Point inside) const
    {
        return {m_page->rect.left + place.left + inside.x, m_page->rect.top + place.top + inside.y};
    }

    // The selChg lines read so far.
    std::vector<std::string> selections() const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_lines)
            if (line.starts_with("L.selChg "))
                found.push_back(line.substr(9));
        return found;
    }
};

const plat::Rect kList{10, 10, 160, 110};

TEST_F(ListDragAndWheel, AListFollowsAPressDragAndScrollsWhileHeldBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(start(std::string("new L TextSeqSelect at 10 10 150 100\n"
                                              "default L.seq ") + kWords + "\n"
                                  "watch L.selChg\n"
                                  "link\n"));
    // Pressed on "one", then down a few pixels at a time until "four" is under the pointer.
    m_x->buttonDown(at(kList, {30, 3}));
    ASSERT_TRUE(waitForLineAfterTheLast("L.selChg one")) << ::testing::PrintToString(m_lines);
    int32_t y = 3;
    while (y < kList.height() - 4 && std::find(m_lines.begin(), m_lines.end(), "L.selChg four") == m_lines.end()) {
        y += 3;
        m_x->movePointer(at(kList, {30, y}));
        readSome(40);
    }
    ASSERT_TRUE(waitForLineAfterTheLast("L.selChg four")) << "the selection did not follow the pointer: "
                                                          << ::testing::PrintToString(m_lines);
    const std::vector<std::string> followed = selections();
    EXPECT_EQ(followed, (std::vector<std::string>{"one", "two", "three", "four"}));
    // Held below the list: it scrolls to its end, each item coming up selected.
    m_x->movePointer(at(kList, {30, kList.height() + 30}));
    ASSERT_TRUE(waitForLineAfterTheLast("L.selChg fourteen")) << "the list did not scroll while held below it: "
                                                              << ::testing::PrintToString(m_lines);
    m_x->buttonUp();
    // The release's item stays selected: moving over the list after it selects nothing.
    m_x->movePointer(at(kList, {30, 20}));
    readSome(500);
    const std::vector<std::string> all = selections();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "fourteen") << ::testing::PrintToString(m_lines);
    // In the list's order, and each word that the scrolling brought up selected in turn.
    const std::vector<std::string> order{"one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                                         "ten", "eleven", "twelve", "thirteen", "fourteen"};
    const auto indexOf = [&](const std::string& word) { return std::find(order.begin(), order.end(), word) - order.begin(); };
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [&](const std::string& a, const std::string& b) { return indexOf(a) < indexOf(b); }))
        << ::testing::PrintToString(all);
    for (const char* word : {"ten", "eleven", "twelve", "thirteen"})
        EXPECT_NE(std::find(all.begin(), all.end(), word), all.end()) << word << ": " << ::testing::PrintToString(all);

    // A second press-drag, released on the third row: that item is the one selected.
    m_lines.clear();
    m_afterFound = 0;
    m_x->buttonDown(at(kList, {30, 3}));
    ASSERT_TRUE(waitFor([&] {
        readSome(20);
        return !selections().empty();
    })) << ::testing::PrintToString(m_lines);
    const std::string first = selections().front();
    m_x->movePointer(at(kList, {30, kList.height() / 2}));
    readSome(200);
    m_x->buttonUp();
    readSome(300);
    const std::vector<std::string> second = selections();
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second.back(), first) << "the release's item was not selected: " << ::testing::PrintToString(m_lines);
}

TEST_F(ListDragAndWheel, TheWheelScrollsTheControlUnderThePointer)
{
    struct Place {
        const char* name;
        plat::Rect rect;
    };
    const Place list{"the list of 14 words", kList};
    const Place three{"the display of 3 lines", {180, 10, 330, 110}};
    const Place fourteen{"the display of 14 lines", {340, 10, 490, 110}};
    const Place five{"the display of 500 lines", {10, 120, 160, 220}};
    const Place editor{"the editor of 20,000 lines", {180, 120, 330, 220}};
    ASSERT_NO_FATAL_FAILURE(start(std::string("new L TextSeqSelect at 10 10 150 100\n"
                                              "default L.seq ") + kWords + "\n"
                                  "new D3 TextSeqDisplay at 180 10 150 100\n"
                                  "default D3.val " + lines(3) + "\n"
                                  "new D14 TextSeqDisplay at 340 10 150 100\n"
                                  "default D14.val " + lines(14) + "\n"
                                  "new D500 TextSeqDisplay at 10 120 150 100\n"
                                  "default D500.val " + lines(500) + "\n"
                                  "new E TextSeqEdit at 180 120 150 100\n"
                                  "watch L.selChg\n"
                                  "link\n"
                                  "inject E.setVal " + lines(20000) + "\n"));
    // A control's picture, and how many of its pixels changed: a scroll changes whole lines of
    // text, a caret's blink a line's height of pixels at most.
    const auto picture = [&](const Place& place) {
        const plat::Point corner = at(place.rect, {0, 0});
        return m_x->picture({corner.x, corner.y, corner.x + place.rect.width(), corner.y + place.rect.height()});
    };
    const auto changed = [](const plat::Surface& now, const plat::Surface& before) {
        int count = 0;
        for (int32_t y = 0; y < std::min(now.height(), before.height()); ++y)
            for (int32_t x = 0; x < std::min(now.width(), before.width()); ++x)
                count += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        return count;
    };
    constexpr int scrolled = 60;
    // Every text in: the editor's 20,000 lines come last (dark pixels of its text drawn).
    const auto inked = [](const plat::Surface& surface) {
        int count = 0;
        for (int32_t y = 0; y < surface.height(); ++y)
            for (int32_t x = 0; x < surface.width(); ++x)
                count += plat::pixelRed(surface.pixel(x, y)) < 64 && plat::pixelGreen(surface.pixel(x, y)) < 64 ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return inked(picture(editor)) > scrolled && inked(picture(five)) > scrolled; }))
        << "the page's texts never showed";
    struct Case {
        const Place& wheeled;
        const Place& focused;
    };
    const Case cases[] = {{five, fourteen}, {editor, list}, {list, five}, {fourteen, editor}, {five, three}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("the wheel over ") + test.wheeled.name + ", the keyboard on " + test.focused.name);
        // The keyboard on one control (a click near its top left), the pointer over another.
        m_x->click(at(test.focused.rect, {12, 8}));
        // Once both show what they will (the click taken, the page's long texts in).
        plat::Surface wheeledBefore = picture(test.wheeled);
        waitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const plat::Surface wheeledNow = picture(test.wheeled);
            const bool still = changed(wheeledNow, wheeledBefore) < scrolled;
            wheeledBefore = wheeledNow;
            return still;
        });
        // Notches until it moves (a busy machine may take the first ones late): the control under
        // the pointer scrolls, not the one with the keyboard.
        bool moved = false;
        for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
            m_x->wheel(at(test.wheeled.rect, {40, 40}), -2);
            moved = waitFor([&] { return changed(picture(test.wheeled), wheeledBefore) > scrolled; },
                            std::chrono::seconds(5) * buildSlowness);
        }
        EXPECT_TRUE(moved) << "the control under the pointer did not scroll";
        // Back to the top for the next case.
        m_x->wheel(at(test.wheeled.rect, {40, 40}), 6);
        waitFor([&] { return changed(picture(test.wheeled), wheeledBefore) < scrolled; });
    }
}

} // namespace
} // namespace window_test
