// The hover-help window: a small top-level box in the system's tooltip look (the info colours,
// a one-pixel frame, "MS Sans Serif" at 8 points as the pages' controls have it) that shows one
// text near the pointer, above every other window and inside the screen. It is a tooltip window
// (isTooltipStyle): never active, no keyboard focus, and the pointer's input passes through it
// to the page beneath. Its window text is the text it shows, which a display also gives its
// native window as its name.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"

#include <string>
#include <string_view>

namespace plat {

class HoverHelpWindow {
public:
    // Where the box goes: its top-left this far below the pointer's hot spot (the height of the
    // arrow cursor), left-aligned with it; a longer text wraps at maxTextWidth.
    static constexpr int32_t belowPointer = 20;
    static constexpr int32_t maxTextWidth = 400;

    HoverHelpWindow() = default;
    ~HoverHelpWindow();
    HoverHelpWindow(const HoverHelpWindow&) = delete;
    HoverHelpWindow& operator=(const HoverHelpWindow&) = delete;

    // Shows a text (Windows-1252) for a pointer at a screen point, over `owner`'s top-level
    // window, which owns the box (it goes with that window). The window is made on first use and
    // made anew for another owner; a text or place that changed is drawn and shown at once.
    // False when the window cannot be made.
    bool show(std::string_view text, Point pointer, WindowHandle owner);
    void hide();
    // Destroys the window; the next show makes it again.
    void destroy();

    bool isShown() const;
    // The window; none before the first show or after a destroy, or once its owner went.
    WindowHandle handle() const;
    // Where the box of that size goes for the pointer, on a screen of that size.
    static Rect placeFor(Size box, Point pointer, Size screen);

private:
    WindowHandle m_window;
};

} // namespace plat
