#include "platform/gui/Input.h"

#include "platform/gui/ActivationFocus.h"
#include "platform/gui/Display.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/Paint.h"
#include "platform/gui/ThreadQueue.h"
#include "platform/gui/WindowTable.h"

#include <cstdlib>
#include <deque>
#include <vector>
#include <utility>

namespace plat {

using namespace detail;

namespace {

struct Caret {
    WindowHandle window;
    int32_t width = 0;
    int32_t height = 0;
    Point position;
    int32_t hideCount = 1;
    bool drawn = false;
    uintptr_t blinkTimer = 0;
};

struct Click {
    WindowHandle window;
    MouseButton button = MouseButton::Left;
    uint32_t time = 0;
    Point screen;
    bool armed = false;
};

struct InputState {
    std::recursive_mutex mutex;
    WindowHandle focus;
    WindowHandle active;
    WindowHandle capture;
    Point cursor;
    int32_t cursorCount = 0;
    const Cursor* cursorShape = nullptr;
    std::array<uint8_t, 256> asyncKeys{};
    uint32_t buttonsDown = 0; // mk:: flags as routed
    uint64_t buttonPresses = 0; // as injected
    uint64_t pointerMoves = 0;  // moves to another place, as injected
    // The window under the last press as injected, while a button is held: its thread gets the
    // moves and the release out of every window that come before the press was handled (which
    // may take the mouse for its window only then).
    WindowHandle pressed;
    Click lastClick;
    Caret caret;
    std::deque<std::unique_ptr<Cursor>> customCursors;
};

InputState& state()
{
    static InputState* s_state = new InputState;
    return *s_state;
}

std::thread::id threadOf(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->thread : std::thread::id{};
}

bool ownedHere(WindowHandle window)
{
    return window && threadOf(window) == std::this_thread::get_id();
}

uint32_t mouseFlags(ThreadQueue& queue, uint32_t buttons)
{
    uint32_t flags = buttons;
    if (queue.keyStates[vk::shift] & 0x80)
        flags |= mk::shift;
    if (queue.keyStates[vk::control] & 0x80)
        flags |= mk::control;
    return flags;
}

uint32_t buttonFlag(MouseButton b)
{
    return b == MouseButton::Left ? mk::leftButton : b == MouseButton::Right ? mk::rightButton : mk::middleButton;
}

MessageId buttonMessage(MouseButton b, bool down, bool doubleClick)
{
    MessageId base = b == MouseButton::Left ? wm::leftButtonDown : b == MouseButton::Right ? wm::rightButtonDown
                                                                                            : wm::middleButtonDown;
    return doubleClick ? base + 2 : down ? base : base + 1;
}

void setKey(std::array<uint8_t, 256>& keys, uint8_t key, bool down)
{
    if (down && !(keys[key] & 0x80))
        keys[key] ^= 0x01;
    keys[key] = uint8_t((keys[key] & 0x01) | (down ? 0x80 : 0));
}

// Records a key in a key table, with the generic and the left/right keys kept in step.
void recordKey(std::array<uint8_t, 256>& keys, uint8_t key, ScanCode scan, bool down)
{
    setKey(keys, key, down);
    if (key == vk::shift)
        setKey(keys, scan.code == 0x36 ? vk::rightShift : vk::leftShift, down);
    else if (key == vk::control)
        setKey(keys, scan.extended ? vk::rightControl : vk::leftControl, down);
    else if (key == vk::menu)
        setKey(keys, scan.extended ? vk::rightMenu : vk::leftMenu, down);
}

bool isMouseButton(size_t key)
{
    return key == vk::leftButton || key == vk::rightButton || key == vk::middleButton || key == 0x05 || key == 0x06;
}

// The down bits of a key table become those of `held`; toggles and mouse buttons stay.
void takeDownStates(std::array<uint8_t, 256>& keys, const std::array<uint8_t, 256>& held)
{
    for (size_t key = 0; key < keys.size(); ++key)
        if (!isMouseButton(key))
            keys[key] = uint8_t((keys[key] & 0x01) | (held[key] & 0x80));
}

// A caret drawing to do once the input state's lock is released (drawing takes the surface
// lock, which comes before the input state's).
struct CaretInversion {
    WindowHandle window;
    Rect rect;
};
using CaretInversions = std::vector<CaretInversion>;

void toggleCaretLocked(Caret& caret, CaretInversions& out)
{
    out.push_back({caret.window, {caret.position.x, caret.position.y, caret.position.x + caret.width,
                                  caret.position.y + caret.height}});
    caret.drawn = !caret.drawn;
}

void invert(const CaretInversions& inversions)
{
    for (auto& i : inversions) {
        WindowContext context(i.window);
        if (context.isValid())
            context.dc().invertRect(i.rect);
    }
}

} // namespace

// --- scan codes ---------------------------------------------------------------------------

ScanCode scanCodeOfKey(uint8_t key)
{
    static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (key >= 'A' && key <= 'Z')
        return {letters[key - 'A'], false};
    if (key >= '1' && key <= '9')
        return {uint8_t(0x02 + key - '1'), false};
    if (key == '0')
        return {0x0B, false};
    if (key >= vk::f1 && key <= vk::f1 + 9)
        return {uint8_t(0x3B + key - vk::f1), false};
    static const uint8_t numpad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (key >= vk::numpad0 && key <= vk::numpad0 + 9)
        return {numpad[key - vk::numpad0], false};
    struct Entry { uint8_t key; uint8_t code; bool extended; };
    static const Entry entries[] = {
        {vk::escape, 0x01, false}, {vk::minus, 0x0C, false}, {vk::plus, 0x0D, false}, {vk::back, 0x0E, false},
        {vk::tab, 0x0F, false}, {vk::leftBracket, 0x1A, false}, {vk::rightBracket, 0x1B, false},
        {vk::returnKey, 0x1C, false}, {vk::control, 0x1D, false}, {vk::leftControl, 0x1D, false},
        {vk::rightControl, 0x1D, true}, {vk::semicolon, 0x27, false}, {vk::quote, 0x28, false},
        {vk::backQuote, 0x29, false}, {vk::shift, 0x2A, false}, {vk::leftShift, 0x2A, false},
        {vk::backslash, 0x2B, false}, {vk::comma, 0x33, false}, {vk::period, 0x34, false}, {vk::slash, 0x35, false},
        {vk::rightShift, 0x36, false}, {vk::multiply, 0x37, false}, {vk::menu, 0x38, false},
        {vk::leftMenu, 0x38, false}, {vk::rightMenu, 0x38, true}, {vk::space, 0x39, false},
        {vk::capital, 0x3A, false}, {vk::numLock, 0x45, true}, {vk::scroll, 0x46, false},
        {vk::subtract, 0x4A, false}, {vk::add, 0x4E, false}, {vk::decimal, 0x53, false},
        {vk::f1 + 10, 0x57, false}, {vk::f1 + 11, 0x58, false}, {vk::home, 0x47, true}, {vk::up, 0x48, true},
        {vk::prior, 0x49, true}, {vk::left, 0x4B, true}, {vk::right, 0x4D, true}, {vk::end, 0x4F, true},
        {vk::down, 0x50, true}, {vk::next, 0x51, true}, {vk::insert, 0x52, true}, {vk::deleteKey, 0x53, true},
        {vk::divide, 0x35, true}, {vk::pause, 0x45, false},
    };
    for (auto& e : entries)
        if (e.key == key)
            return {e.code, e.extended};
    return {};
}

LParam keyData(ScanCode scan, bool down, bool wasDown, bool altDown)
{
    uint32_t data = 1u | (uint32_t(scan.code) << 16) | (scan.extended ? 1u << 24 : 0) | (altDown ? 1u << 29 : 0) |
                    (wasDown ? 1u << 30 : 0) | (down ? 0 : 1u << 31);
    return LParam(data);
}

// --- raw input ------------------------------------------------------------------------------

void injectMouseMove(Point screen)
{
    RawInput raw;
    raw.kind = RawInput::Kind::MouseMove;
    raw.screen = screen;
    raw.time = messageTickCount();
    WindowHandle target;
    WindowHandle pressed;
    {
        std::lock_guard lock(state().mutex);
        state().pointerMoves += state().cursor == screen ? 0 : 1;
        state().cursor = screen;
        target = state().capture;
        pressed = state().pressed;
    }
    if (!target || !isWindow(target))
        target = windowFromPoint(screen);
    if (!target && isWindow(pressed))
        target = pressed;
    if (target)
        queueRawInput(threadOf(target), raw);
}

void injectMouseButton(MouseButton button, Press press, Point screen)
{
    bool down = press == Press::Down;
    RawInput raw;
    raw.kind = RawInput::Kind::MouseButton;
    raw.button = button;
    raw.down = down;
    raw.screen = screen;
    raw.time = messageTickCount();
    WindowHandle target;
    WindowHandle pressed;
    {
        std::lock_guard lock(state().mutex);
        state().cursor = screen;
        uint8_t key = button == MouseButton::Left ? vk::leftButton : button == MouseButton::Right ? vk::rightButton
                                                                                                  : vk::middleButton;
        setKey(state().asyncKeys, key, down);
        state().buttonPresses += down ? 1 : 0;
        target = state().capture;
        pressed = state().pressed;
    }
    if (!target || !isWindow(target))
        target = windowFromPoint(screen);
    if (!target && !down && isWindow(pressed))
        target = pressed;
    {
        std::lock_guard lock(state().mutex);
        const uint8_t held = (state().asyncKeys[vk::leftButton] | state().asyncKeys[vk::rightButton] |
                              state().asyncKeys[vk::middleButton]) & 0x80;
        state().pressed = down ? target : held ? state().pressed : WindowHandle{};
    }
    if (target)
        queueRawInput(threadOf(target), raw);
}

namespace {

// Input for the window with the keyboard: the focus window, else the active one.
void queueForKeyboard(const RawInput& raw)
{
    WindowHandle target;
    {
        std::lock_guard lock(state().mutex);
        target = state().focus ? state().focus : state().active;
    }
    if (target)
        queueRawInput(threadOf(target), raw);
}

} // namespace

void injectMouseWheel(int32_t delta, Point screen)
{
    RawInput raw;
    raw.kind = RawInput::Kind::MouseWheel;
    raw.wheel = delta;
    raw.screen = screen;
    raw.time = messageTickCount();
    WindowHandle capture;
    {
        std::lock_guard lock(state().mutex);
        capture = state().capture;
    }
    WindowHandle target = capture && isWindow(capture) ? capture : windowFromPoint(screen);
    if (target)
        queueRawInput(threadOf(target), raw);
    else
        queueForKeyboard(raw);
}

void injectKey(uint8_t virtualKey, Press press, ScanCode scan)
{
    bool down = press == Press::Down;
    if (scan.code == 0 && !scan.extended)
        scan = scanCodeOfKey(virtualKey);
    RawInput raw;
    raw.kind = RawInput::Kind::Key;
    raw.virtualKey = virtualKey;
    raw.down = down;
    raw.scan = scan;
    raw.time = messageTickCount();
    WindowHandle target;
    {
        std::lock_guard lock(state().mutex);
        recordKey(state().asyncKeys, virtualKey, scan, down);
        target = state().focus ? state().focus : state().active;
    }
    if (target)
        queueRawInput(threadOf(target), raw);
}

void injectCharacter(uint8_t character)
{
    RawInput raw;
    raw.kind = RawInput::Kind::Character;
    raw.character = character;
    raw.time = messageTickCount();
    raw.screen = cursorPosition();
    queueForKeyboard(raw);
}

void takeKeyStates(WindowHandle window, const std::vector<HeldKey>& held)
{
    auto keys = std::make_shared<std::array<uint8_t, 256>>();
    for (const HeldKey& key : held)
        recordKey(*keys, key.virtualKey, key.scan.code || key.scan.extended ? key.scan : scanCodeOfKey(key.virtualKey), true);
    {
        std::lock_guard lock(state().mutex);
        takeDownStates(state().asyncKeys, *keys);
    }
    // In line with the input queued before: keys pressed and released meanwhile come first.
    RawInput raw;
    raw.kind = RawInput::Kind::KeyStates;
    raw.keys = std::move(keys);
    raw.time = messageTickCount();
    if (std::thread::id thread = threadOf(window); thread != std::thread::id{})
        queueRawInput(thread, raw);
}

bool detail::routeRawInput(ThreadQueue& queue, const RawInput& raw, bool take, Message& message)
{
    auto& s = state();
    std::unique_lock lock(s.mutex);
    message = Message{};
    message.time = raw.time;
    message.point = raw.screen;
    if (raw.kind == RawInput::Kind::KeyStates) {
        // No message: the states are the thread's at once (they are the window system's word).
        if (raw.keys)
            takeDownStates(queue.keyStates, *raw.keys);
        return false;
    }
    if (take && (raw.kind == RawInput::Kind::Character || raw.kind == RawInput::Kind::Key)) {
        // A key for a top-level window that holds the keyboard itself (made active before its
        // controls were there) goes to its first control that takes typed characters.
        WindowHandle top = s.focus ? s.focus : s.active;
        if (top && top == s.active && ownedHere(top)) {
            lock.unlock();
            if (WindowHandle taker = detail::firstKeyTaker(top))
                setFocus(taker);
            lock.lock();
        }
    }
    if (raw.kind == RawInput::Kind::Character) {
        WindowHandle target = s.focus ? s.focus : s.active;
        if (!ownedHere(target) || (queue.keyStates[vk::control] & 0x80))
            return false;
        message.window = target;
        message.message = (queue.keyStates[vk::leftMenu] & 0x80) ? wm::systemCharacter : wm::character;
        message.wParam = raw.character;
        message.lParam = 1;
        return true;
    }
    if (raw.kind == RawInput::Kind::Key) {
        WindowHandle target = s.focus ? s.focus : s.active;
        if (!ownedHere(target))
            return false;
        bool wasDown = (queue.keyStates[raw.virtualKey] & 0x80) != 0;
        bool alt = (queue.keyStates[vk::menu] & 0x80) != 0 || (raw.virtualKey == vk::menu && raw.down);
        bool control = (queue.keyStates[vk::control] & 0x80) != 0;
        bool system = (alt && !control) || raw.virtualKey == vk::f1 + 9;
        message.window = target;
        message.message = system ? (raw.down ? wm::systemKeyDown : wm::systemKeyUp) : (raw.down ? wm::keyDown : wm::keyUp);
        message.wParam = raw.virtualKey;
        message.lParam = keyData(raw.scan, raw.down, wasDown, alt && raw.down ? true : (alt && raw.virtualKey != vk::menu));
        if (take)
            recordKey(queue.keyStates, raw.virtualKey, raw.scan, raw.down);
        return true;
    }
    if (raw.kind == RawInput::Kind::MouseWheel) {
        // The wheel scrolls what is under the pointer (a window that does not scroll hands it to
        // its parent); where no window of ours is, the one with the keyboard.
        WindowHandle target = s.capture && isWindow(s.capture) ? s.capture : windowFromPoint(raw.screen);
        if (!ownedHere(target))
            target = s.focus ? s.focus : s.active;
        if (!ownedHere(target))
            return false;
        message.window = target;
        message.message = wm::mouseWheel;
        message.wParam = WParam((uint32_t(uint16_t(int16_t(raw.wheel))) << 16) | mouseFlags(queue, s.buttonsDown));
        message.lParam = pointToLParam(raw.screen);
        return true;
    }
    WindowHandle target = s.capture && isWindow(s.capture) ? s.capture : windowFromPoint(raw.screen);
    if (!ownedHere(target))
        return false;
    Point client = raw.screen;
    screenToClient(target, client);
    message.window = target;
    message.lParam = pointToLParam(client);
    if (raw.kind == RawInput::Kind::MouseMove) {
        message.message = wm::mouseMove;
        message.wParam = mouseFlags(queue, s.buttonsDown);
        if (take && !s.capture) {
            lock.unlock();
            sendMessage(target, wm::setCursor, handleToParam(target), makeLParam(ht::client, wm::mouseMove));
        }
        return isWindow(target);
    }
    bool doubleClick = false;
    if (raw.down) {
        auto& c = s.lastClick;
        int32_t tolerance = systemMetric(sm::cxDoubleClick) / 2;
        doubleClick = c.armed && c.window == target && c.button == raw.button &&
                      raw.time - c.time <= doubleClickTime && std::abs(raw.screen.x - c.screen.x) <= tolerance &&
                      std::abs(raw.screen.y - c.screen.y) <= tolerance &&
                      (windowClassStyle(target) & cs::doubleClicks);
        if (take) {
            // The press after a double click starts a new pair.
            c = doubleClick ? Click{} : Click{target, raw.button, raw.time, raw.screen, true};
        }
    }
    uint32_t buttons = s.buttonsDown;
    if (take)
        s.buttonsDown = raw.down ? (s.buttonsDown | buttonFlag(raw.button)) : (s.buttonsDown & ~buttonFlag(raw.button));
    message.message = buttonMessage(raw.button, raw.down, doubleClick);
    message.wParam = mouseFlags(queue, take ? s.buttonsDown : buttons);
    WindowHandle top = topLevelOf(target);
    bool activate = take && raw.down && top && top != s.active;
    lock.unlock();
    if (activate)
        setActiveWindow(top);
    return isWindow(target);
}

uint64_t mouseButtonPresses()
{
    std::lock_guard lock(state().mutex);
    return state().buttonPresses;
}

uint64_t pointerMoves()
{
    std::lock_guard lock(state().mutex);
    return state().pointerMoves;
}

// --- key state ----------------------------------------------------------------------------

int16_t keyState(uint8_t virtualKey)
{
    uint8_t k = currentQueue().keyStates[virtualKey];
    return int16_t(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

int16_t asyncKeyState(uint8_t virtualKey)
{
    std::lock_guard lock(state().mutex);
    uint8_t k = state().asyncKeys[virtualKey];
    return int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// --- focus, activation, capture ---------------------------------------------------------------

WindowHandle setFocus(WindowHandle window)
{
    if (window && (!ownedHere(window) || !isWindowEnabled(window)))
        return {};
    WindowHandle old;
    {
        std::lock_guard lock(state().mutex);
        old = state().focus;
    }
    if (old == window)
        return old;
    if (window) {
        WindowHandle top = topLevelOf(window);
        if (top != activeWindow())
            setActiveWindow(top);
        // Activation may have moved the focus already (or destroyed the window).
        if (!isWindow(window))
            return {};
    }
    {
        std::lock_guard lock(state().mutex);
        old = state().focus;
        state().focus = window;
    }
    if (old == window)
        return old;
    if (old)
        sendMessage(old, wm::killFocus, handleToParam(window), 0);
    if (window && focusWindow() == window)
        sendMessage(window, wm::setFocus, handleToParam(old), 0);
    return old;
}

WindowHandle focusWindow()
{
    std::lock_guard lock(state().mutex);
    return state().focus;
}

WindowHandle setActiveWindow(WindowHandle window)
{
    WindowHandle top = topLevelOf(window);
    if (window && (!top || !ownedHere(top)))
        return {};
    // A tooltip window is never the active one: the activation stays where it is.
    if (isTooltipWindow(top))
        return activeWindow();
    // A window that a modal window holds disabled hands activation on to that window.
    if (top && !isWindowEnabled(top))
        if (WindowHandle popup = enabledPopupOf(top))
            top = popup;
    WindowHandle old;
    {
        std::lock_guard lock(state().mutex);
        old = state().active;
        if (old == top)
            return old;
        state().active = top;
    }
    if (top) {
        bringWindowToTop(top);
        if (isWindowVisible(top))
            notifyDisplay(top, DisplayChange::Activated);
    }
    if (old)
        sendMessage(old, wm::activate, wa::inactive, LParam(handleToParam(top)));
    if (top)
        sendMessage(top, wm::activate, wa::active, LParam(handleToParam(old)));
    return old;
}

WindowHandle activeWindow()
{
    std::lock_guard lock(state().mutex);
    return state().active;
}

void deactivateApplication()
{
    // The window learns that it is left while its focus is still there, to give it back later.
    setActiveWindow({});
    setFocus({});
}

WindowHandle setCapture(WindowHandle window)
{
    if (!ownedHere(window))
        return {};
    WindowHandle old;
    {
        std::lock_guard lock(state().mutex);
        old = std::exchange(state().capture, window);
    }
    if (old && old != window)
        sendMessage(old, wm::captureChanged, 0, LParam(handleToParam(window)));
    return old;
}

bool releaseCapture()
{
    WindowHandle old;
    {
        std::lock_guard lock(state().mutex);
        old = std::exchange(state().capture, WindowHandle{});
    }
    if (old)
        sendMessage(old, wm::captureChanged, 0, 0);
    return true;
}

WindowHandle captureWindow()
{
    std::lock_guard lock(state().mutex);
    return state().capture;
}

void detail::forgetWindowInInput(WindowHandle window)
{
    forgetFocusOf(window);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.focus == window)
        s.focus = {};
    if (s.active == window)
        s.active = {};
    if (s.capture == window)
        s.capture = {};
    if (s.caret.window == window) {
        if (s.caret.blinkTimer)
            killTimer({}, s.caret.blinkTimer);
        s.caret = Caret{};
    }
    if (s.lastClick.window == window)
        s.lastClick = Click{};
}

// --- cursor ---------------------------------------------------------------------------------

const Cursor* standardCursor(CursorShape shape)
{
    static const auto s_cursors = [] {
        std::array<Cursor, size_t(CursorShape::Custom)> cursors;
        for (size_t i = 0; i < cursors.size(); ++i)
            cursors[i].shape = CursorShape(i);
        return cursors;
    }();
    if (shape == CursorShape::Custom)
        return nullptr;
    return &s_cursors[size_t(shape)];
}

const Cursor* createCursor(const Surface& image, const Surface& mask, Point hotSpot)
{
    if (image.isEmpty())
        return nullptr;
    auto cursor = std::make_unique<Cursor>();
    cursor->shape = CursorShape::Custom;
    cursor->image = image;
    cursor->mask = mask;
    cursor->hotSpot = hotSpot;
    std::lock_guard lock(state().mutex);
    state().customCursors.push_back(std::move(cursor));
    return state().customCursors.back().get();
}

const Cursor* setCursor(const Cursor* cursor)
{
    const Cursor* old;
    bool visible;
    {
        std::lock_guard lock(state().mutex);
        old = std::exchange(state().cursorShape, cursor);
        visible = state().cursorCount >= 0;
    }
    if (old != cursor)
        if (auto* d = activeDisplay())
            d->cursorChanged(cursor, visible);
    return old;
}

const Cursor* currentCursor()
{
    std::lock_guard lock(state().mutex);
    return state().cursorShape;
}

Point cursorPosition()
{
    std::lock_guard lock(state().mutex);
    return state().cursor;
}

void setCursorPosition(Point screen)
{
    if (auto* d = activeDisplay())
        d->cursorMoved(screen);
    injectMouseMove(screen);
}

int32_t showCursor(bool show)
{
    int32_t count;
    const Cursor* cursor;
    {
        std::lock_guard lock(state().mutex);
        count = state().cursorCount += show ? 1 : -1;
        cursor = state().cursorShape;
    }
    if (auto* d = activeDisplay())
        d->cursorChanged(cursor, count >= 0);
    return count;
}

// --- caret ----------------------------------------------------------------------------------

bool createCaret(WindowHandle window, int32_t width, int32_t height)
{
    if (!ownedHere(window) || width < 0 || height < 0)
        return false;
    destroyCaret();
    // The caret blinks on the creating thread's clock: drawn and taken off every blink time
    // while it is shown.
    uintptr_t timer = setTimer({}, 0, caretBlinkTime, [](WindowHandle, uintptr_t, uint32_t) {
        CaretInversions inversions;
        {
            std::lock_guard lock(state().mutex);
            auto& caret = state().caret;
            if (caret.window && caret.hideCount == 0)
                toggleCaretLocked(caret, inversions);
        }
        invert(inversions);
    });
    std::lock_guard lock(state().mutex);
    state().caret = Caret{window, std::min(width, maxWindowSide), std::min(height, maxWindowSide), {}, 1, false, timer};
    return true;
}

bool destroyCaret()
{
    CaretInversions inversions;
    uintptr_t timer = 0;
    {
        std::lock_guard lock(state().mutex);
        auto& caret = state().caret;
        if (!caret.window)
            return false;
        if (caret.drawn)
            toggleCaretLocked(caret, inversions);
        timer = caret.blinkTimer;
        caret = Caret{};
    }
    invert(inversions);
    if (timer)
        killTimer({}, timer);
    return true;
}

bool setCaretPosition(Point client)
{
    CaretInversions inversions;
    {
        std::lock_guard lock(state().mutex);
        auto& caret = state().caret;
        if (!caret.window)
            return false;
        bool drawn = caret.drawn;
        if (drawn)
            toggleCaretLocked(caret, inversions);
        caret.position = client;
        if (drawn)
            toggleCaretLocked(caret, inversions);
    }
    invert(inversions);
    return true;
}

Point caretPosition()
{
    std::lock_guard lock(state().mutex);
    return state().caret.position;
}

bool showCaret(WindowHandle window)
{
    CaretInversions inversions;
    {
        std::lock_guard lock(state().mutex);
        auto& caret = state().caret;
        if (!caret.window || (window && window != caret.window) || caret.hideCount == 0)
            return false;
        if (--caret.hideCount == 0 && !caret.drawn)
            toggleCaretLocked(caret, inversions);
    }
    invert(inversions);
    return true;
}

bool hideCaret(WindowHandle window)
{
    CaretInversions inversions;
    {
        std::lock_guard lock(state().mutex);
        auto& caret = state().caret;
        if (!caret.window || (window && window != caret.window))
            return false;
        if (caret.drawn)
            toggleCaretLocked(caret, inversions);
        ++caret.hideCount;
    }
    invert(inversions);
    return true;
}

WindowHandle caretWindow()
{
    std::lock_guard lock(state().mutex);
    return state().caret.window;
}

bool isCaretVisible()
{
    std::lock_guard lock(state().mutex);
    return state().caret.window && state().caret.hideCount == 0;
}

bool isCaretDrawn()
{
    std::lock_guard lock(state().mutex);
    return state().caret.drawn;
}

namespace detail {

// Painting over the caret would break its inversion: it is taken off for the paint and put
// back after.
void caretPaintBegin(WindowHandle window)
{
    CaretInversions inversions;
    {
        std::lock_guard lock(state().mutex);
        auto& caret = state().caret;
        if (caret.window == window && caret.drawn)
            toggleCaretLocked(caret, inversions);
    }
    invert(inversions);
}

void caretPaintEnd(WindowHandle window)
{
    CaretInversions inversions;
    {
        std::lock_guard lock(state().mutex);
        auto& caret = state().caret;
        if (caret.window == window && caret.hideCount == 0 && !caret.drawn)
            toggleCaretLocked(caret, inversions);
    }
    invert(inversions);
}

} // namespace detail

} // namespace plat
