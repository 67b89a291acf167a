#include "platform/gui/controls/ScrollBar.h"

#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"

#include <utility>

namespace plat {

bool ScrollBar::vertical() const { return (windowStyle(m_window) & sbs::vertical) != 0; }

void ScrollBar::send(int32_t code, int32_t position)
{
    WindowHandle parent = parentOf(m_window);
    if (parent)
        sendMessage(parent, vertical() ? wm::verticalScroll : wm::horizontalScroll,
                    WParam(uint16_t(code)) | (WParam(uint16_t(position)) << 16), LParam(handleToParam(m_window)));
}

void ScrollBar::paint(DeviceContext& dc, const Rect& client) { m_model.paint(dc, client, vertical(), m_pressed); }

std::optional<LResult> ScrollBar::handleMessage(MessageId message, WParam wParam, LParam lParam)
{
    if (auto answer = mouseMessage(message, lParam))
        return answer;
    return scrollBarMessage(message, wParam, lParam);
}

// A press on an arrow or the track sends its request at once; a thumb drag sends
// sb::thumbTrack while it moves and sb::thumbPosition at its end; every press ends with
// sb::endScroll.
std::optional<LResult> ScrollBar::mouseMessage(MessageId message, LParam lParam)
{
    switch (message) {
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick: {
        Point point = pointFromLParam(lParam);
        m_pressed = m_model.hitTest(client(), vertical(), point);
        if (m_pressed == ScrollPart::None)
            return 0;
        setCapture(m_window);
        m_dragStart = point;
        m_dragStartPosition = m_model.info.position;
        m_model.info.trackPosition = m_model.info.position;
        if (int32_t code = scrollCodeOfPart(m_pressed); code >= 0)
            send(code);
        invalidate();
        return 0;
    }
    case wm::mouseMove:
        if (m_pressed == ScrollPart::Thumb) {
            Point point = pointFromLParam(lParam);
            int32_t offset = vertical() ? point.y - m_dragStart.y : point.x - m_dragStart.x;
            m_model.info.trackPosition = m_model.positionForDrag(client(), vertical(), m_dragStartPosition, offset);
            send(sb::thumbTrack, m_model.info.trackPosition);
        }
        return 0;
    case wm::leftButtonUp:
        endPress();
        return 0;
    case wm::captureChanged:
        // Another window took the mouse (a box opened meanwhile): the press ends as at its
        // release, and later moves with no button held drag nothing.
        if (captureWindow() != m_window)
            endPress();
        return 0;
    default:
        return std::nullopt;
    }
}

void ScrollBar::endPress()
{
    ScrollPart pressed = std::exchange(m_pressed, ScrollPart::None);
    if (pressed == ScrollPart::None)
        return;
    if (pressed == ScrollPart::Thumb)
        send(sb::thumbPosition, m_model.info.trackPosition);
    if (captureWindow() == m_window)
        releaseCapture();
    send(sb::endScroll);
    invalidate();
}

std::optional<LResult> ScrollBar::scrollBarMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case sbm::setPosition: {
        int32_t old = m_model.info.position;
        m_model.info.position = int32_t(wParam);
        m_model.normalise();
        if (lParam)
            invalidate();
        return old;
    }
    case sbm::getPosition:
        return m_model.info.position;
    case sbm::setRange:
        m_model.info.minimum = int32_t(wParam);
        m_model.info.maximum = int32_t(lParam);
        m_model.normalise();
        invalidate();
        return 0;
    case sbm::setScrollInfo: {
        auto* info = reinterpret_cast<const ScrollInfo*>(lParam);
        if (!info)
            return m_model.info.position;
        m_model.info.minimum = info->minimum;
        m_model.info.maximum = info->maximum;
        m_model.info.page = info->page;
        m_model.info.position = info->position;
        m_model.normalise();
        if (wParam)
            invalidate();
        return m_model.info.position;
    }
    case sbm::getScrollInfo:
        if (auto* info = reinterpret_cast<ScrollInfo*>(lParam))
            *info = m_model.info;
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace plat
