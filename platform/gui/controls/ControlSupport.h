// What the native controls share beside their base (NativeControl.h): notifications to the
// parent, scroll-bar geometry and drawing (for the scroll-bar control and for the bars in a
// control's frame), scroll requests, and case-insensitive text comparison of list items.
#pragma once

#include "platform/draw/DeviceContext.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/Window.h"

#include <optional>
#include <string_view>

namespace plat {

// wm::command with the window's id and the code to its parent (nothing for a window without one).
LResult notifyParent(WindowHandle window, int32_t code);

// Case-insensitive comparison of Windows-1252 texts (the letters of the code page fold).
int32_t compareIgnoringCase(std::string_view a, std::string_view b);

// --- scroll bars --------------------------------------------------------------------------------
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The geometry of one bar in a rectangle: arrow boxes at both ends, the thumb in the track
// between them sized by the page.
class ScrollBarModel {
public:
    ScrollInfo info;

    // Keeps the range ordered and the position within minimum .. maximum - page + 1.
    void normalise();
    int32_t largestPosition() const;
    Rect thumbRect(const Rect& bar, bool vertical) const;
    ScrollPart hitTest(const Rect& bar, bool vertical, Point point) const;
    // The position a thumb dragged by `offset` pixels from where it was at `startPosition` gives.
    int32_t positionForDrag(const Rect& bar, bool vertical, int32_t startPosition, int32_t offset) const;
    void paint(DeviceContext& dc, const Rect& bar, bool vertical, ScrollPart pressed = ScrollPart::None) const;
};

// The sb:: request code for a press on a part (lineUp for LineUp ...); -1 for the thumb and none.
int32_t scrollCodeOfPart(ScrollPart part);

// Where a scroll request (an sb:: code) moves a view whose first line or offset is `current`:
// `line` or `page` either way, 0 for sb::top, `last` for sb::bottom, `track` for the thumb.
struct ScrollSteps {
    int32_t current = 0;
    int32_t line = 1;
    int32_t page = 1;
    int32_t last = 0;
    int32_t track = 0;
};
// The position the request asks for; nullopt for a code that moves nothing (sb::endScroll).
std::optional<int32_t> scrollTarget(int32_t code, const ScrollSteps& steps);

// The scroll bars a control draws in its own frame (ws::verticalScroll / ws::horizontalScroll):
// presses on them become wm::verticalScroll / wm::horizontalScroll to the control itself, with
// lParam 0, as a window's own bars send them.
class FrameScrollBars {
public:
    ScrollBarModel vertical;
    ScrollBarModel horizontal;

    // The bars' rectangles in the control's client coordinates (right of and below the client
    // area); empty when the style has no such bar.
    static Rect verticalRect(WindowHandle window);
    static Rect horizontalRect(WindowHandle window);
    // Draws the bars over the frame; call after the frame's default drawing.
    void paint(WindowHandle window) const;
    // Mouse messages in client coordinates; true when the bars took the message.
    bool mouseDown(WindowHandle window, Point point);
    bool mouseMove(WindowHandle window, Point point);
    bool mouseUp(WindowHandle window, Point point);
    // A mouse message of the control: true when the bars took it (a press on a bar, anything
    // while a thumb is dragged).
    bool routeMouse(WindowHandle window, MessageId message, Point point);
    // wm::captureChanged of the control: a thumb drag that lost the mouse to another window
    // (a box opened meanwhile) ends where the thumb was, as at its release.
    void captureChanged(WindowHandle window);
    bool tracking() const { return m_dragging != 0; }
    // The thumb's position during a drag (the message carries only 16 bits of it).
    int32_t trackPosition() const { return m_trackPosition; }

private:
    // The thumb's position for the mouse at `point` during a drag.
    int32_t dragPosition(WindowHandle window, Point point) const;
    // Ends the thumb drag at m_trackPosition: sb::thumbPosition, then sb::endScroll.
    void endDrag(WindowHandle window);

    int32_t m_trackPosition = 0;
    int32_t m_dragging = 0; // 0 none, 1 the vertical thumb, 2 the horizontal thumb
    Point m_dragStart;
    int32_t m_dragStartPosition = 0;
};

} // namespace plat
