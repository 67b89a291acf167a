#include "platform/gui/controls/ScrollBar.h"

#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"

namespace plat {

namespace {
ControlTable<ScrollBar> s_bars;
} // namespace

LResult ScrollBar::procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    if (message == wm::create)
        s_bars.add(window, std::make_shared<ScrollBar>(window));
    auto control = s_bars.find(window);
    if (!control)
        return defaultWindowProcedure(window, message, wParam, lParam);
    LResult result = control->handle(message, wParam, lParam);
    if (message == wm::nonClientDestroy)
        s_bars.remove(window);
    return result;
}

bool ScrollBar::vertical() const { return (windowStyle(m_window) & sbs::vertical) != 0; }

Rect ScrollBar::bar() const
{
    Rect client;
    clientRect(m_window, client);
    return client;
}

void ScrollBar::send(int32_t code, int32_t position)
{
    WindowHandle parent = parentOf(m_window);
    if (parent)
        sendMessage(parent, vertical() ? wm::verticalScroll : wm::horizontalScroll,
                    WParam(uint16_t(code)) | (WParam(uint16_t(position)) << 16), LParam(handleToParam(m_window)));
}

LResult ScrollBar::handle(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::paint: {
        PaintContext context(m_window);
        if (context.isValid())
            m_model.paint(context.dc(), bar(), vertical(), m_pressed);
        return 0;
    }
    case wm::eraseBackground:
        return 1;
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick: {
        Point point = pointFromLParam(lParam);
        m_pressed = m_model.hitTest(bar(), vertical(), point);
        if (m_pressed == ScrollPart::None)
            return 0;
        setCapture(m_window);
        m_dragStart = point;
        m_dragStartPosition = m_model.info.position;
        m_model.info.trackPosition = m_model.info.position;
        if (int32_t code = scrollCodeOfPart(m_pressed); code >= 0)
            send(code);
        invalidateRect(m_window, nullptr, false);
        return 0;
    }
    case wm::mouseMove:
        if (m_pressed == ScrollPart::Thumb) {
            Point point = pointFromLParam(lParam);
            int32_t offset = vertical() ? point.y - m_dragStart.y : point.x - m_dragStart.x;
            m_model.info.trackPosition = m_model.positionForDrag(bar(), vertical(), m_dragStartPosition, offset);
            send(sb::thumbTrack, m_model.info.trackPosition);
        }
        return 0;
    case wm::leftButtonUp:
        if (m_pressed != ScrollPart::None) {
            if (m_pressed == ScrollPart::Thumb)
                send(sb::thumbPosition, m_model.info.trackPosition);
            m_pressed = ScrollPart::None;
            if (captureWindow() == m_window)
                releaseCapture();
            send(sb::endScroll);
            invalidateRect(m_window, nullptr, false);
        }
        return 0;
    case sbm::setPosition: {
        int32_t old = m_model.info.position;
        m_model.info.position = int32_t(wParam);
        m_model.normalise();
        if (lParam)
            invalidateRect(m_window, nullptr, false);
        return old;
    }
    case sbm::getPosition:
        return m_model.info.position;
    case sbm::setRange:
        m_model.info.minimum = int32_t(wParam);
        m_model.info.maximum = int32_t(lParam);
        m_model.normalise();
        invalidateRect(m_window, nullptr, false);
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
            invalidateRect(m_window, nullptr, false);
        return m_model.info.position;
    }
    case sbm::getScrollInfo:
        if (auto* info = reinterpret_cast<ScrollInfo*>(lParam))
            *info = m_model.info;
        return 1;
    default:
        return defaultWindowProcedure(m_window, message, wParam, lParam);
    }
}

} // namespace plat
