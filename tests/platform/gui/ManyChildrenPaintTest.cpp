// Invalidation and painting with few children and with many (past the count from which a
// window files its children by place): the same children are reached, the same ones painted,
// in the same order, whichever way the window layer finds them.
#include "WindowTestSupport.h"

#include <map>

namespace plat::testing {
namespace {

using ManyChildrenPaintTest = GuiTest;

constexpr uint32_t childStyle = ws::child | ws::visible;

// Whether the window waits for painting.
bool waits(WindowHandle window) { return !updateRegion(window).isEmpty(); }

std::vector<WindowHandle> paintedInOrder(const MessageLog& log)
{
    std::vector<WindowHandle> painted;
    for (const auto& e : log.entries())
        if (e.message == wm::paint)
            painted.push_back(e.window);
    return painted;
}

// The i-th place of a grid: 30 px squares 40 px apart, twenty to a row.
Rect gridPlace(int i)
{
    const int32_t x = (i % 20) * 40, y = (i / 20) * 40;
    return {x, y, x + 30, y + 30};
}

// `count` shown children of `top`, the i-th at place(i).
std::vector<WindowHandle> makeChildren(MessageLog* log, WindowHandle top, int count, Rect (*place)(int))
{
    std::vector<WindowHandle> children;
    for (int i = 0; i < count; ++i)
        children.push_back(makeWindow(log, childStyle, place(i), top));
    return children;
}

// Counts small enough to go through every child, and past the filing count.
const int childCounts[] = {3, 40, 300};

// Fills the whole client area in one colour on every paint, keeping the clip it was given.
Handler filler(ColorRef colour, std::map<uint32_t, Region>* clips = nullptr)
{
    return [clips, colour](WindowHandle w, MessageId m, WParam, LParam) -> std::optional<LResult> {
        if (m != wm::paint)
            return std::nullopt;
        PaintContext paint(w);
        Rect client;
        clientRect(w, client);
        paint.dc().fillSolidRect(client, colour);
        if (clips)
            (*clips)[w.value()] = paint.dc().clipRegion();
        return 0;
    };
}

TEST_F(ManyChildrenPaintTest, AnInvalidationReachesExactlyTheChildrenUnderIt)
{
    for (int count : childCounts) {
        SCOPED_TRACE(count);
        WindowHandle top = makeWindow(&log, ws::popup | ws::visible | ws::clipChildren, {0, 0, 800, 800});
        std::vector<WindowHandle> children = makeChildren(&log, top, count, gridPlace);
        pump();
        const Rect area{35, 35, 125, 75}; // meets columns 1 to 3 of rows 1 (and 0 at its edge: no)
        redrawWindow(top, &area, nullptr, rdw::invalidate | rdw::erase | rdw::allChildren);
        for (int i = 0; i < count; ++i) {
            const bool under = !gridPlace(i).intersect(area).isEmpty();
            EXPECT_EQ(waits(children[size_t(i)]), under) << i;
        }
        pump();
        destroyWindow(top);
    }
}

TEST_F(ManyChildrenPaintTest, ChildrenPaintedSinceAreReachedAgainByTheSameInvalidation)
{
    // Children on one spot: the second invalidation finds them waiting already, except those
    // painted or validated since (each way there is), and those made, shown or moved since.
    for (int count : childCounts) {
        SCOPED_TRACE(count);
        WindowHandle top = makeWindow(&log, ws::popup | ws::visible | ws::clipChildren, {0, 0, 200, 200});
        std::vector<WindowHandle> children = makeChildren(&log, top, count, [](int) { return Rect{10, 10, 90, 50}; });
        const Rect area{0, 0, 100, 100};
        redrawWindow(top, &area, nullptr, rdw::invalidate | rdw::erase | rdw::allChildren);
        for (WindowHandle child : children)
            ASSERT_TRUE(waits(child));

        const Region whole(Rect{0, 0, 80, 40});
        updateWindow(children[0]);
        validateRect(children[1], nullptr);
        validateRegion(children[2], whole);
        redrawWindow(children[size_t(count / 2)], nullptr, nullptr, rdw::validate);
        for (size_t i : {size_t(0), size_t(1), size_t(2), size_t(count / 2)})
            ASSERT_FALSE(waits(children[i]));

        redrawWindow(top, &area, nullptr, rdw::invalidate | rdw::erase | rdw::allChildren);
        for (WindowHandle child : children)
            EXPECT_TRUE(waits(child));
        pump();
        destroyWindow(top);
    }
}

TEST_F(ManyChildrenPaintTest, ChildrenPaintLowestFirstAfterRestacking)
{
    for (int count : childCounts) {
        SCOPED_TRACE(count);
        WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 200, 200});
        std::vector<WindowHandle> children = makeChildren(
            &log, top, count, [](int i) { return Rect{i % 7 * 5, i % 5 * 5, i % 7 * 5 + 60, i % 5 * 5 + 60}; });
        pump();
        // Some to the top, one to the bottom, one just below another.
        setWindowPosition(children[0], insertAtTop, {}, swp::noMove | swp::noSize);
        setWindowPosition(children[size_t(count - 1)], insertAtTop, {}, swp::noMove | swp::noSize);
        setWindowPosition(children[1], insertAtBottom, {}, swp::noMove | swp::noSize);
        setWindowPosition(children[2], children[0], {}, swp::noMove | swp::noSize);
        pump();
        log.clear();
        redrawWindow(top, nullptr, nullptr, rdw::invalidate | rdw::erase | rdw::allChildren | rdw::updateNow);
        std::vector<WindowHandle> expected{top};
        std::vector<WindowHandle> stack = childrenOf(top); // top first
        expected.insert(expected.end(), stack.rbegin(), stack.rend());
        EXPECT_EQ(paintedInOrder(log), expected);
        destroyWindow(top);
    }
}

TEST_F(ManyChildrenPaintTest, APaintPassPaintsOnlyWhatWaitsAndTheSearchFindsTheLowestFirst)
{
    for (int count : childCounts) {
        SCOPED_TRACE(count);
        WindowHandle top = makeWindow(&log, ws::popup | ws::visible | ws::clipChildren, {0, 0, 800, 800});
        std::vector<WindowHandle> children = makeChildren(&log, top, count, gridPlace);
        pump();
        log.clear();
        // Two children wait; the later made lies lower and is painted first, by a pass as by the
        // message queue.
        WindowHandle upper = children[1], lower = children[size_t(count - 1)];
        invalidateRect(upper, nullptr);
        invalidateRect(lower, nullptr);
        updateWindow(top);
        EXPECT_EQ(paintedInOrder(log), (std::vector<WindowHandle>{lower, upper}));
        log.clear();
        invalidateRect(upper, nullptr);
        invalidateRect(lower, nullptr);
        pump();
        EXPECT_EQ(paintedInOrder(log), (std::vector<WindowHandle>{lower, upper}));
        destroyWindow(top);
    }
}

TEST_F(ManyChildrenPaintTest, ClipSiblingsLeavesOutEverySiblingAbove)
{
    for (int count : childCounts) {
        SCOPED_TRACE(count);
        std::map<uint32_t, Region> clips;
        Handler keepClip = [&clips](WindowHandle w, MessageId m, WParam, LParam) -> std::optional<LResult> {
            if (m != wm::paint)
                return std::nullopt;
            PaintContext paint(w);
            clips[w.value()] = paint.dc().clipRegion();
            return 0;
        };
        WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 400, 400});
        std::vector<WindowHandle> children;
        for (int i = 0; i < count; ++i) {
            const int32_t x = i % 10 * 30, y = i / 10 % 10 * 30;
            children.push_back(makeWindow(&log, childStyle | ws::clipSiblings, {x, y, x + 50, y + 50}, top, keepClip));
        }
        pump();
        // The lowest child's visible part: its rectangle less every sibling above that meets it.
        WindowHandle lowest = children.back();
        Rect own;
        windowRect(lowest, own);
        Region expected(own);
        for (size_t i = 0; i + 1 < children.size(); ++i) {
            Rect r;
            windowRect(children[i], r);
            expected.subtract(r);
        }
        invalidateRect(lowest, nullptr);
        updateWindow(lowest);
        EXPECT_EQ(clips[lowest.value()], expected);
        destroyWindow(top);
    }
}

// Siblings piled on one spot under covers: every sibling under a cover paints nothing, however
// far above the cover lies and whether one window covers it or two together do, and what shows
// is the covers' colours.
TEST_F(ManyChildrenPaintTest, SiblingsUnderCoversPaintNothingOverThem)
{
    struct Cover {
        const char* what;
        std::vector<Rect> rects;   // the topmost siblings, top first
    };
    const Cover covers[] = {
        {"one cover", {{0, 0, 100, 100}}},
        {"two halves", {{0, 0, 50, 100}, {50, 0, 100, 100}}},
    };
    const ColorRef coverColours[] = {rgb(255, 0, 0), rgb(0, 255, 0)};
    for (const Cover& cover : covers) {
        for (int count : childCounts) {
            SCOPED_TRACE(std::string(cover.what) + ", " + std::to_string(count));
            std::map<uint32_t, Region> clips;
            auto filling = [&clips](ColorRef colour) { return filler(colour, &clips); };
            WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 200, 200});
            // Each made lies below the ones before: the covers first, then the pile, each of
            // it a little apart from the next so that no neighbour hides it whole.
            for (size_t i = 0; i < cover.rects.size(); ++i)
                makeWindow(&log, childStyle | ws::clipSiblings, cover.rects[i], top, filling(coverColours[i]));
            std::vector<WindowHandle> pile;
            for (int i = 0; i < count; ++i) {
                const int32_t d = i % 5;
                pile.push_back(makeWindow(&log, childStyle | ws::clipSiblings, {10 + d, 10 + d, 60 + d, 60 + d}, top,
                                          filling(rgb(0, 0, 255))));
            }
            pump();
            redrawWindow(top, nullptr, nullptr, rdw::invalidate | rdw::erase | rdw::allChildren | rdw::updateNow);
            for (size_t i = 0; i < pile.size(); ++i) {
                ASSERT_EQ(clips.count(pile[i].value()), 1u) << i;
                EXPECT_TRUE(clips[pile[i].value()].isEmpty()) << i;
            }
            for (Point p : {Point{12, 12}, Point{30, 30}, Point{49, 60}, Point{50, 20}, Point{63, 63}})
                EXPECT_EQ(windowPixel(top, p), colorToPixel(coverColours[cover.rects.size() == 1 || p.x < 50 ? 0 : 1]))
                    << p.x << "," << p.y;
            destroyWindow(top);
        }
    }
}

// Siblings piled on one spot in a window that clips its children, the lowest of them larger and
// not clipping its siblings: when the top one is hidden, or goes, the one now on top alone is
// painted, and what shows is its colour where the pile lies and the lowest one's around it.
TEST_F(ManyChildrenPaintTest, WhatATopSiblingUncoversIsPaintedByTheOneNowOnTopAlone)
{
    auto colourOf = [](int i) { return rgb(uint8_t(i), uint8_t(255 - i % 256), 128); };
    for (int count : childCounts) {
        SCOPED_TRACE(count);
        WindowHandle top = makeWindow(&log, ws::popup | ws::visible | ws::clipChildren, {0, 0, 200, 200},
                                      {}, filler(rgb(200, 200, 200)));
        std::vector<WindowHandle> pile;
        for (int i = 0; i < count; ++i)
            pile.push_back(makeWindow(&log, childStyle | ws::clipSiblings, {10, 10, 60, 60}, top, filler(colourOf(i))));
        makeWindow(&log, childStyle, {0, 0, 100, 100}, top, filler(rgb(0, 0, 0)));
        pump();
        ASSERT_EQ(windowPixel(top, {30, 30}), colorToPixel(colourOf(0)));
        for (int gone = 0; gone < 2 && gone + 1 < count; ++gone) {
            SCOPED_TRACE(gone ? "destroyed" : "hidden");
            log.clear();
            if (gone)
                destroyWindow(pile[1]);
            else
                showWindow(pile[0], sw::hide);
            pump();
            const WindowHandle now = pile[size_t(gone + 1)];
            for (size_t i = size_t(gone + 1); i < pile.size(); ++i)
                EXPECT_EQ(log.count(wm::paint, pile[i]), pile[i] == now ? 1u : 0u) << i;
            for (Point p : {Point{10, 10}, Point{30, 30}, Point{59, 59}})
                EXPECT_EQ(windowPixel(top, p), colorToPixel(colourOf(gone + 1))) << p.x << "," << p.y;
            for (Point p : {Point{5, 5}, Point{60, 30}, Point{99, 99}})
                EXPECT_EQ(windowPixel(top, p), rgbPixel(0, 0, 0)) << p.x << "," << p.y;
        }
        destroyWindow(top);
    }
}

// Controls brought up on a page that paints over its children (it does not clip them), as a
// control site brings each up: made hidden, shown, then given its frame. Each new one, wherever
// it lies and whatever covers it, is painted alone: the page under it and the controls it
// meets are not, however many there are. A frame taken off is that control's paint alone too;
// a control hidden has the page and what lies under it painted again.
TEST_F(ManyChildrenPaintTest, AControlBroughtUpOrReframedOnAPageIsPaintedAlone)
{
    auto colourOf = [](int i) { return rgb(uint8_t(i), uint8_t(255 - i % 256), 128); };
    const ColorRef pageColour = rgb(200, 200, 200), blue = rgb(0, 0, 255);
    const Pixel black = rgbPixel(0, 0, 0);
    for (int count : childCounts) {
        SCOPED_TRACE(count);
        WindowHandle page = makeWindow(&log, ws::popup | ws::visible, {0, 0, 200, 200}, {}, filler(pageColour));
        pump();
        auto bringUp = [&](Rect place, ColorRef colour) {
            WindowHandle control = makeWindow(&log, ws::child | ws::clipSiblings, place, page, filler(colour));
            showWindow(control, sw::showNoActivate);
            modifyStyle(control, 0, ws::visible | ws::border, swp::frameChanged);
            return control;
        };
        // A pile on one spot: each made lies below the ones before.
        std::vector<WindowHandle> pile;
        for (int i = 0; i < count; ++i) {
            log.clear();
            pile.push_back(bringUp({10, 10, 60, 60}, colourOf(i)));
            pump();
            ASSERT_EQ(log.count(wm::paint), 1u) << i;
            ASSERT_EQ(log.count(wm::paint, pile.back()), 1u) << i;
        }
        EXPECT_EQ(windowPixel(page, {30, 30}), colorToPixel(colourOf(0)));
        for (Point p : {Point{10, 10}, Point{59, 59}})
            EXPECT_EQ(windowPixel(page, p), black) << p.x << "," << p.y;
        EXPECT_EQ(windowPixel(page, {5, 5}), colorToPixel(pageColour));

        // One moved while hidden, then brought up beside the pile.
        log.clear();
        WindowHandle beside = makeWindow(&log, ws::child | ws::clipSiblings, {0, 0, 20, 20}, page, filler(blue));
        moveWindow(beside, {100, 100, 150, 150}, true);
        showWindow(beside, sw::showNoActivate);
        modifyStyle(beside, 0, ws::visible | ws::border, swp::frameChanged);
        pump();
        EXPECT_EQ(log.count(wm::paint), 1u);
        EXPECT_EQ(log.count(wm::paint, beside), 1u);
        EXPECT_EQ(windowPixel(page, {125, 125}), colorToPixel(blue));
        EXPECT_EQ(windowPixel(page, {100, 100}), black);
        EXPECT_EQ(windowPixel(page, {0, 0}), colorToPixel(pageColour));

        // The top control's frame taken off: its colour reaches its edge.
        log.clear();
        modifyStyle(pile[0], ws::border, 0, swp::frameChanged);
        pump();
        EXPECT_EQ(log.count(wm::paint), 1u);
        EXPECT_EQ(log.count(wm::paint, pile[0]), 1u);
        for (Point p : {Point{10, 10}, Point{30, 30}, Point{59, 59}})
            EXPECT_EQ(windowPixel(page, p), colorToPixel(colourOf(0))) << p.x << "," << p.y;

        // Hidden: the page is painted again there, and the control under it over the page.
        log.clear();
        showWindow(pile[0], sw::hide);
        pump();
        EXPECT_EQ(log.count(wm::paint, page), 1u);
        EXPECT_EQ(windowPixel(page, {30, 30}), colorToPixel(count > 1 ? colourOf(1) : pageColour));
        EXPECT_EQ(windowPixel(page, {10, 10}), count > 1 ? black : colorToPixel(pageColour));
        destroyWindow(page);
    }
}

} // namespace
} // namespace plat::testing
