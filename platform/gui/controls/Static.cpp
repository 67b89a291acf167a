#include "platform/gui/controls/Static.h"

#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"

namespace plat {

namespace {
ControlTable<Static> s_statics;
} // namespace

LResult Static::procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    if (message == wm::create)
        s_statics.add(window, std::make_shared<Static>(window));
    auto control = s_statics.find(window);
    if (!control)
        return defaultWindowProcedure(window, message, wParam, lParam);
    LResult result = control->handle(message, wParam, lParam);
    if (message == wm::nonClientDestroy)
        s_statics.remove(window);
    return result;
}

LResult Static::handle(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::paint: {
        PaintContext context(m_window);
        if (!context.isValid())
            return 0;
        DeviceContext& dc = context.dc();
        Rect client;
        clientRect(m_window, client);
        dc.fillSolidRect(client, systemColor(SystemColor::ButtonFace));
        dc.selectFont(m_font);
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setTextColor(systemColor(isWindowEnabled(m_window) ? SystemColor::WindowText : SystemColor::GrayText));
        uint32_t style = windowStyle(m_window);
        uint32_t format = textFormat::wordBreak | textFormat::expandTabs;
        uint32_t align = style & 0x3;
        if (align == ss::center)
            format |= textFormat::center;
        else if (align == ss::right)
            format |= textFormat::right;
        if (style & ss::noPrefix)
            format |= textFormat::noPrefix;
        dc.drawText(windowText(m_window), client, format);
        return 0;
    }
    case wm::eraseBackground:
        return 1;
    case wm::setText: {
        LResult result = defaultWindowProcedure(m_window, message, wParam, lParam);
        invalidateRect(m_window, nullptr, false);
        return result;
    }
    case wm::setFont: {
        const Font* font = reinterpret_cast<const Font*>(wParam);
        m_font = font && !font->isNull() ? *font : Font::defaultFont();
        if (lParam)
            invalidateRect(m_window, nullptr, false);
        return 0;
    }
    case wm::getFont:
        return LResult(&m_font);
    case wm::enable:
        invalidateRect(m_window, nullptr, false);
        return 0;
    default:
        return defaultWindowProcedure(m_window, message, wParam, lParam);
    }
}

} // namespace plat
