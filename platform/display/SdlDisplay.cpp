#include "platform/display/SdlDisplay.h"
#include "platform/display/SdlClipboard.h"
#include "platform/display/SdlKeyboard.h"
#include "platform/display/X11Activation.h"
#include "platform/display/X11Clipboard.h"
#include "platform/display/X11Errors.h"
#include "platform/display/X11Placement.h"
#include "platform/display/X11Tooltip.h"
#include "platform/display/X11WindowNames.h"

#include "platform/gui/Application.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/QuitCause.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Window.h"
#include "platform/gui/controls/DialogWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace plat {

namespace {

// Window titles are Windows-1252; SDL wants UTF-8.
std::string titleText(const std::string& text)
{
    static const uint16_t high[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
                                      0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    std::string out;
    for (unsigned char c : text) {
        uint32_t cp = (c >= 0x80 && c < 0xA0) ? high[c - 0x80] : c;
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

struct KeyMapping {
    uint8_t virtualKey = 0;
    ScanCode scan;
};

KeyMapping keyOf(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return {uint8_t('A' + (code - SDL_SCANCODE_A)), {}};
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return {uint8_t('1' + (code - SDL_SCANCODE_1)), {}};
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return {uint8_t(vk::f1 + (code - SDL_SCANCODE_F1)), {}};
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return {uint8_t(vk::numpad0 + 1 + (code - SDL_SCANCODE_KP_1)), {}};
    switch (code) {
    case SDL_SCANCODE_0: return {'0', {}};
    case SDL_SCANCODE_KP_0: return {vk::numpad0, {}};
    case SDL_SCANCODE_RETURN: return {vk::returnKey, {}};
    case SDL_SCANCODE_KP_ENTER: return {vk::returnKey, {0x1C, true}};
    case SDL_SCANCODE_ESCAPE: return {vk::escape, {}};
    case SDL_SCANCODE_BACKSPACE: return {vk::back, {}};
    case SDL_SCANCODE_TAB: return {vk::tab, {}};
    case SDL_SCANCODE_SPACE: return {vk::space, {}};
    case SDL_SCANCODE_MINUS: return {vk::minus, {}};
    case SDL_SCANCODE_EQUALS: return {vk::plus, {}};
    case SDL_SCANCODE_LEFTBRACKET: return {vk::leftBracket, {}};
    case SDL_SCANCODE_RIGHTBRACKET: return {vk::rightBracket, {}};
    case SDL_SCANCODE_BACKSLASH: return {vk::backslash, {}};
    case SDL_SCANCODE_SEMICOLON: return {vk::semicolon, {}};
    case SDL_SCANCODE_APOSTROPHE: return {vk::quote, {}};
    case SDL_SCANCODE_GRAVE: return {vk::backQuote, {}};
    case SDL_SCANCODE_COMMA: return {vk::comma, {}};
    case SDL_SCANCODE_PERIOD: return {vk::period, {}};
    case SDL_SCANCODE_SLASH: return {vk::slash, {}};
    case SDL_SCANCODE_CAPSLOCK: return {vk::capital, {}};
    case SDL_SCANCODE_SCROLLLOCK: return {vk::scroll, {}};
    case SDL_SCANCODE_PAUSE: return {vk::pause, {}};
    case SDL_SCANCODE_INSERT: return {vk::insert, {}};
    case SDL_SCANCODE_HOME: return {vk::home, {}};
    case SDL_SCANCODE_PAGEUP: return {vk::prior, {}};
    case SDL_SCANCODE_DELETE: return {vk::deleteKey, {}};
    case SDL_SCANCODE_END: return {vk::end, {}};
    case SDL_SCANCODE_PAGEDOWN: return {vk::next, {}};
    case SDL_SCANCODE_RIGHT: return {vk::right, {}};
    case SDL_SCANCODE_LEFT: return {vk::left, {}};
    case SDL_SCANCODE_DOWN: return {vk::down, {}};
    case SDL_SCANCODE_UP: return {vk::up, {}};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {vk::numLock, {}};
    case SDL_SCANCODE_KP_DIVIDE: return {vk::divide, {}};
    case SDL_SCANCODE_KP_MULTIPLY: return {vk::multiply, {}};
    case SDL_SCANCODE_KP_MINUS: return {vk::subtract, {}};
    case SDL_SCANCODE_KP_PLUS: return {vk::add, {}};
    case SDL_SCANCODE_KP_PERIOD: return {vk::decimal, {}};
    case SDL_SCANCODE_LCTRL: return {vk::control, {0x1D, false}};
    case SDL_SCANCODE_RCTRL: return {vk::control, {0x1D, true}};
    case SDL_SCANCODE_LSHIFT: return {vk::shift, {0x2A, false}};
    case SDL_SCANCODE_RSHIFT: return {vk::shift, {0x36, false}};
    case SDL_SCANCODE_LALT: return {vk::menu, {0x38, false}};
    case SDL_SCANCODE_RALT: return {vk::menu, {0x38, true}};
    default: return {};
    }
}

SDL_SystemCursor systemCursor(CursorShape shape)
{
    switch (shape) {
    case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::create()
{
    // Signals are ours (a quit request that closes the program properly), and closing the last
    // window is the program's business (a message box shown before its main window is no
    // reason to end).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates a window also acts on it, as on the platform the programs were
    // made for (a box's OK answers at the first click, however soon after the box came up).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Surfaces go to the window system as they are. A window surface drawn through a renderer
    // had SDL re-create the native window at its first picture: a new window, mapped above
    // every other, which buried the modal boxes shown before it under the player window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver && std::strcmp(driver, "x11") == 0;
    if (x11)
        tolerateEventsToGoneWindows();
    std::unique_ptr<SdlDisplay> display(new SdlDisplay);
    if (x11)
        display->m_startKeyboard = keyboardWindowAtStart();
    if (x11)
        display->m_clipboard = X11Clipboard::open();
    if (!display->m_clipboard)
        display->m_clipboard = std::make_unique<SdlClipboard>();
    display->m_keyboard = std::make_unique<SdlKeyboard>();
    display->m_thread = std::this_thread::get_id();
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        display->m_screen = {mode.w, mode.h};
    display->m_wakeEvent = SDL_RegisterEvents(1);
    endOnQuitSignals();
    return display;
}

SdlDisplay::~SdlDisplay() { close(); }

void SdlDisplay::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_clipboard.reset();
    for (auto& [handle, native] : m_windows)
        SDL_DestroyWindow(static_cast<SDL_Window*>(native));
    for (auto& [key, cursor] : m_cursors)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    m_windows.clear();
    m_byNativeId.clear();
    m_cursors.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL in use, its remaining state (the desktop bus connection) goes too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

Pixel SdlDisplay::shownPixel(WindowHandle window, Point at) const
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    if (!m_open || !native || !isEventThread())
        return 0;
    SDL_Surface* shown = SDL_GetWindowSurface(native);
    if (!shown || at.x < 0 || at.y < 0 || at.x >= shown->w || at.y >= shown->h)
        return 0;
    SDL_LockSurface(shown);
    const uint8_t* row = static_cast<const uint8_t*>(shown->pixels) + size_t(at.y) * size_t(shown->pitch);
    uint32_t value = 0;
    std::memcpy(&value, row + size_t(at.x) * shown->format->BytesPerPixel,
                std::min<size_t>(sizeof value, shown->format->BytesPerPixel));
    SDL_UnlockSurface(shown);
    uint8_t r, g, b;
    SDL_GetRGB(value, shown->format, &r, &g, &b);
    return rgbPixel(r, g, b);
}

bool SdlDisplay::queueNativeClick(WindowHandle window, Point at)
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    if (!m_open || !native)
        return false;
    for (uint32_t type : {uint32_t(SDL_MOUSEBUTTONDOWN), uint32_t(SDL_MOUSEBUTTONUP)}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(native);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        if (SDL_PushEvent(&event) < 0)
            return false;
    }
    return true;
}

bool SdlDisplay::translateKey(int nativeCode, int layoutKey, uint8_t& virtualKey, ScanCode& scan)
{
    if (nativeCode <= SDL_SCANCODE_UNKNOWN || nativeCode >= SDL_NUM_SCANCODES)
        return false;
    auto key = keyOf(SDL_Scancode(nativeCode));
    if (!key.virtualKey)
        return false;
    virtualKey = layoutVirtualKey(key.virtualKey, layoutKey);
    scan = (key.scan.code || key.scan.extended) ? key.scan : scanCodeOfKey(key.virtualKey);
    return true;
}

bool SdlDisplay::translateKey(int nativeCode, uint8_t& virtualKey, ScanCode& scan)
{
    if (nativeCode <= SDL_SCANCODE_UNKNOWN || nativeCode >= SDL_NUM_SCANCODES)
        return false;
    return translateKey(nativeCode, SDL_GetKeyFromScancode(SDL_Scancode(nativeCode)), virtualKey, scan);
}

bool SdlDisplay::queueNativeKey(WindowHandle window, int nativeCode, bool down)
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    if (!m_open || !native || nativeCode <= SDL_SCANCODE_UNKNOWN || nativeCode >= SDL_NUM_SCANCODES)
        return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(native);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_Scancode(nativeCode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(nativeCode));
    return SDL_PushEvent(&event) >= 0;
}

bool SdlDisplay::queueNativeClose(WindowHandle window)
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    if (!m_open || !native)
        return false;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(native);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return SDL_PushEvent(&event) >= 0;
}

void* SdlDisplay::nativeWindow(WindowHandle window) const
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second;
}

void SdlDisplay::placeNative(WindowHandle window)
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    auto surface = windowSurface(window);
    if (!native || !surface)
        return;
    if (m_fullScreen.count(window))
        return;
    std::lock_guard lock(surface->mutex);
    int w = std::max(1, surface->surface.width());
    int h = std::max(1, surface->surface.height());
    // Only what changed: on some window systems a resize also raises the window.
    NativePlace& known = m_places[window];
    if (known.size.cx != w || known.size.cy != h) {
        SDL_SetWindowSize(native, w, h);
        known.size = {w, h};
    }
    // A window left to the window manager goes where the manager puts it.
    if (!surface->placedBySystem && known.at != surface->origin) {
        SDL_SetWindowPosition(native, surface->origin.x, surface->origin.y);
        // A window placed before it is first shown asks the window manager for that place.
        if (!(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN))
            askForPlace(native, surface->origin);
        known.at = surface->origin;
    }
    surface->dirty = true;
}

void SdlDisplay::followNativeMove(WindowHandle window, Point at)
{
    m_places[window].at = at;
    auto surface = windowSurface(window);
    if (!surface)
        return;
    Point origin;
    {
        std::lock_guard lock(surface->mutex);
        origin = surface->origin;
    }
    Rect placement;
    if (origin == at || !windowPlacement(window, placement))
        return;
    // The surface keeps its pixels: nothing to paint again.
    setWindowPosition(window, {}, placement.offset(at.x - origin.x, at.y - origin.y),
                      swp::noSize | swp::noZOrder | swp::noActivate | swp::noRedraw);
}

void SdlDisplay::keepAbove(WindowHandle window)
{
    std::vector<WindowHandle> order = topLevelWindows(); // top first
    auto at = std::find(order.begin(), order.end(), window);
    for (auto above = std::make_reverse_iterator(at); above != order.rend(); ++above) {
        auto* native = static_cast<SDL_Window*>(nativeWindow(*above));
        if (native && isTooltipWindow(*above))
            raiseTooltipWindow(native);
        else if (native && (SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN))
            raiseNative(native);
    }
}

void SdlDisplay::focusNative(WindowHandle window)
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    if (native && (SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN) && !keyboardIsAnotherPrograms())
        SDL_SetWindowInputFocus(native);
}

bool SdlDisplay::keyboardIsAnotherPrograms() const
{
    // The user's last word as the events tell it, those not taken yet included: a press in a
    // window of ours brings the user back (with no window manager, it is ours to take the
    // keyboard then), the keyboard leaving ours takes the user away.
    bool cameBack = m_userCameBack;
    bool hadKeyboard = m_hadKeyboard;
    SDL_PumpEvents();
    std::vector<SDL_Event> waiting(1024);
    const int count = SDL_PeepEvents(waiting.data(), int(waiting.size()), SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_MOUSEBUTTONDOWN);
    for (int i = 0; i < count; ++i) {
        const SDL_Event& event = waiting[i];
        if (event.type == SDL_MOUSEBUTTONDOWN && m_byNativeId.count(event.button.windowID)) {
            cameBack = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            cameBack = false;
            hadKeyboard = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            hadKeyboard = true;
        }
    }
    if (cameBack)
        return false;
    std::vector<void*> ours;
    for (const auto& [handle, native] : m_windows)
        ours.push_back(native);
    const KeyboardHolder holder = keyboardHolder(ours);
    if (holder.kind != KeyboardHolder::Kind::Other)
        return false;
    // The window the program was started from (a terminal) leaves the keyboard to the program's
    // first window; once a window of ours had it, or on any other window, it is the user's
    // choice: the program started while the user went elsewhere takes nothing back, however
    // late its page is ready.
    return hadKeyboard || holder.window != m_startKeyboard;
}

void SdlDisplay::raiseNative(void* native)
{
    // Raising asks the window manager for the keyboard as well, which another program's keeps.
    if (!keyboardIsAnotherPrograms() || !raiseWithoutFocus(native))
        SDL_RaiseWindow(static_cast<SDL_Window*>(native));
}

void SdlDisplay::takeWindowManagerPlace(WindowHandle window)
{
    auto surface = windowSurface(window);
    bool placedBySystem = false;
    if (surface) {
        std::lock_guard lock(surface->mutex);
        placedBySystem = surface->placedBySystem;
    }
    Point at;
    if (placedBySystem && nativeOrigin(nativeWindow(window), at))
        followNativeMove(window, at);
}

Point SdlDisplay::surfaceOffset(WindowHandle window) const
{
    auto it = m_fullScreen.find(window);
    return it == m_fullScreen.end() ? Point{} : it->second;
}

void SdlDisplay::setDisplayMode(std::optional<Size> mode)
{
    {
        std::lock_guard lock(m_modeMutex);
        m_mode = mode;
    }
    if (m_open && isEventThread())
        applyDisplayMode();
    else
        m_modePending = true;
}

void SdlDisplay::applyDisplayMode()
{
    m_modePending = false;
    std::vector<WindowHandle> windows;
    for (auto& entry : m_windows)
        windows.push_back(entry.first);
    for (WindowHandle window : windows)
        updateFullScreen(window);
}

void SdlDisplay::updateFullScreen(WindowHandle window)
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    if (!native)
        return;
    std::optional<Size> mode;
    {
        std::lock_guard lock(m_modeMutex);
        mode = m_mode;
    }
    // The window that covers the mode's whole screen: a shown popup without a caption at
    // (0, 0) of the mode's size.
    uint32_t style = windowStyle(window);
    Rect rect;
    bool covers = mode && (style & ws::popup) && (style & ws::visible) && (style & ws::caption) != ws::caption &&
                  windowRect(window, rect) && rect == Rect{0, 0, mode->cx, mode->cy};
    bool full = m_fullScreen.count(window) != 0;
    if (covers && !full) {
        enterFullScreen(window, *mode);
    } else if (!covers && full) {
        SDL_SetWindowFullscreen(native, 0);
        m_fullScreen.erase(window);
        placeNative(window);
    }
}

void SdlDisplay::enterFullScreen(WindowHandle window, Size mode)
{
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    // The display the player is on: the one of the window's owner, else its own.
    int index = -1;
    if (auto* owner = static_cast<SDL_Window*>(nativeWindow(ownerOf(window))))
        index = SDL_GetWindowDisplayIndex(owner);
    if (index < 0)
        index = std::max(0, SDL_GetWindowDisplayIndex(native));
    SDL_Rect bounds{0, 0, m_screen.cx, m_screen.cy};
    SDL_GetDisplayBounds(index, &bounds);
    SDL_SetWindowPosition(native, bounds.x, bounds.y);
    // A mode change where the display has the mode, else the desktop's size with the picture
    // centred on black.
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, mode.cx, mode.cy, 0, nullptr};
    SDL_DisplayMode closest{};
    bool changed = SDL_GetClosestDisplayMode(index, &wanted, &closest) && closest.w == mode.cx && closest.h == mode.cy;
    m_places.erase(window);   // placed by hand here: placeNative sets it all again afterwards
    if (changed) {
        SDL_SetWindowSize(native, mode.cx, mode.cy);
        changed = SDL_SetWindowDisplayMode(native, &closest) == 0 && SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN) == 0;
    }
    Point offset{};
    if (!changed) {
        // Sized by hand as well: without a window manager nobody acts on the full-screen request.
        SDL_SetWindowSize(native, bounds.w, bounds.h);
        SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
        offset = {(bounds.w - mode.cx) / 2, (bounds.h - mode.cy) / 2};
    }
    m_fullScreen[window] = offset;
    SDL_RaiseWindow(native);
    if (auto surface = windowSurface(window)) {
        std::lock_guard lock(surface->mutex);
        surface->dirty = true;
    }
}

void SdlDisplay::windowChanged(WindowHandle window, DisplayChange change)
{
    if (!m_open || !isEventThread())
        return;
    auto* native = static_cast<SDL_Window*>(nativeWindow(window));
    switch (change) {
    case DisplayChange::Created: {
        uint32_t style = windowStyle(window);
        uint32_t flags = SDL_WINDOW_HIDDEN;
        if ((style & ws::caption) != ws::caption)
            flags |= SDL_WINDOW_BORDERLESS;
        if (style & ws::thickFrame)
            flags |= SDL_WINDOW_RESIZABLE;
        const bool tooltip = isTooltipStyle(style, windowExStyle(window));
        if (tooltip)
            flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
        auto surface = windowSurface(window);
        Point origin;
        bool placedBySystem = false;
        if (surface) {
            std::lock_guard lock(surface->mutex);
            origin = surface->origin;
            placedBySystem = surface->placedBySystem;
        }
        // The title is set as the window system's own properties where this layer can (X11):
        // the media library's setter leaks a copy of each title outside Latin-1 there.
        SDL_Window* created = SDL_CreateWindow("", origin.x, origin.y, 1, 1, flags);
        if (!created)
            return;
        // A tooltip that this window system cannot show as one is not shown at all.
        if (tooltip && !makeTooltipWindow(created)) {
            SDL_DestroyWindow(created);
            return;
        }
        if (const std::string title = titleText(windowText(window)); !setNativeTitle(created, title))
            SDL_SetWindowTitle(created, title.c_str());
        if (windowExStyle(window) & wsx::dialogModalFrame)
            markAsDialog(created);
        if (placedBySystem)
            leavePlaceToWindowManager(created);
        m_windows[window] = created;
        m_places[window] = {origin, {1, 1}};
        m_byNativeId[SDL_GetWindowID(created)] = window;
        // A window manager keeps an owned window above its owner by this hint.
        if (auto* owner = static_cast<SDL_Window*>(nativeWindow(ownerOf(window))))
            SDL_SetWindowModalFor(created, owner);
        placeNative(window);
        break;
    }
    case DisplayChange::Shown:
        if (native && isTooltipWindow(window)) {
            placeNative(window);
            showTooltipWindow(native, true);
        } else if (native) {
            placeNative(window);
            // While the user works in another program, a window that comes up (a box of a
            // timer's) leaves the keyboard there.
            if (!keyboardIsAnotherPrograms() || !showWithoutFocus(native))
                SDL_ShowWindow(native);
            takeWindowManagerPlace(window);
            updateFullScreen(window);
            keepAbove(window);
            if (activeWindow() == window)
                focusNative(window);
        }
        break;
    case DisplayChange::Hidden:
        if (native && isTooltipWindow(window)) {
            showTooltipWindow(native, false);
        } else if (native) {
            updateFullScreen(window);
            SDL_HideWindow(native);
        }
        break;
    case DisplayChange::Geometry:
        if (native) {
            bool resizable = (windowStyle(window) & ws::thickFrame) != 0;
            if (resizable != ((SDL_GetWindowFlags(native) & SDL_WINDOW_RESIZABLE) != 0))
                SDL_SetWindowResizable(native, resizable ? SDL_TRUE : SDL_FALSE);
            updateFullScreen(window);
            placeNative(window);
            keepAbove(window);
        }
        break;
    case DisplayChange::Stacking:
        if (native && isTooltipWindow(window)) {
            raiseTooltipWindow(native);
        } else if (native && (SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN)) {
            raiseNative(native);
            keepAbove(window);
        }
        break;
    case DisplayChange::Activated:
        focusNative(window);
        break;
    case DisplayChange::Title:
        if (native) {
            const std::string title = titleText(windowText(window));
            if (!setNativeTitle(native, title))
                SDL_SetWindowTitle(native, title.c_str());
        }
        break;
    case DisplayChange::Destroyed:
        if (native) {
            m_byNativeId.erase(SDL_GetWindowID(native));
            m_windows.erase(window);
            m_places.erase(window);
            m_fullScreen.erase(window);
            SDL_DestroyWindow(native);
        }
        break;
    }
}

void SdlDisplay::present()
{
    if (!m_open || !isEventThread())
        return;
    if (m_modePending)
        applyDisplayMode();
    for (auto& [handle, nativePointer] : m_windows) {
        auto* native = static_cast<SDL_Window*>(nativePointer);
        auto surface = windowSurface(handle);
        if (!surface || !(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN))
            continue;
        std::lock_guard lock(surface->mutex);
        if (!surface->dirty || surface->surface.isEmpty())
            continue;
        SDL_Surface* target = SDL_GetWindowSurface(native);
        if (!target)
            continue;
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            surface->surface.data(), surface->surface.width(), surface->surface.height(), 32,
            surface->surface.width() * 4, SDL_PIXELFORMAT_RGB888);
        if (source) {
            SDL_Rect at{0, 0, source->w, source->h};
            if (auto full = m_fullScreen.find(handle); full != m_fullScreen.end()) {
                // The picture centred on black.
                SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
                at.x = full->second.x;
                at.y = full->second.y;
            }
            SDL_BlitSurface(source, nullptr, target, &at);
            SDL_FreeSurface(source);
            SDL_UpdateWindowSurface(native);
        }
        surface->dirty = false;
    }
}

bool SdlDisplay::takeCloseRequest()
{
    if (!m_open || !isEventThread())
        return false;
    SDL_PumpEvents();
    // The program's main window, when it has one; else any window no window owns.
    const Application* application = Application::current();
    struct Search {
        SdlDisplay* display;
        WindowHandle main;
        bool found = false;
    } search{this, application ? application->mainWindowHandle() : WindowHandle{}};
    // The filter drops the close requests of that window (and the program's quit); whatever else
    // waits stays queued, in order, for the loop (another window's close closes that window).
    SDL_FilterEvents(
        [](void* data, SDL_Event* event) -> int {
            auto& search = *static_cast<Search*>(data);
            bool close = event->type == SDL_QUIT;
            if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE) {
                auto found = search.display->m_byNativeId.find(event->window.windowID);
                close = found != search.display->m_byNativeId.end()
                        && (search.main ? found->second == search.main : !ownerOf(found->second));
            }
            search.found = search.found || close;
            return close ? 0 : 1;
        },
        &search);
    return search.found;
}

bool SdlDisplay::pollEvents()
{
    if (!m_open || !isEventThread())
        return false;
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        any = true;
        auto windowOf = [&](uint32_t id) {
            auto it = m_byNativeId.find(id);
            return it == m_byNativeId.end() ? WindowHandle{} : it->second;
        };
        auto screenPoint = [&](WindowHandle window, int x, int y) {
            auto surface = windowSurface(window);
            Point origin = surface ? surface->origin : Point{};
            Point offset = surfaceOffset(window);
            return Point{origin.x + x - offset.x, origin.y + y - offset.y};
        };
        switch (event.type) {
        case SDL_QUIT:
            requestQuit();
            break;
        case SDL_MOUSEMOTION:
            if (auto w = windowOf(event.motion.windowID))
                injectMouseMove(screenPoint(w, event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (auto w = windowOf(event.button.windowID)) {
                m_userCameBack = m_userCameBack || event.type == SDL_MOUSEBUTTONDOWN;
                MouseButton button = event.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                                   : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                                : MouseButton::Left;
                injectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN ? Press::Down : Press::Up,
                                  screenPoint(w, event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // At the pointer as the server has it: the wheel scrolls what is under it.
            Point at = cursorPosition();
            if (auto w = windowOf(event.wheel.windowID); w && !m_fullScreen.count(w))
                pointerOnScreen(nativeWindow(w), at);
            injectMouseWheel(event.wheel.y * 120, at);
            break;
        }
        case SDL_SYSWMEVENT:
            if (event.syswm.msg)
                m_keyboard->takeNativeEvent(*event.syswm.msg);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            m_keyboard->takeKey(event.key);
            break;
        case SDL_TEXTINPUT:
            m_keyboard->takeText(event.text.text);
            break;
        case SDL_WINDOWEVENT: {
            WindowHandle w = windowOf(event.window.windowID);

            if (!w)
                break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                // The main window held disabled by a modal box: the user wants the program to
                // end, and the modal loops must end first. Other disabled windows take no close.
                if (isWindowEnabled(w))
                    postCloseFromWindowSystem(w);
                else if (!ownerOf(w))
                    requestQuitFor(QuitCause::MainWindowClosed);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                if (auto surface = windowSurface(w)) {
                    std::lock_guard lock(surface->mutex);
                    surface->dirty = true;
                }
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // While a modal dialog runs the keyboard is its own: a report of the focus on
                // another window of ours (a click on its owner under a window manager, or the
                // late echo of an earlier request of ours) brings the dialog back on top with
                // the keyboard. Otherwise the window becomes the active one (a window that a
                // modal window holds disabled hands that on to it). The keys held are the
                // window system's (one released while another program had the keyboard is up).
                m_hadKeyboard = true;
                m_keyboard->takeWindowSystemKeys(w);
                WindowHandle modal = DialogWindow::active() ? DialogWindow::active()->window() : WindowHandle{};
                setActiveWindow(modal ? modal : w);
                WindowHandle active = activeWindow();
                if (active && active != w) {
                    keepAbove(w);
                    focusNative(active);
                }
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Another program took the keyboard (a window of ours gaining it comes next).
                // Under a modal dialog the loss is the dialog's own doing. Keys held now go up
                // (their release goes elsewhere).
                m_userCameBack = false;
                m_keyboard->takeWindowSystemKeys(w);
                if (activeWindow() == w && !DialogWindow::active())
                    deactivateApplication();
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // The pointer left the program's window for a place that no event of ours
                // reports: the cursor is known to be there. Asked of the server: SDL's own
                // answer may be the place it last looked at (where the pointer was when the
                // window was minimised under it).
                Point at;
                if (!pointerOnScreen(nativeWindow(w), at))
                    SDL_GetGlobalMouseState(&at.x, &at.y);
                injectMouseMove(at);
            } else if (event.window.event == SDL_WINDOWEVENT_MOVED && !m_fullScreen.count(w)) {
                followNativeMove(w, {event.window.data1, event.window.data2});
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m_fullScreen.count(w)) {
                m_places[w].size = {event.window.data1, event.window.data2};
                auto surface = windowSurface(w);
                if (surface && (surface->surface.width() != event.window.data1 ||
                                surface->surface.height() != event.window.data2)) {
                    Rect placement;
                    windowPlacement(w, placement);
                    Rect client{0, 0, event.window.data1, event.window.data2};
                    Rect outer = windowRectForClient(client, windowStyle(w), windowExStyle(w));
                    setWindowPosition(w, {}, {placement.left, placement.top, placement.left + outer.width(),
                                              placement.top + outer.height()},
                                      swp::noMove | swp::noZOrder | swp::noActivate);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    m_keyboard->endOfEvents();
    return any;
}

void SdlDisplay::waitEvents(uint32_t timeoutMs)
{
    if (m_open && isEventThread())
        SDL_WaitEventTimeout(nullptr, timeoutMs == waitForever ? -1 : int(std::min<uint32_t>(timeoutMs, INT32_MAX)));
}

void SdlDisplay::wake()
{
    if (!m_open)
        return;
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

void SdlDisplay::cursorChanged(const Cursor* cursor, bool visible)
{
    if (!m_open || !isEventThread())
        return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    if (!cursor)
        return;
    int key = cursor->shape == CursorShape::Custom ? int(reinterpret_cast<uintptr_t>(cursor) & 0x7FFFFFFF) | 0x1000
                                                   : int(cursor->shape);
    auto it = m_cursors.find(key);
    if (it == m_cursors.end()) {
        SDL_Cursor* made = nullptr;
        if (cursor->shape == CursorShape::Custom) {
            Surface argb = cursor->image;
            for (int32_t y = 0; y < argb.height(); ++y)
                for (int32_t x = 0; x < argb.width(); ++x) {
                    bool opaque = cursor->mask.isEmpty() || cursor->mask.pixel(x, y) != 0;
                    argb.setPixel(x, y, (argb.pixel(x, y) & 0xFFFFFF) | (opaque ? 0xFF000000u : 0));
                }
            SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), argb.width(), argb.height(), 32,
                                                                    argb.width() * 4, SDL_PIXELFORMAT_ARGB8888);
            if (image) {
                made = SDL_CreateColorCursor(image, cursor->hotSpot.x, cursor->hotSpot.y);
                SDL_FreeSurface(image);
            }
        } else {
            made = SDL_CreateSystemCursor(systemCursor(cursor->shape));
        }
        if (!made)
            return;
        it = m_cursors.emplace(key, made).first;
    }
    SDL_SetCursor(static_cast<SDL_Cursor*>(it->second));
}

void SdlDisplay::cursorMoved(Point screen)
{
    if (m_open && isEventThread())
        SDL_WarpMouseGlobal(screen.x, screen.y);
}

} // namespace plat
