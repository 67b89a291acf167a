#include "WindowTestSupport.h"

#include "platform/gui/ThreadQueue.h"

#include <thread>

namespace plat::testing {
namespace {

using PaintTest = GuiTest;

constexpr uint32_t childStyle = ws::child | ws::visible;
constexpr ColorRef red = rgb(255, 0, 0);
constexpr ColorRef blue = rgb(0, 0, 255);
constexpr ColorRef green = rgb(0, 255, 0);

// A procedure that fills its whole client area in one colour on every paint and remembers
// the clip it was given (in surface coordinates).
Handler filler(ColorRef color, Region* clipSeen = nullptr, int* paints = nullptr)
{
    return [=](WindowHandle w, MessageId m, WParam, LParam) -> std::optional<LResult> {
        if (m != wm::paint)
            return std::nullopt;
        PaintContext paint(w);
        Rect client;
        clientRect(w, client);
        paint.dc().fillSolidRect(client, color);
        if (clipSeen)
            *clipSeen = paint.dc().clipRegion();
        if (paints)
            ++*paints;
        return 0;
    };
}

TEST_F(PaintTest, PaintComesAfterPostedMessagesAndOnlyOnce)
{
    int paints = 0;
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 40, 40}, {}, filler(red, nullptr, &paints));
    postMessage(top, wm::user);
    invalidateRect(top, nullptr);
    Message m;
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.message, wm::user);
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.message, wm::paint);
    dispatchMessage(m);
    EXPECT_FALSE(peekMessage(m));
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(windowPixel(top, {39, 39}), colorToPixel(red));
}

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndClipChildrenKeepsThemApart)
{
    Region parentClip, childClip;
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible | ws::clipChildren, {0, 0, 60, 60}, {},
                                  filler(red, &parentClip));
    WindowHandle child = makeWindow(&log, childStyle, {10, 10, 30, 30}, top, filler(blue, &childClip));
    pump();
    std::vector<WindowHandle> paintOrder;
    for (auto& e : log.entries())
        if (e.message == wm::paint)
            paintOrder.push_back(e.window);
    EXPECT_EQ(paintOrder, (std::vector<WindowHandle>{top, child}));
    EXPECT_FALSE(parentClip.contains({15, 15}));
    EXPECT_TRUE(parentClip.contains({5, 5}));
    EXPECT_EQ(childClip, Region(Rect{10, 10, 30, 30}));
    EXPECT_EQ(windowPixel(top, {15, 15}), colorToPixel(blue));
    EXPECT_EQ(windowPixel(top, {5, 5}), colorToPixel(red));

    // Invalidating a parent that clips its children leaves them alone.
    log.clear();
    invalidateRect(top, nullptr);
    pump();
    EXPECT_EQ(log.count(wm::paint, top), 1u);
    EXPECT_EQ(log.count(wm::paint, child), 0u);
    EXPECT_EQ(windowPixel(top, {15, 15}), colorToPixel(blue));

    // Without clipChildren the parent's invalidation reaches the child and is repainted over.
    modifyStyle(top, ws::clipChildren, 0);
    log.clear();
    invalidateRect(top, nullptr);
    pump();
    EXPECT_EQ(log.count(wm::paint, child), 1u);
    EXPECT_TRUE(parentClip.contains({15, 15}));
    EXPECT_EQ(windowPixel(top, {15, 15}), colorToPixel(blue));
}

TEST_F(PaintTest, AChildPaintedAloneBeforeItsWaitingParentIsPaintedAgainAfterIt)
{
    // The parent does not clip its children: its paint covers them. The child is brought up to
    // date on its own (an update-now of the child alone) while the parent still waits for its
    // paint; the parent's paint must not leave the child covered.
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible | ws::clipChildren, {0, 0, 80, 80}, {}, filler(green));
    WindowHandle parent = makeWindow(&log, childStyle, {0, 0, 60, 60}, top, filler(red));
    WindowHandle child = makeWindow(&log, childStyle, {10, 10, 30, 30}, parent, filler(blue));
    WindowHandle beside = makeWindow(&log, childStyle, {40, 40, 50, 50}, parent, filler(blue));
    pump();
    for (bool parentClips : {false, true}) {
        SCOPED_TRACE(parentClips ? "parent clips its children" : "parent paints over its children");
        modifyStyle(parent, parentClips ? 0 : ws::clipChildren, parentClips ? ws::clipChildren : 0);
        invalidateRect(parent, nullptr);
        redrawWindow(child, nullptr, nullptr, rdw::invalidate | rdw::updateNow);
        EXPECT_EQ(windowPixel(top, {15, 15}), colorToPixel(blue));
        log.clear();
        pump();
        EXPECT_EQ(log.count(wm::paint, parent), 1u);
        EXPECT_EQ(windowPixel(top, {15, 15}), colorToPixel(blue)) << "the child stays on top of its parent";
        EXPECT_EQ(windowPixel(top, {45, 45}), colorToPixel(blue));
        EXPECT_EQ(windowPixel(top, {5, 5}), colorToPixel(red));
        // Only what the parent covered is painted again: once, or not at all when it clips.
        EXPECT_EQ(log.count(wm::paint, child), parentClips ? 0u : 1u);
        EXPECT_EQ(log.count(wm::paint, beside), parentClips ? 0u : 1u);
    }
}

TEST_F(PaintTest, ClipSiblingsExcludesTheSiblingsAbove)
{
    Region lowerClip;
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100}, {}, filler(green));
    WindowHandle upper = makeWindow(nullptr, childStyle | ws::clipSiblings, {0, 0, 50, 50}, top, filler(red));
    WindowHandle lower = makeWindow(nullptr, childStyle | ws::clipSiblings, {25, 25, 75, 75}, top, filler(blue, &lowerClip));
    pump();
    EXPECT_EQ(lowerClip, Region::combine(Region(Rect{25, 25, 75, 75}), Region(Rect{0, 0, 50, 50}), RegionOp::Subtract));
    EXPECT_EQ(windowPixel(top, {30, 30}), colorToPixel(red));
    EXPECT_EQ(windowPixel(top, {60, 60}), colorToPixel(blue));
    // Raising the lower one repaints the overlap in its colour.
    bringWindowToTop(lower);
    pump();
    EXPECT_EQ(windowPixel(top, {30, 30}), colorToPixel(blue));
    (void)upper;
}

TEST_F(PaintTest, AChildThatComesUpInPlaceIsPaintedAloneOneThatGoesDownUncoversTheOthers)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100}, {}, filler(green));
    WindowHandle upper = makeWindow(&log, childStyle | ws::clipSiblings, {0, 0, 50, 50}, top, filler(red));
    WindowHandle lower = makeWindow(&log, childStyle | ws::clipSiblings | ws::border, {25, 25, 75, 75}, top, filler(blue));
    pump();
    ASSERT_EQ(windowPixel(top, {30, 30}), colorToPixel(red));
    struct Step {
        const char* what;
        std::function<void()> act;
        size_t topPaints, upperPaints, lowerPaints;
        ColorRef atOverlap;
    };
    const Step steps[] = {
        // Raised: it covers what covered it, frame included; nothing else is painted.
        {"raise", [&] { bringWindowToTop(lower); }, 0, 0, 1, blue},
        // Hidden: what it covered shows again.
        {"hide", [&] { showWindow(upper, sw::hide); }, 1, 0, 1, blue},
        // Shown below the other: it paints only its own visible part.
        {"show", [&] { showWindow(upper, sw::showNoActivate); }, 0, 1, 0, blue},
        // Lowered: what it covered is painted again, the other window over the overlap.
        {"lower", [&] { setWindowPosition(lower, insertAtBottom, {}, swp::noMove | swp::noSize | swp::noActivate); },
         1, 1, 1, red},
    };
    for (const Step& step : steps) {
        log.clear();
        step.act();
        pump();
        EXPECT_EQ(log.count(wm::paint, top), step.topPaints) << step.what;
        EXPECT_EQ(log.count(wm::paint, upper), step.upperPaints) << step.what;
        EXPECT_EQ(log.count(wm::paint, lower), step.lowerPaints) << step.what;
        EXPECT_EQ(windowPixel(top, {30, 30}), colorToPixel(step.atOverlap)) << step.what;
        EXPECT_EQ(windowPixel(top, {10, 10}), colorToPixel(isWindowVisible(upper) ? red : green)) << step.what;
        // The lower window's frame where the upper one covers it unless the lower one is above.
        EXPECT_EQ(windowPixel(top, {25, 40}), step.atOverlap == blue ? rgbPixel(0, 0, 0) : colorToPixel(red)) << step.what;
    }
}

TEST_F(PaintTest, RedrawOffSuppressesPaintingUntilRedrawn)
{
    int paints = 0;
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 40, 40}, {}, filler(green));
    WindowHandle page = makeWindow(&log, childStyle, {0, 0, 40, 40}, top, filler(red, nullptr, &paints));
    pump();
    EXPECT_EQ(paints, 1);
    sendMessage(page, wm::setRedraw, 0, 0);
    invalidateRect(page, nullptr);
    pump();
    EXPECT_EQ(paints, 1);
    Rect r;
    EXPECT_FALSE(updateRect(page, r));
    sendMessage(page, wm::setRedraw, 1, 0); // on again: nothing repainted by itself
    pump();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(redrawWindow(page, nullptr, nullptr, rdw::invalidate | rdw::erase | rdw::updateNow));
    EXPECT_EQ(paints, 2); // painted during the call
    Message m;
    EXPECT_FALSE(peekMessage(m, PeekMode::Keep));
}

TEST_F(PaintTest, ValidateUpdateAndUpdateWindow)
{
    int paints = 0;
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 40, 40}, {}, filler(green, nullptr, &paints));
    pump();
    paints = 0;
    Rect part{5, 5, 10, 10};
    invalidateRect(top, &part);
    Rect r;
    ASSERT_TRUE(updateRect(top, r));
    EXPECT_EQ(r, part);
    EXPECT_TRUE(validateRect(top, &part));
    EXPECT_FALSE(updateRect(top, r));
    pump();
    EXPECT_EQ(paints, 0);
    Rect outside{100, 100, 200, 200};
    invalidateRect(top, &outside);
    EXPECT_FALSE(updateRect(top, r));
    invalidateRect(top, &part);
    EXPECT_TRUE(updateWindow(top));
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(updateRect(top, r));
    EXPECT_FALSE(updateWindow(WindowHandle(5)));
}

TEST_F(PaintTest, HiddenWindowsPaintWhenShown)
{
    int paints = 0;
    WindowHandle top = makeWindow(nullptr, ws::popup, {0, 0, 40, 40}, {}, filler(blue, nullptr, &paints));
    invalidateRect(top, nullptr);
    pump();
    EXPECT_EQ(paints, 0);
    showWindow(top, sw::show);
    pump();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(windowPixel(top, {0, 0}), colorToPixel(blue));
}

TEST_F(PaintTest, ClassBackgroundIsErasedByDefault)
{
    registerWindowClass({"GreenPane", 0, {}, nullptr, colorToPixel(green)});
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 40, 40}, {}, filler(red));
    WindowHandle pane = makeWindow(&log, childStyle, {10, 10, 20, 20}, top, {}, "GreenPane");
    pump();
    EXPECT_EQ(log.count(wm::eraseBackground, pane), 1u);
    EXPECT_EQ(windowPixel(pane, {0, 0}), colorToPixel(green));
    EXPECT_EQ(windowPixel(top, {5, 5}), colorToPixel(red));
    unregisterWindowClass("GreenPane");
}

TEST_F(PaintTest, MovingAChildRepaintsWhatItUncovers)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100}, {}, filler(green));
    WindowHandle child = makeWindow(nullptr, childStyle, {0, 0, 20, 20}, top, filler(red));
    pump();
    EXPECT_EQ(windowPixel(top, {5, 5}), colorToPixel(red));
    moveWindow(child, {50, 50, 70, 70});
    Rect r;
    ASSERT_TRUE(updateRect(top, r));
    EXPECT_TRUE(r.contains({5, 5}));
    pump();
    EXPECT_EQ(windowPixel(top, {5, 5}), colorToPixel(green));
    EXPECT_EQ(windowPixel(top, {55, 55}), colorToPixel(red));
    showWindow(child, sw::hide);
    pump();
    EXPECT_EQ(windowPixel(top, {55, 55}), colorToPixel(green));
}

TEST_F(PaintTest, BorderedChildrenGetTheirFrameDrawn)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100}, {}, filler(green));
    WindowHandle child = makeWindow(nullptr, childStyle | ws::border, {10, 10, 30, 30}, top, filler(red));
    pump();
    EXPECT_EQ(windowPixel(top, {10, 10}), rgbPixel(0, 0, 0));
    EXPECT_EQ(windowPixel(top, {29, 20}), rgbPixel(0, 0, 0));
    EXPECT_EQ(windowPixel(top, {11, 11}), colorToPixel(red));
    EXPECT_EQ(windowPixel(child, {0, 0}), colorToPixel(red));
}

TEST_F(PaintTest, AHandlerThatNeverValidatesDoesNotLoopForever)
{
    int paints = 0;
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 10, 10}, {},
                                  [&](WindowHandle, MessageId m, WParam, LParam) -> std::optional<LResult> {
                                      if (m == wm::paint) {
                                          ++paints;
                                          return 0;
                                      }
                                      return std::nullopt;
                                  });
    pump();
    EXPECT_EQ(paints, 1);
    (void)top;
}

TEST_F(PaintTest, OtherThreadsDrawThroughWindowContexts)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 40, 40}, {}, filler(green));
    WindowHandle child = makeWindow(nullptr, childStyle, {10, 10, 20, 20}, top, filler(green));
    pump();
    std::thread worker([&] {
        WindowContext context(child);
        ASSERT_TRUE(context.isValid());
        context.dc().fillSolidRect({-5, -5, 50, 50}, blue); // clipped to the child
    });
    worker.join();
    // The owner is woken to show it.
    Message m;
    EXPECT_TRUE(detail::currentQueue().nudged);
    EXPECT_EQ(windowPixel(top, {15, 15}), colorToPixel(blue));
    EXPECT_EQ(windowPixel(top, {5, 5}), colorToPixel(green));
    EXPECT_EQ(windowPixel(top, {25, 25}), colorToPixel(green));
    // Another thread's invalidation wakes the owner, who paints.
    std::thread invalidator([&] { invalidateRect(child, nullptr); });
    invalidator.join();
    ASSERT_TRUE(peekMessage(m, PeekMode::Keep));
    EXPECT_EQ(m.message, wm::paint);
    pump();
    EXPECT_EQ(windowPixel(top, {15, 15}), colorToPixel(green));
    WindowContext none(WindowHandle(3));
    EXPECT_FALSE(none.isValid());
    none.dc().fillSolidRect({0, 0, 10, 10}, red); // draws nowhere
}

} // namespace
} // namespace plat::testing
