#include "WindowTestSupport.h"

namespace plat::testing {
namespace {

using InputTest = GuiTest;

constexpr uint32_t childStyle = ws::child | ws::visible;

std::vector<MessageId> mouseMessages(const MessageLog& log, WindowHandle window)
{
    std::vector<MessageId> out;
    for (auto m : log.messages(window))
        if (m >= wm::leftButtonDown && m <= wm::middleButtonDoubleClick)
            out.push_back(m);
    return out;
}

TEST_F(InputTest, ClicksGoToTheWindowUnderTheCursorInClientCoordinates)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {100, 100, 300, 300});
    WindowHandle child = makeWindow(&log, childStyle | ws::border, {20, 30, 80, 90}, top);
    clickAt(child, {5, 7});
    pump();
    EXPECT_EQ(mouseMessages(log, child), (std::vector<MessageId>{wm::leftButtonDown, wm::leftButtonUp}));
    auto* down = log.last(wm::leftButtonDown);
    EXPECT_EQ(pointFromLParam(down->lParam), (Point{5, 7}));
    EXPECT_EQ(down->wParam & mk::leftButton, mk::leftButton);
    EXPECT_EQ(log.last(wm::leftButtonUp)->wParam & mk::leftButton, 0u);
    EXPECT_EQ(cursorPosition(), (Point{100 + 20 + 1 + 5, 100 + 30 + 1 + 7}));
    EXPECT_EQ(log.count(wm::mouseMove, child), 1u);
    EXPECT_TRUE(mouseMessages(log, top).empty());
}

TEST_F(InputTest, SecondPressMakesADoubleClickOnlyWhenTheClassAsks)
{
    registerWindowClass({"NoDoubleClicks", 0, {}, nullptr, std::nullopt});
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 200, 100});
    WindowHandle withDouble = makeWindow(&log, childStyle, {0, 0, 100, 100}, top);
    WindowHandle without = makeWindow(&log, childStyle, {100, 0, 200, 100}, top, {}, "NoDoubleClicks");

    clickAt(withDouble, {10, 10});
    clickAt(withDouble, {11, 10});
    clickAt(withDouble, {11, 10}); // a third press starts a new pair
    pump();
    EXPECT_EQ(mouseMessages(log, withDouble),
              (std::vector<MessageId>{wm::leftButtonDown, wm::leftButtonUp, wm::leftButtonDoubleClick, wm::leftButtonUp,
                                      wm::leftButtonDown, wm::leftButtonUp}));
    log.clear();
    clickAt(without, {10, 10});
    clickAt(without, {10, 10});
    pump();
    EXPECT_EQ(mouseMessages(log, without),
              (std::vector<MessageId>{wm::leftButtonDown, wm::leftButtonUp, wm::leftButtonDown, wm::leftButtonUp}));
    unregisterWindowClass("NoDoubleClicks");
}

TEST_F(InputTest, DoubleClickNeedsTheSecondPressInTimeAndPlace)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 200, 100});
    struct Case {
        uint32_t waitMs;
        Point second;
        bool doubleClick;
    };
    for (Case c : {Case{doubleClickTime, {10, 10}, true}, Case{doubleClickTime + 1, {10, 10}, false},
                   Case{0, {12, 12}, true}, Case{0, {13, 10}, false}}) {
        TestClock::advance(1000);
        log.clear();
        clickAt(top, {10, 10});
        pump();
        TestClock::advance(c.waitMs);
        clickAt(top, c.second);
        pump();
        EXPECT_EQ(log.count(wm::leftButtonDoubleClick), c.doubleClick ? 1u : 0u)
            << "wait " << c.waitMs << " at " << c.second.x << "," << c.second.y;
    }
}

TEST_F(InputTest, CaptureTakesTheMouseAnywhereWithSignedCoordinates)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {100, 100, 400, 400});
    WindowHandle a = makeWindow(&log, childStyle, {50, 50, 100, 100}, top);
    WindowHandle b = makeWindow(&log, childStyle, {200, 200, 250, 250}, top);
    EXPECT_FALSE(setCapture(a));
    EXPECT_EQ(captureWindow(), a);
    moveMouseTo(b, {1, 1});
    injectMouseMove({20, 30}); // outside every window
    pump();
    EXPECT_EQ(log.count(wm::mouseMove, b), 0u);
    ASSERT_EQ(log.count(wm::mouseMove, a), 2u);
    EXPECT_EQ(pointFromLParam(log.last(wm::mouseMove)->lParam), (Point{20 - 150, 30 - 150}));
    EXPECT_EQ(setCapture(b), a);
    EXPECT_EQ(log.count(wm::captureChanged, a), 1u);
    EXPECT_TRUE(releaseCapture());
    EXPECT_EQ(log.count(wm::captureChanged, b), 1u);
    EXPECT_FALSE(captureWindow());
    log.clear();
    moveMouseTo(b, {1, 1});
    pump();
    EXPECT_EQ(log.count(wm::mouseMove, b), 1u);
    // A captured window that goes away leaves no capture behind.
    setCapture(a);
    destroyWindow(a);
    EXPECT_FALSE(captureWindow());
}

TEST_F(InputTest, FocusMovesWithItsMessagesAndKeysFollowIt)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 300, 300});
    WindowHandle a = makeWindow(&log, childStyle, {0, 0, 10, 10}, top);
    WindowHandle b = makeWindow(&log, childStyle, {20, 0, 30, 10}, top);
    EXPECT_EQ(focusWindow(), top);
    log.clear();
    EXPECT_EQ(setFocus(a), top);
    EXPECT_EQ(setFocus(b), a);
    auto* kill = log.last(wm::killFocus);
    ASSERT_TRUE(kill);
    EXPECT_EQ(kill->window, a);
    EXPECT_EQ(handleFromParam(kill->wParam), b);
    auto* set = log.last(wm::setFocus);
    EXPECT_EQ(set->window, b);
    EXPECT_EQ(handleFromParam(set->wParam), a);

    pressKey('K');
    pump();
    EXPECT_EQ(log.count(wm::keyDown, b), 1u);
    EXPECT_EQ(log.count(wm::keyDown, a), 0u);

    enableWindow(a, false);
    EXPECT_FALSE(setFocus(a));
    EXPECT_EQ(focusWindow(), b);
    enableWindow(b, false); // a disabled window loses the focus
    EXPECT_FALSE(focusWindow());
    enableWindow(b, true);
    setFocus(b);
    destroyWindow(b);
    EXPECT_FALSE(focusWindow());
    log.clear();
    pressKey('K'); // no focus: the active window takes the keys
    pump();
    EXPECT_EQ(log.count(wm::keyDown, top), 1u);
}

TEST_F(InputTest, KeyStateFollowsRetrievedMessagesAndCarriesScanCodes)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100});
    injectKey(vk::shift, Press::Down);
    EXPECT_LT(asyncKeyState(vk::shift), 0);
    EXPECT_EQ(keyState(vk::shift) & 0x80, 0); // not retrieved yet
    pump();
    EXPECT_EQ(keyState(vk::shift) & 0x80, 0x80);
    EXPECT_EQ(keyState(vk::shift) & 0x8000, 0x8000);
    EXPECT_LT(keyState(vk::leftShift), 0);
    injectKey(vk::shift, Press::Up);
    pump();
    EXPECT_EQ(keyState(vk::shift) & 0x80, 0);
    EXPECT_GE(keyState(vk::shift), 0);

    bool capsBefore = keyState(vk::capital) & 1;
    pressKey(vk::capital);
    pump();
    EXPECT_NE(bool(keyState(vk::capital) & 1), capsBefore);
    pressKey(vk::capital);
    pump();

    struct Case {
        uint8_t key;
        ScanCode scan;
        uint32_t code;
        bool extended;
    };
    for (Case c : {Case{'A', {}, 30, false}, Case{vk::control, {0x1D, true}, 29, true}, Case{vk::up, {}, 0x48, true},
                   Case{vk::returnKey, {}, 0x1C, false}, Case{'1', {}, 2, false}}) {
        log.clear();
        injectKey(c.key, Press::Down, c.scan);
        injectKey(c.key, Press::Up, c.scan);
        pump();
        auto* down = log.last(wm::keyDown);
        auto* up = log.last(wm::keyUp);
        ASSERT_TRUE(down && up);
        EXPECT_EQ(down->wParam, c.key);
        uint32_t data = uint32_t(down->lParam);
        EXPECT_EQ((data >> 16) & 0xFF, c.code);
        EXPECT_EQ(bool(data & (1u << 24)), c.extended);
        EXPECT_EQ(data >> 31, 0u);
        EXPECT_EQ(uint32_t(up->lParam) >> 31, 1u);
        EXPECT_EQ((uint32_t(up->lParam) >> 30) & 1, 1u); // was down
    }
    EXPECT_EQ(scanCodeOfKey(vk::rightControl).extended, true);
    EXPECT_EQ(scanCodeOfKey(0xFF).code, 0);
    (void)top;
}

TEST_F(InputTest, AltCombinationsArriveAsSystemKeys)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100});
    injectKey(vk::menu, Press::Down);
    pressKey('F');
    injectKey(vk::menu, Press::Up);
    pump();
    EXPECT_EQ(log.count(wm::systemKeyDown, top), 2u);
    auto* f = log.last(wm::systemKeyDown);
    EXPECT_EQ(f->wParam, 'F');
    EXPECT_TRUE(uint32_t(f->lParam) & (1u << 29));
    EXPECT_EQ(log.count(wm::keyDown, top), 0u);
}

TEST_F(InputTest, TheWindowSystemsHeldKeysReplaceTheKeyStates)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100});
    // Alt went down here, and its release went to another program (Alt+Tab away).
    injectKey(vk::menu, Press::Down);
    pump();
    ASSERT_LT(keyState(vk::menu), 0);
    bool capsBefore = keyState(vk::capital) & 1;
    takeKeyStates(top, {});
    EXPECT_GE(asyncKeyState(vk::menu), 0);
    pump();
    EXPECT_GE(keyState(vk::menu), 0);
    EXPECT_GE(keyState(vk::leftMenu), 0);
    EXPECT_EQ(bool(keyState(vk::capital) & 1), capsBefore);
    log.clear();
    pressKey('K');
    pump();
    EXPECT_EQ(log.count(wm::keyDown, top), 1u) << "K came as an Alt combination";
    EXPECT_EQ(log.count(wm::systemKeyDown, top), 0u);

    // A key the window system holds is down, with its side; no key message comes of it.
    log.clear();
    takeKeyStates(top, {{vk::shift, {0x36, false}}});
    pump();
    EXPECT_LT(keyState(vk::shift), 0);
    EXPECT_LT(keyState(vk::rightShift), 0);
    EXPECT_GE(keyState(vk::leftShift), 0);
    EXPECT_LT(asyncKeyState(vk::shift), 0);
    EXPECT_EQ(log.count(wm::keyDown, top) + log.count(wm::keyUp, top), 0u);
    takeKeyStates(top, {});
    pump();
}

TEST_F(InputTest, TypedCharactersFollowTheirKeyAndTheModifiersHeld)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100});
    int hookCalls = 0;
    HookHandle hook = setThreadHook(HookKind::Keyboard, [&](int32_t, WParam, LParam) {
        ++hookCalls;
        return LResult(0);
    });
    struct Case {
        const char* name;
        uint8_t modifier; // 0: none
        ScanCode scan;
        MessageId expected; // 0: no character
    };
    for (const Case& c : {Case{"no modifier", 0, {}, wm::character}, Case{"left Alt", vk::menu, {0x38, false}, wm::systemCharacter},
                          Case{"right Alt (AltGr)", vk::menu, {0x38, true}, wm::character},
                          Case{"Control", vk::control, {0x1D, false}, 0}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        hookCalls = 0;
        if (c.modifier)
            injectKey(c.modifier, Press::Down, c.scan);
        injectKey(vk::f1 + 1, Press::Down); // a key that makes no character itself
        injectCharacter(0xE9);
        injectKey(vk::f1 + 1, Press::Up);
        if (c.modifier)
            injectKey(c.modifier, Press::Up, c.scan);
        pump();
        std::vector<LoggedMessage> typed;
        for (const LoggedMessage& m : log.entries())
            if (m.window == top && (m.message == wm::character || m.message == wm::systemCharacter))
                typed.push_back(m);
        // The keyboard hooks see the key strokes only, never the characters.
        EXPECT_EQ(hookCalls, c.modifier ? 4 : 2);
        if (!c.expected) {
            EXPECT_TRUE(typed.empty());
            continue;
        }
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_EQ(typed[0].message, c.expected);
        EXPECT_EQ(typed[0].wParam, 0xE9u);
    }
    removeThreadHook(hook);
}

TEST_F(InputTest, ClickingAnotherTopLevelWindowActivatesIt)
{
    WindowHandle first = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100});
    WindowHandle second = makeWindow(&log, ws::popup | ws::visible, {200, 0, 300, 100});
    EXPECT_EQ(activeWindow(), second);
    log.clear();
    clickAt(first, {5, 5});
    pump();
    EXPECT_EQ(activeWindow(), first);
    auto* lost = log.last(wm::activate);
    ASSERT_TRUE(lost);
    EXPECT_EQ(log.count(wm::activate, second), 1u);
    EXPECT_EQ(log.count(wm::activate, first), 1u);
    EXPECT_EQ(topLevelWindows().front(), first); // activation raises the window
    showWindow(first, sw::hide); // the next visible window takes over
    EXPECT_EQ(activeWindow(), second);
    showWindow(second, sw::hide);
    EXPECT_FALSE(activeWindow());
    showWindow(first, sw::show);
    EXPECT_EQ(activeWindow(), first);
    showWindow(second, sw::showNoActivate);
    EXPECT_EQ(activeWindow(), first);
    destroyWindow(first); // so does a destroyed one
    EXPECT_EQ(activeWindow(), second);
    deactivateApplication();
    EXPECT_FALSE(activeWindow());
    EXPECT_FALSE(focusWindow());
}

TEST_F(InputTest, CursorCountClassCursorAndPosition)
{
    int32_t start = showCursor(true) - 1;
    EXPECT_EQ(showCursor(false), start);
    EXPECT_EQ(showCursor(false), start - 1);
    EXPECT_EQ(showCursor(true), start);

    const Cursor* wait = standardCursor(CursorShape::Wait);
    const Cursor* before = setCursor(wait);
    EXPECT_EQ(setCursor(before), wait);

    registerWindowClass({"BeamPane", cs::doubleClicks, {}, standardCursor(CursorShape::IBeam), std::nullopt});
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 100, 100});
    WindowHandle pane = makeWindow(&log, childStyle, {10, 10, 50, 50}, top, {}, "BeamPane");
    setCursor(wait);
    moveMouseTo(pane, {1, 1});
    pump();
    EXPECT_EQ(currentCursor(), standardCursor(CursorShape::IBeam));
    moveMouseTo(top, {80, 80});
    pump();
    EXPECT_EQ(currentCursor(), standardCursor(CursorShape::Arrow));
    setCursorPosition({12, 13});
    EXPECT_EQ(cursorPosition(), (Point{12, 13}));
    pump();
    EXPECT_EQ(log.last(wm::mouseMove)->window, pane);
    EXPECT_EQ(pointFromLParam(log.last(wm::mouseMove)->lParam), (Point{2, 3}));

    Surface image(32, 32, rgbPixel(0, 0, 255));
    const Cursor* hand = createCursor(image, Surface(32, 32, 1), {5, 5});
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->hotSpot, (Point{5, 5}));
    EXPECT_FALSE(createCursor(Surface(), Surface(), {}));
    unregisterWindowClass("BeamPane");
}

TEST_F(InputTest, CaretInvertsItsCellWhileShown)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 50, 50});
    pump();
    Pixel background = windowPixel(top, {5, 5});
    EXPECT_TRUE(createCaret(top, 2, 10));
    EXPECT_TRUE(setCaretPosition({4, 4}));
    EXPECT_FALSE(isCaretVisible());
    EXPECT_EQ(windowPixel(top, {5, 5}), background);
    EXPECT_TRUE(showCaret(top));
    EXPECT_TRUE(isCaretVisible());
    EXPECT_EQ(windowPixel(top, {5, 5}), background ^ 0xFFFFFF);
    EXPECT_EQ(windowPixel(top, {6, 5}), background);
    setCaretPosition({20, 4});
    EXPECT_EQ(windowPixel(top, {5, 5}), background);
    EXPECT_EQ(windowPixel(top, {21, 5}), background ^ 0xFFFFFF);
    // Painting takes the caret off and puts it back.
    invalidateRect(top, nullptr);
    pump();
    EXPECT_EQ(windowPixel(top, {21, 5}), background ^ 0xFFFFFF);
    // Blinking: off and on again every blink time of the test clock.
    EXPECT_TRUE(isCaretDrawn());
    TestClock::advance(caretBlinkTime);
    pump();
    EXPECT_FALSE(isCaretDrawn());
    EXPECT_TRUE(isCaretVisible());
    EXPECT_EQ(windowPixel(top, {21, 5}), background);
    TestClock::advance(caretBlinkTime);
    pump();
    EXPECT_EQ(windowPixel(top, {21, 5}), background ^ 0xFFFFFF);
    EXPECT_TRUE(hideCaret(top));
    EXPECT_EQ(windowPixel(top, {21, 5}), background);
    TestClock::advance(caretBlinkTime);
    pump();
    EXPECT_EQ(windowPixel(top, {21, 5}), background); // hidden carets do not blink
    EXPECT_TRUE(destroyCaret());
    EXPECT_FALSE(destroyCaret());
    EXPECT_FALSE(createCaret(WindowHandle(77), 1, 1));
}

} // namespace
} // namespace plat::testing
