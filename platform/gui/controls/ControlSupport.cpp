#include "platform/gui/controls/ControlSupport.h"

#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/sys/CodePage.h"

#include <algorithm>

namespace plat {

LResult notifyParent(WindowHandle window, int32_t code)
{
    WindowHandle parent = parentOf(window);
    if (!parent)
        return 0;
    return sendMessage(parent, wm::command, commandParam(windowId(window), code), LParam(handleToParam(window)));
}

int32_t compareIgnoringCase(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = uint8_t(lowerAnsi(a[i]));
        auto cb = uint8_t(lowerAnsi(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// --- ScrollBarModel -------------------------------------------------------------------------

namespace {

int32_t arrowSide(const Rect& bar, bool vertical)
{
    int32_t length = vertical ? bar.height() : bar.width();
    int32_t thickness = vertical ? bar.width() : bar.height();
    return std::min(thickness, length / 2);
}

// The track between the arrows as (start, length) along the bar.
void trackOf(const Rect& bar, bool vertical, int32_t& start, int32_t& length)
{
    int32_t arrow = arrowSide(bar, vertical);
    start = (vertical ? bar.top : bar.left) + arrow;
    length = std::max((vertical ? bar.height() : bar.width()) - 2 * arrow, 0);
}

int32_t thumbLength(const ScrollInfo& info, int32_t track, int32_t thickness)
{
    int64_t span = int64_t(info.maximum) - info.minimum + 1;
    int32_t length = thickness;
    if (info.page > 0 && span > 0)
        length = int32_t(std::min<int64_t>(track, int64_t(track) * info.page / span));
    length = std::max(length, std::min(8, track));
    return std::min(length, track);
}

void raisedBox(DeviceContext& dc, const Rect& r, bool pressed)
{
    dc.fillSolidRect(r, systemColor(SystemColor::ButtonFace));
    if (r.isEmpty())
        return;
    ColorRef light = pressed ? systemColor(SystemColor::ButtonShadow) : systemColor(SystemColor::ButtonHighlight);
    ColorRef dark = pressed ? systemColor(SystemColor::ButtonShadow) : systemColor(SystemColor::DarkShadow3D);
    dc.fillSolidRect({r.left, r.top, r.right, r.top + 1}, light);
    dc.fillSolidRect({r.left, r.top, r.left + 1, r.bottom}, light);
    dc.fillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, dark);
    dc.fillSolidRect({r.right - 1, r.top, r.right, r.bottom}, dark);
}

// A small filled triangle pointing up, down, left or right (0, 1, 2, 3) in the middle of r.
void arrowGlyph(DeviceContext& dc, const Rect& r, int32_t direction, ColorRef color)
{
    int32_t cx = (r.left + r.right) / 2;
    int32_t cy = (r.top + r.bottom) / 2;
    for (int32_t k = 0; k < 4; ++k) {
        int32_t half = k;
        switch (direction) {
        case 0: dc.fillSolidRect({cx - half, cy - 2 + k, cx + half + 1, cy - 1 + k}, color); break;
        case 1: dc.fillSolidRect({cx - half, cy + 1 - k, cx + half + 1, cy + 2 - k}, color); break;
        case 2: dc.fillSolidRect({cx - 2 + k, cy - half, cx - 1 + k, cy + half + 1}, color); break;
        default: dc.fillSolidRect({cx + 1 - k, cy - half, cx + 2 - k, cy + half + 1}, color); break;
        }
    }
}

} // namespace

void ScrollBarModel::normalise()
{
    if (info.maximum < info.minimum)
        info.maximum = info.minimum;
    int64_t span = int64_t(info.maximum) - info.minimum + 1;
    info.page = uint32_t(std::min<int64_t>(info.page, span));
    info.position = std::clamp(info.position, info.minimum, largestPosition());
}

int32_t ScrollBarModel::largestPosition() const
{
    int64_t largest = int64_t(info.maximum) - std::max<int64_t>(int64_t(info.page) - 1, 0);
    return int32_t(std::max<int64_t>(largest, info.minimum));
}

Rect ScrollBarModel::thumbRect(const Rect& bar, bool vertical) const
{
    int32_t start, track;
    trackOf(bar, vertical, start, track);
    int32_t thickness = vertical ? bar.width() : bar.height();
    int32_t length = thumbLength(info, track, thickness);
    int64_t positions = int64_t(largestPosition()) - info.minimum;
    int32_t offset = positions > 0 ? int32_t(int64_t(track - length) * (int64_t(info.position) - info.minimum) / positions) : 0;
    if (track <= 0 || info.maximum <= info.minimum || length >= track)
        return {};
    return vertical ? Rect{bar.left, start + offset, bar.right, start + offset + length}
                    : Rect{start + offset, bar.top, start + offset + length, bar.bottom};
}

ScrollPart ScrollBarModel::hitTest(const Rect& bar, bool vertical, Point point) const
{
    if (!bar.contains(point))
        return ScrollPart::None;
    int32_t arrow = arrowSide(bar, vertical);
    int32_t along = vertical ? point.y : point.x;
    int32_t first = vertical ? bar.top : bar.left;
    int32_t last = vertical ? bar.bottom : bar.right;
    if (along < first + arrow)
        return ScrollPart::LineUp;
    if (along >= last - arrow)
        return ScrollPart::LineDown;
    Rect thumb = thumbRect(bar, vertical);
    if (thumb.isEmpty())
        return ScrollPart::None;
    if (thumb.contains(point))
        return ScrollPart::Thumb;
    return along < (vertical ? thumb.top : thumb.left) ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int32_t ScrollBarModel::positionForDrag(const Rect& bar, bool vertical, int32_t startPosition, int32_t offset) const
{
    int32_t start, track;
    trackOf(bar, vertical, start, track);
    int32_t length = thumbLength(info, track, vertical ? bar.width() : bar.height());
    int64_t positions = int64_t(largestPosition()) - info.minimum;
    if (track - length <= 0)
        return startPosition;
    int64_t moved = int64_t(offset) * positions / (track - length);
    return int32_t(std::clamp<int64_t>(startPosition + moved, info.minimum, largestPosition()));
}

void ScrollBarModel::paint(DeviceContext& dc, const Rect& bar, bool vertical, ScrollPart pressed) const
{
    if (bar.isEmpty())
        return;
    // The track: the scroll-bar colour, lightened halfway to white when it equals the face
    // colour so the thumb stands out (as the classic dithered track does).
    ColorRef track = systemColor(SystemColor::ScrollBar);
    if (track == systemColor(SystemColor::ButtonFace))
        track = rgb(uint8_t((colorRed(track) + 255) / 2), uint8_t((colorGreen(track) + 255) / 2),
                    uint8_t((colorBlue(track) + 255) / 2));
    dc.fillSolidRect(bar, track);
    int32_t arrow = arrowSide(bar, vertical);
    Rect up = vertical ? Rect{bar.left, bar.top, bar.right, bar.top + arrow} : Rect{bar.left, bar.top, bar.left + arrow, bar.bottom};
    Rect down = vertical ? Rect{bar.left, bar.bottom - arrow, bar.right, bar.bottom}
                         : Rect{bar.right - arrow, bar.top, bar.right, bar.bottom};
    bool active = info.maximum > info.minimum && largestPosition() > info.minimum;
    ColorRef glyph = systemColor(active ? SystemColor::ButtonText : SystemColor::GrayText);
    raisedBox(dc, up, pressed == ScrollPart::LineUp);
    raisedBox(dc, down, pressed == ScrollPart::LineDown);
    arrowGlyph(dc, up, vertical ? 0 : 2, glyph);
    arrowGlyph(dc, down, vertical ? 1 : 3, glyph);
    if (active)
        raisedBox(dc, thumbRect(bar, vertical), false);
}

int32_t scrollCodeOfPart(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp: return sb::lineUp;
    case ScrollPart::LineDown: return sb::lineDown;
    case ScrollPart::PageUp: return sb::pageUp;
    case ScrollPart::PageDown: return sb::pageDown;
    default: return -1;
    }
}

std::optional<int32_t> scrollTarget(int32_t code, const ScrollSteps& steps)
{
    switch (code) {
    case sb::lineUp: return steps.current - steps.line;
    case sb::lineDown: return steps.current + steps.line;
    case sb::pageUp: return steps.current - steps.page;
    case sb::pageDown: return steps.current + steps.page;
    case sb::top: return 0;
    case sb::bottom: return steps.last;
    case sb::thumbTrack:
    case sb::thumbPosition: return steps.track;
    default: return std::nullopt;
    }
}

// --- FrameScrollBars ------------------------------------------------------------------------

Rect FrameScrollBars::verticalRect(WindowHandle window)
{
    Rect client;
    if (!(windowStyle(window) & ws::verticalScroll) || !clientRect(window, client))
        return {};
    return {client.right, 0, client.right + systemMetric(sm::cxVerticalScroll), client.bottom};
}

Rect FrameScrollBars::horizontalRect(WindowHandle window)
{
    Rect client;
    if (!(windowStyle(window) & ws::horizontalScroll) || !clientRect(window, client))
        return {};
    return {0, client.bottom, client.right, client.bottom + systemMetric(sm::cyHorizontalScroll)};
}

void FrameScrollBars::paint(WindowHandle window) const
{
    Rect v = verticalRect(window);
    Rect h = horizontalRect(window);
    if (v.isEmpty() && h.isEmpty())
        return;
    FrameInsets insets = frameInsets(windowStyle(window), windowExStyle(window));
    WindowContext context(window, WindowContext::Area::Window);
    if (!context.isValid())
        return;
    auto& dc = context.dc();
    vertical.paint(dc, v.offset(insets.left, insets.top), true);
    horizontal.paint(dc, h.offset(insets.left, insets.top), false);
    if (!v.isEmpty() && !h.isEmpty())
        dc.fillSolidRect(Rect{v.left, h.top, v.right, h.bottom}.offset(insets.left, insets.top),
                         systemColor(SystemColor::ButtonFace));
}

bool FrameScrollBars::mouseDown(WindowHandle window, Point point)
{
    for (int32_t which = 1; which <= 2; ++which) {
        bool isVertical = which == 1;
        Rect bar = isVertical ? verticalRect(window) : horizontalRect(window);
        const ScrollBarModel& model = isVertical ? vertical : horizontal;
        ScrollPart part = model.hitTest(bar, isVertical, point);
        if (!bar.contains(point))
            continue;
        MessageId message = isVertical ? wm::verticalScroll : wm::horizontalScroll;
        if (part == ScrollPart::Thumb) {
            m_dragging = which;
            m_dragStart = point;
            m_dragStartPosition = model.info.position;
            m_trackPosition = model.info.position;
            setCapture(window);
        } else if (int32_t code = scrollCodeOfPart(part); code >= 0) {
            sendMessage(window, message, WParam(code), 0);
            sendMessage(window, message, WParam(sb::endScroll), 0);
        }
        return true;
    }
    return false;
}

int32_t FrameScrollBars::dragPosition(WindowHandle window, Point point) const
{
    bool isVertical = m_dragging == 1;
    Rect bar = isVertical ? verticalRect(window) : horizontalRect(window);
    const ScrollBarModel& model = isVertical ? vertical : horizontal;
    int32_t offset = isVertical ? point.y - m_dragStart.y : point.x - m_dragStart.x;
    return model.positionForDrag(bar, isVertical, m_dragStartPosition, offset);
}

bool FrameScrollBars::mouseMove(WindowHandle window, Point point)
{
    if (!m_dragging)
        return false;
    int32_t position = dragPosition(window, point);
    m_trackPosition = position;
    sendMessage(window, m_dragging == 1 ? wm::verticalScroll : wm::horizontalScroll,
                WParam(sb::thumbTrack) | (WParam(uint16_t(position)) << 16), 0);
    return true;
}

bool FrameScrollBars::mouseUp(WindowHandle window, Point point)
{
    if (!m_dragging)
        return false;
    m_trackPosition = dragPosition(window, point);
    endDrag(window);
    return true;
}

void FrameScrollBars::captureChanged(WindowHandle window)
{
    if (m_dragging && captureWindow() != window)
        endDrag(window);
}

void FrameScrollBars::endDrag(WindowHandle window)
{
    MessageId message = m_dragging == 1 ? wm::verticalScroll : wm::horizontalScroll;
    // Dragging no more before the capture goes, so that its loss ends nothing twice.
    m_dragging = 0;
    if (captureWindow() == window)
        releaseCapture();
    sendMessage(window, message, WParam(sb::thumbPosition) | (WParam(uint16_t(m_trackPosition)) << 16), 0);
    sendMessage(window, message, WParam(sb::endScroll), 0);
}

bool FrameScrollBars::routeMouse(WindowHandle window, MessageId message, Point point)
{
    if (tracking()) {
        if (message == wm::mouseMove)
            mouseMove(window, point);
        else if (message == wm::leftButtonUp)
            mouseUp(window, point);
        return true;
    }
    Rect client;
    clientRect(window, client);
    if (message == wm::leftButtonDown && !client.contains(point)) {
        mouseDown(window, point);
        return true;
    }
    return false;
}

} // namespace plat
