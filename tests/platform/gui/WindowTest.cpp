#include "WindowTestSupport.h"

#include "platform/gui/Metrics.h"

#include <cstring>

namespace plat::testing {
namespace {

using WindowTest = GuiTest;

constexpr uint32_t childStyle = ws::child | ws::visible;

TEST_F(WindowTest, CreationSendsItsMessagesInOrder)
{
    WindowHandle top = makeWindow(&log, ws::popup, {10, 20, 110, 70});
    ASSERT_TRUE(top);
    EXPECT_EQ(log.messages(top), (std::vector<MessageId>{wm::nonClientCreate, wm::create, wm::size, wm::move}));
    auto* size = log.last(wm::size);
    EXPECT_EQ(lowWord(uintptr_t(size->lParam)), 100);
    EXPECT_EQ(highWord(uintptr_t(size->lParam)), 50);

    log.clear();
    WindowHandle child = makeWindow(&log, childStyle | ws::border, {5, 5, 45, 25}, top);
    ASSERT_TRUE(child);
    EXPECT_EQ(log.messages(child), (std::vector<MessageId>{wm::nonClientCreate, wm::create, wm::size, wm::move}));
    size = log.last(wm::size);
    EXPECT_EQ(lowWord(uintptr_t(size->lParam)), 38); // 40 wide less a one-pixel border each side
    EXPECT_EQ(parentOf(child), top);
    EXPECT_EQ(topLevelOf(child), top);
}

TEST_F(WindowTest, CreateAnsweringMinusOneRefusesTheWindow)
{
    WindowHandle seen;
    WindowHandle made = makeWindow(&log, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle w, MessageId m, WParam, LParam) {
        seen = w;
        return m == wm::create ? std::optional<LResult>(-1) : std::nullopt;
    });
    EXPECT_FALSE(made);
    EXPECT_FALSE(isWindow(seen));
    EXPECT_EQ(log.count(wm::destroy), 1u);
    EXPECT_EQ(log.count(wm::nonClientDestroy), 1u);
    EXPECT_EQ(log.count(wm::size), 0u);
}

TEST_F(WindowTest, UnknownClassOrBadParentFails)
{
    EXPECT_FALSE(makeWindow(&log, ws::popup, {0, 0, 10, 10}, {}, {}, "NoSuchClass"));
    EXPECT_FALSE(makeWindow(&log, ws::child, {0, 0, 10, 10}, WindowHandle(12345)));
    EXPECT_FALSE(makeWindow(&log, ws::child, {0, 0, 10, 10}, {}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(WindowTest, ClassNamesIgnoreCaseAndRegisterOnce)
{
    EXPECT_TRUE(registerWindowClass({"TestPanelClass", cs::doubleClicks, {}, nullptr, std::nullopt}));
    EXPECT_FALSE(registerWindowClass({"testpanelclass", 0, {}, nullptr, std::nullopt}));
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10}, {}, {}, "TESTPANELCLASS");
    ASSERT_TRUE(w);
    EXPECT_EQ(windowClassName(w), "TestPanelClass");
    EXPECT_EQ(windowClassStyle(w), cs::doubleClicks);
    EXPECT_TRUE(unregisterWindowClass("testPanelClass"));
    EXPECT_FALSE(isWindowClassRegistered("TestPanelClass"));
    EXPECT_FALSE(registerWindowClass({"", 0, {}, nullptr, std::nullopt}));
}

using Destruction = std::vector<std::pair<WindowHandle, MessageId>>;

// The destroy and non-client destroy messages of the log, in order.
Destruction destructionMessages(const MessageLog& log)
{
    Destruction order;
    for (auto& e : log.entries())
        if (e.message == wm::destroy || e.message == wm::nonClientDestroy)
            order.push_back({e.window, e.message});
    return order;
}

TEST_F(WindowTest, DestructionGoesParentFirstThenFreesDeepestFirst)
{
    WindowHandle top = makeWindow(&log, ws::popup, {0, 0, 100, 100});
    WindowHandle a = makeWindow(&log, childStyle, {0, 0, 10, 10}, top);
    WindowHandle b = makeWindow(&log, childStyle, {0, 0, 10, 10}, top);
    WindowHandle a1 = makeWindow(&log, childStyle, {0, 0, 5, 5}, a);
    log.clear();
    ASSERT_TRUE(destroyWindow(top));
    Destruction expected{
        {top, wm::destroy}, {a, wm::destroy}, {a1, wm::destroy}, {b, wm::destroy},
        {b, wm::nonClientDestroy}, {a1, wm::nonClientDestroy}, {a, wm::nonClientDestroy}, {top, wm::nonClientDestroy}};
    EXPECT_EQ(destructionMessages(log), expected);
    for (auto w : {top, a, b, a1})
        EXPECT_FALSE(isWindow(w));
    EXPECT_FALSE(destroyWindow(top));
}

TEST_F(WindowTest, AChildDestroyedByItsParentsDestroyHandlerGetsItsDestroyMessageThenOnce)
{
    WindowHandle b;
    WindowHandle top = makeWindow(&log, ws::popup, {0, 0, 100, 100}, {}, [&](WindowHandle, MessageId m, WParam, LParam) {
        if (m == wm::destroy) {
            EXPECT_TRUE(destroyWindow(b));    // its destroy messages come now, as they would alone
            EXPECT_FALSE(destroyWindow(b));   // and only once
        }
        return std::optional<LResult>();
    });
    WindowHandle a = makeWindow(&log, childStyle, {0, 0, 10, 10}, top);
    b = makeWindow(&log, childStyle, {0, 0, 10, 10}, top);
    WindowHandle b1 = makeWindow(&log, childStyle, {0, 0, 5, 5}, b);
    log.clear();
    ASSERT_TRUE(destroyWindow(top));
    Destruction expected{
        {top, wm::destroy}, {b, wm::destroy}, {b1, wm::destroy}, {a, wm::destroy},
        {b1, wm::nonClientDestroy}, {b, wm::nonClientDestroy}, {a, wm::nonClientDestroy}, {top, wm::nonClientDestroy}};
    EXPECT_EQ(destructionMessages(log), expected);
    for (auto w : {top, a, b, b1})
        EXPECT_FALSE(isWindow(w));
}

TEST_F(WindowTest, WindowDestroyedInsideItsOwnHandlerIsSafe)
{
    WindowHandle top = makeWindow(&log, ws::popup, {0, 0, 100, 100});
    int afterDestroy = -1;
    WindowHandle self = makeWindow(&log, childStyle, {0, 0, 10, 10}, top, [&](WindowHandle w, MessageId m, WParam, LParam) {
        if (m == wm::user + 1) {
            EXPECT_TRUE(destroyWindow(w));
            // The handler goes on after its window is gone; calls on the handle fail.
            afterDestroy = int(sendMessage(w, wm::user + 2));
            EXPECT_FALSE(postMessage(w, wm::user + 3));
            EXPECT_FALSE(setWindowText(w, "x"));
            return std::optional<LResult>(7);
        }
        if (m == wm::user + 2)
            return std::optional<LResult>(99);
        return std::optional<LResult>();
    });
    EXPECT_EQ(sendMessage(self, wm::user + 1), 7);
    EXPECT_EQ(afterDestroy, 0);
    EXPECT_FALSE(isWindow(self));
    EXPECT_EQ(log.count(wm::user + 2), 0u);

    // A child that destroys its parent while it handles a message.
    WindowHandle child = makeWindow(&log, childStyle, {0, 0, 10, 10}, top, [&](WindowHandle w, MessageId m, WParam, LParam) {
        if (m == wm::user + 5)
            destroyWindow(parentOf(w));
        return std::optional<LResult>();
    });
    EXPECT_TRUE(postMessage(child, wm::user + 5));
    EXPECT_TRUE(postMessage(child, wm::user + 6)); // arrives after the window is gone: dropped
    pump();
    EXPECT_FALSE(isWindow(top));
    EXPECT_FALSE(isWindow(child));
    EXPECT_EQ(log.count(wm::user + 6), 0u);
}

TEST_F(WindowTest, OwnedPopupsGoWithTheirOwner)
{
    WindowHandle owner = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100});
    WindowHandle child = makeWindow(&log, ws::child | ws::visible, {0, 0, 10, 10}, owner);
    WindowHandle editor = makeWindow(&log, ws::popup, {10, 10, 50, 20}, child);
    ASSERT_TRUE(editor);
    EXPECT_EQ(ownerOf(editor), child);
    EXPECT_EQ(parentOf(editor), child);
    EXPECT_FALSE(windowStyle(editor) & ws::child);
    log.clear();
    destroyWindow(child);
    EXPECT_FALSE(isWindow(editor));
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().front().window, editor); // the owned window goes first
    EXPECT_TRUE(isWindow(owner));
}

TEST_F(WindowTest, DestroyingDuringDestructionIsRefused)
{
    bool again = true;
    WindowHandle top = makeWindow(&log, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle w, MessageId m, WParam, LParam) {
        if (m == wm::destroy)
            again = destroyWindow(w);
        return std::optional<LResult>();
    });
    EXPECT_TRUE(destroyWindow(top));
    EXPECT_FALSE(again);
    EXPECT_EQ(log.count(wm::nonClientDestroy), 1u);
}

TEST_F(WindowTest, ChildrenKeepZOrderAndCanBeRestacked)
{
    WindowHandle top = makeWindow(nullptr, ws::popup, {0, 0, 100, 100});
    WindowHandle a = makeWindow(nullptr, childStyle, {0, 0, 10, 10}, top, {}, "Window", 0, 1);
    WindowHandle b = makeWindow(nullptr, childStyle, {0, 0, 10, 10}, top, {}, "Window", 0, 2);
    WindowHandle c = makeWindow(nullptr, childStyle, {0, 0, 10, 10}, top, {}, "Window", 0, 3);
    EXPECT_EQ(childrenOf(top), (std::vector<WindowHandle>{a, b, c}));
    EXPECT_EQ(firstChild(top), a);
    EXPECT_EQ(nextSibling(a), b);
    EXPECT_EQ(relatedWindow(c, gw::previous), b);
    EXPECT_EQ(relatedWindow(a, gw::last), c);
    EXPECT_FALSE(nextSibling(c));
    EXPECT_EQ(childFromId(top, 2), b);
    EXPECT_FALSE(childFromId(top, 9));

    EXPECT_TRUE(bringWindowToTop(c));
    EXPECT_EQ(childrenOf(top), (std::vector<WindowHandle>{c, a, b}));
    EXPECT_TRUE(setWindowPosition(c, a, {}, swp::noMove | swp::noSize));
    EXPECT_EQ(childrenOf(top), (std::vector<WindowHandle>{a, c, b}));
    EXPECT_TRUE(setWindowPosition(a, insertAtBottom, {}, swp::noMove | swp::noSize));
    EXPECT_EQ(childrenOf(top), (std::vector<WindowHandle>{c, b, a}));
    EXPECT_TRUE(isChildOf(top, a));
    EXPECT_FALSE(isChildOf(a, top));
}

struct FrameCase {
    uint32_t style;
    uint32_t exStyle;
    int32_t extraWidth;
    int32_t extraHeight;
};

class FrameTest : public GuiTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, WindowSizeExceedsClientByTheFrame)
{
    auto c = GetParam();
    WindowHandle top = makeWindow(nullptr, ws::popup, {0, 0, 300, 300});
    WindowHandle w = (c.style & ws::child) ? makeWindow(nullptr, c.style, {10, 10, 110, 90}, top, {}, "Window", c.exStyle)
                                           : makeWindow(nullptr, c.style, {10, 10, 110, 90}, {}, {}, "Window", c.exStyle);
    ASSERT_TRUE(w);
    Rect window, client;
    ASSERT_TRUE(windowRect(w, window));
    ASSERT_TRUE(clientRect(w, client));
    EXPECT_EQ(window.width() - client.width(), c.extraWidth);
    EXPECT_EQ(window.height() - client.height(), c.extraHeight);
    Rect back = windowRectForClient({0, 0, client.width(), client.height()}, windowStyle(w), windowExStyle(w));
    EXPECT_EQ(back.width(), window.width());
    EXPECT_EQ(back.height(), window.height());
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTest,
                         ::testing::Values(FrameCase{ws::child, 0, 0, 0},
                                           FrameCase{ws::child | ws::border, 0, 2, 2},
                                           FrameCase{ws::child | ws::dialogFrame, 0, 6, 6},
                                           FrameCase{ws::child, wsx::dialogModalFrame, 6, 6},
                                           FrameCase{ws::child | ws::border, wsx::dialogModalFrame, 6, 6},
                                           FrameCase{ws::child | ws::thickFrame, 0, 8, 8},
                                           FrameCase{ws::child, wsx::clientEdge, 4, 4},
                                           FrameCase{ws::child | ws::border, wsx::clientEdge, 6, 6},
                                           FrameCase{ws::child | ws::verticalScroll, 0, 16, 0},
                                           FrameCase{ws::popup | ws::border, 0, 2, 2},
                                           FrameCase{ws::overlappedWindow, 0, 8, 26},
                                           FrameCase{ws::overlapped, 0, 6, 24}));

TEST_F(WindowTest, StyleChangesReachTheFrameOnlyWithFrameChanged)
{
    WindowHandle top = makeWindow(nullptr, ws::popup, {0, 0, 300, 300});
    WindowHandle w = makeWindow(&log, childStyle | ws::border, {0, 0, 50, 50}, top);
    Rect client;
    clientRect(w, client);
    EXPECT_EQ(client.width(), 48);
    EXPECT_TRUE(modifyStyle(w, ws::border, 0));
    EXPECT_FALSE(windowStyle(w) & ws::border);
    clientRect(w, client);
    EXPECT_EQ(client.width(), 48);
    log.clear();
    EXPECT_TRUE(modifyStyle(w, 0, 0, swp::frameChanged));
    clientRect(w, client);
    EXPECT_EQ(client.width(), 50);
    EXPECT_EQ(log.count(wm::size), 1u);
    EXPECT_EQ(windowStyle(w) & ws::child, ws::child);
    setWindowStyle(w, ws::popup | ws::visible); // the kind of window does not change
    EXPECT_EQ(windowStyle(w) & (ws::child | ws::popup), ws::child);
}

TEST_F(WindowTest, CoordinatesMapThroughNestedFrames)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::border, {100, 50, 400, 350});
    WindowHandle mid = makeWindow(nullptr, childStyle | ws::border, {10, 20, 110, 120}, top);
    WindowHandle leaf = makeWindow(nullptr, childStyle, {5, 6, 25, 26}, mid);
    Rect r;
    ASSERT_TRUE(windowRect(leaf, r));
    EXPECT_EQ(r, (Rect{100 + 1 + 10 + 1 + 5, 50 + 1 + 20 + 1 + 6, 117 + 20, 78 + 20}));
    Point p{0, 0};
    ASSERT_TRUE(clientToScreen(leaf, p));
    EXPECT_EQ(p, (Point{117, 78}));
    ASSERT_TRUE(screenToClient(mid, p));
    EXPECT_EQ(p, (Point{5, 6}));
    Point q{3, 4};
    ASSERT_TRUE(mapWindowPoints(leaf, top, q));
    EXPECT_EQ(q, (Point{10 + 1 + 5 + 3, 20 + 1 + 6 + 4}));
    Rect placement;
    ASSERT_TRUE(windowPlacement(leaf, placement));
    EXPECT_EQ(placement, (Rect{5, 6, 25, 26}));
}

TEST_F(WindowTest, MoveAndSizeSendMessagesOnlyForChanges)
{
    WindowHandle top = makeWindow(nullptr, ws::popup, {0, 0, 300, 300});
    WindowHandle w = makeWindow(&log, childStyle, {0, 0, 50, 50}, top);
    log.clear();
    EXPECT_TRUE(moveWindow(w, {0, 0, 50, 50}));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(moveWindow(w, {5, 5, 55, 55}));
    EXPECT_EQ(log.messages(w), (std::vector<MessageId>{wm::move}));
    log.clear();
    EXPECT_TRUE(setWindowPosition(w, {}, {0, 0, 70, 20}, swp::noMove | swp::noZOrder));
    EXPECT_EQ(log.messages(w), (std::vector<MessageId>{wm::size}));
    Rect placement;
    windowPlacement(w, placement);
    EXPECT_EQ(placement, (Rect{5, 5, 75, 25}));
}

TEST_F(WindowTest, VisibilityFollowsAncestorsAndRedrawOff)
{
    WindowHandle top = makeWindow(&log, ws::popup, {0, 0, 100, 100});
    WindowHandle child = makeWindow(nullptr, childStyle, {0, 0, 10, 10}, top);
    EXPECT_FALSE(isWindowVisible(child)); // the top-level window is hidden
    EXPECT_FALSE(showWindow(top, sw::show));
    EXPECT_EQ(log.count(wm::showWindow), 1u);
    EXPECT_TRUE(isWindowVisible(child));
    EXPECT_EQ(activeWindow(), top);

    sendMessage(top, wm::setRedraw, 0, 0);
    EXPECT_FALSE(isWindowVisible(top));
    EXPECT_FALSE(isWindowVisible(child));
    EXPECT_FALSE(windowStyle(top) & ws::visible);
    EXPECT_FALSE(isRedrawOn(child));
    sendMessage(top, wm::setRedraw, 1, 0);
    EXPECT_TRUE(isWindowVisible(child));
    EXPECT_TRUE(windowStyle(top) & ws::visible);

    EXPECT_TRUE(showWindow(child, sw::hide));
    EXPECT_FALSE(isWindowVisible(child));
    EXPECT_FALSE(showWindow(child, sw::hide));

    EXPECT_FALSE(enableWindow(child, false));
    EXPECT_FALSE(isWindowEnabled(child));
    EXPECT_TRUE(enableWindow(child, true));
    EXPECT_TRUE(isWindowEnabled(child));
}

// A style changed while the redraw is off (a list refilled and fitting its bar) is read
// without ws::visible and written back so: the window shows again when the redraw comes back.
TEST_F(WindowTest, AStyleChangedWhileRedrawIsOffKeepsTheWindowShown)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    WindowHandle child = makeWindow(nullptr, childStyle | ws::verticalScroll, {0, 0, 50, 50}, top);
    ASSERT_TRUE(isWindowVisible(child));
    sendMessage(child, wm::setRedraw, 0, 0);
    EXPECT_TRUE(modifyStyle(child, ws::verticalScroll, 0, swp::frameChanged));
    setWindowStyle(child, windowStyle(child) | ws::border);
    sendMessage(child, wm::setRedraw, 1, 0);
    EXPECT_TRUE(isWindowVisible(child));
    EXPECT_EQ(windowStyle(child) & (ws::visible | ws::verticalScroll | ws::border), ws::visible | ws::border);
}

TEST_F(WindowTest, TextsAreKeptAsBytes)
{
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10});
    std::string text = "Caf\xE9 \x80 :NoDrag";
    EXPECT_TRUE(setWindowText(w, text));
    EXPECT_EQ(windowText(w), text);
    EXPECT_EQ(sendMessage(w, wm::getTextLength), LResult(text.size()));
    char buffer[6];
    EXPECT_EQ(sendMessage(w, wm::getText, sizeof buffer, LParam(buffer)), 5);
    EXPECT_STREQ(buffer, "Caf\xE9 ");
    EXPECT_EQ(sendMessage(w, wm::setText, 0, LParam("$TeskClient")), 1);
    EXPECT_EQ(windowText(w), "$TeskClient");
}

TEST_F(WindowTest, WindowFromPointFindsTheDeepestVisibleEnabledWindow)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {100, 100, 300, 300});
    WindowHandle a = makeWindow(nullptr, childStyle, {10, 10, 110, 110}, top);
    WindowHandle a1 = makeWindow(nullptr, childStyle, {10, 10, 30, 30}, a);
    WindowHandle over = makeWindow(nullptr, childStyle, {50, 50, 150, 150}, top);
    EXPECT_EQ(windowFromPoint({125, 125}), a1);
    EXPECT_EQ(windowFromPoint({115, 115}), a);
    // a is above `over` (made earlier), so the overlap answers a.
    EXPECT_EQ(windowFromPoint({160, 160}), a);
    bringWindowToTop(over);
    EXPECT_EQ(windowFromPoint({160, 160}), over);
    EXPECT_EQ(windowFromPoint({105, 105}), top);
    EXPECT_FALSE(windowFromPoint({50, 50}));
    showWindow(over, sw::hide);
    EXPECT_EQ(windowFromPoint({160, 160}), a);
    enableWindow(a1, false);
    EXPECT_EQ(windowFromPoint({125, 125}), a);
    EXPECT_EQ(childWindowFromPoint(top, {20, 20}), a);
    EXPECT_EQ(childWindowFromPoint(top, {1, 1}), top);
    EXPECT_FALSE(childWindowFromPoint(top, {500, 1}));
}

TEST_F(WindowTest, BadHandlesFailEverywhere)
{
    WindowHandle bad(0xDEAD);
    Rect r;
    Point p;
    EXPECT_FALSE(isWindow(bad));
    EXPECT_FALSE(isWindow({}));
    EXPECT_FALSE(destroyWindow(bad));
    EXPECT_FALSE(windowRect(bad, r));
    EXPECT_FALSE(clientRect(bad, r));
    EXPECT_FALSE(clientToScreen(bad, p));
    EXPECT_FALSE(moveWindow(bad, {0, 0, 1, 1}));
    EXPECT_FALSE(showWindow(bad, sw::show));
    EXPECT_FALSE(setWindowText(bad, "x"));
    EXPECT_EQ(windowText(bad), "");
    EXPECT_EQ(windowStyle(bad), 0u);
    EXPECT_EQ(setWindowStyle(bad, ws::visible), 0u);
    EXPECT_FALSE(parentOf(bad));
    EXPECT_TRUE(childrenOf(bad).empty());
    EXPECT_FALSE(setWindowPosition(bad, {}, {}, 0));
    EXPECT_FALSE(bringWindowToTop(bad));
    EXPECT_FALSE(setWindowProcedure(bad, {}));
    EXPECT_EQ(sendMessage(bad, wm::user), 0);
    LResult result = 5;
    EXPECT_FALSE(trySendMessage(bad, wm::user, 0, 0, result));
    EXPECT_FALSE(postMessage(bad, wm::user));
    EXPECT_FALSE(invalidateRect(bad, nullptr));
    EXPECT_FALSE(windowSurface(bad));
    EXPECT_FALSE(setFocus(bad));
    EXPECT_FALSE(setCapture(bad));
    EXPECT_FALSE(setTimer(bad, 1, 100));
}

TEST_F(WindowTest, ZeroNegativeAndHugeSizesAreCut)
{
    WindowHandle zero = makeWindow(&log, ws::popup, {5, 5, 5, 5});
    ASSERT_TRUE(zero);
    Rect r;
    clientRect(zero, r);
    EXPECT_TRUE(r.isEmpty());
    WindowHandle negative = makeWindow(nullptr, ws::popup, {50, 50, 10, 10});
    ASSERT_TRUE(negative);
    windowRect(negative, r);
    EXPECT_EQ(r.width(), 0);
    WindowHandle huge = makeWindow(nullptr, ws::popup | ws::visible, {-2000000000, 0, 2000000000, 2000000000});
    ASSERT_TRUE(huge);
    windowRect(huge, r);
    EXPECT_EQ(r.width(), maxWindowSide);
    EXPECT_EQ(r.height(), maxWindowSide);
    auto surface = windowSurface(huge);
    ASSERT_TRUE(surface);
    EXPECT_LE(surface->surface.width(), maxSurfaceSide);
    EXPECT_LE(surface->surface.height(), maxSurfaceSide);
    EXPECT_TRUE(moveWindow(huge, {0, 0, INT32_MAX, INT32_MAX}));
    pump(); // paints the largest surface once
}

TEST_F(WindowTest, TopLevelWindowsMayAskForTheDefaultPlaceAndSize)
{
    WindowHandle both = makeWindow(nullptr, ws::overlappedWindow, {useDefault, 0, useDefault, 0});
    WindowHandle place = makeWindow(nullptr, ws::overlappedWindow, {useDefault, 0, 200, 100});
    WindowHandle size = makeWindow(nullptr, ws::overlappedWindow, {20, 40, useDefault, 0});
    Rect r, r2;
    ASSERT_TRUE(windowRect(both, r));
    EXPECT_EQ(r.width(), systemMetric(sm::cxScreen) * 3 / 4);
    EXPECT_EQ(r.height(), systemMetric(sm::cyScreen) * 3 / 4);
    ASSERT_TRUE(windowRect(place, r2));
    EXPECT_EQ(r2.width(), 200);
    EXPECT_EQ(r2.height(), 100);
    EXPECT_NE(r2.left, r.left); // cascaded
    ASSERT_TRUE(windowRect(size, r));
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.width(), systemMetric(sm::cxScreen) * 3 / 4);
}

TEST_F(WindowTest, AWindowAtTheSystemsPlaceStaysTheSystemsUntilTheProgramMovesIt)
{
    auto placedBySystem = [](WindowHandle window) {
        auto surface = windowSurface(window);
        std::lock_guard lock(surface->mutex);
        return surface->placedBySystem;
    };
    WindowHandle system = makeWindow(nullptr, ws::overlappedWindow, {useDefault, 0, 200, 100});
    WindowHandle chosen = makeWindow(nullptr, ws::overlappedWindow, {20, 40, 220, 140});
    EXPECT_TRUE(placedBySystem(system));
    EXPECT_FALSE(placedBySystem(chosen));
    Rect r;
    ASSERT_TRUE(windowRect(system, r));
    // Sized, or moved to where it is, it keeps the system's place.
    EXPECT_TRUE(setWindowPosition(system, {}, {0, 0, 300, 150}, swp::noMove | swp::noZOrder));
    EXPECT_TRUE(moveWindow(system, {r.left, r.top, r.left + 300, r.top + 150}, false));
    EXPECT_TRUE(placedBySystem(system));
    EXPECT_TRUE(moveWindow(system, {r.left + 10, r.top, r.left + 310, r.top + 150}, false));
    EXPECT_FALSE(placedBySystem(system));
}

TEST_F(WindowTest, ScreenMetricsComeFromTheDisplay)
{
    EXPECT_EQ(systemMetric(sm::cxScreen), display().screenSize().cx);
    EXPECT_EQ(systemMetric(sm::cyScreen), display().screenSize().cy);
    EXPECT_EQ(systemMetric(sm::cxBorder), 1);
    EXPECT_EQ(systemMetric(sm::cyCaption), 18);
    EXPECT_EQ(systemMetric(9999), 0);
}

} // namespace
} // namespace plat::testing
