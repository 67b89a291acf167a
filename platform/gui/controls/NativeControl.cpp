#include "platform/gui/controls/NativeControl.h"

#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"

#include <mutex>
#include <unordered_map>

namespace plat {

namespace {

struct ControlTable {
    std::mutex mutex;
    std::unordered_map<WindowHandle, std::shared_ptr<NativeControl>> controls;
};

ControlTable& table()
{
    static ControlTable* s_table = new ControlTable; // outlives the windows destroyed at exit
    return *s_table;
}

} // namespace

NativeControl::NativeControl(WindowHandle window, ControlFont font)
    : m_window(window), m_font(Font::defaultFont()), m_fontUse(font)
{
}

std::shared_ptr<NativeControl> NativeControl::lookup(WindowHandle window)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.controls.find(window);
    return it == t.controls.end() ? nullptr : it->second;
}

LResult NativeControl::dispatch(WindowHandle window, MessageId message, WParam wParam, LParam lParam, Maker make)
{
    if (message == wm::create) {
        auto control = make(window);
        auto& t = table();
        std::lock_guard lock(t.mutex);
        t.controls[window] = std::move(control);
    }
    auto control = lookup(window);
    if (!control)
        return defaultWindowProcedure(window, message, wParam, lParam);
    LResult result = control->handle(message, wParam, lParam);
    if (message == wm::nonClientDestroy) {
        auto& t = table();
        std::lock_guard lock(t.mutex);
        t.controls.erase(window);
    }
    return result;
}

LResult NativeControl::handle(MessageId message, WParam wParam, LParam lParam)
{
    if (auto answer = handleMessage(message, wParam, lParam))
        return *answer;
    switch (message) {
    case wm::paint: {
        PaintContext context(m_window);
        if (context.isValid())
            paint(context.dc(), client());
        return 0;
    }
    case wm::eraseBackground:
        return 1;
    case wm::setText: {
        LResult result = defaultProcedure(message, wParam, lParam);
        invalidate();
        return result;
    }
    case wm::enable:
        invalidate();
        return 0;
    case wm::setFont:
        if (m_fontUse == ControlFont::None)
            break;
        if (auto* font = reinterpret_cast<const Font*>(wParam); font && !font->isNull())
            m_font = *font;
        else
            m_font = Font::defaultFont();
        fontChanged();
        if (lParam)
            invalidate();
        return 0;
    case wm::getFont:
        if (m_fontUse == ControlFont::None)
            break;
        return LResult(&m_font);
    default:
        break;
    }
    return defaultProcedure(message, wParam, lParam);
}

LResult NativeControl::defaultProcedure(MessageId message, WParam wParam, LParam lParam)
{
    return defaultWindowProcedure(m_window, message, wParam, lParam);
}

void NativeControl::invalidate() { invalidateRect(m_window, nullptr, Erase::No); }

Rect NativeControl::client() const
{
    Rect area;
    clientRect(m_window, area);
    return area;
}

ColorRef NativeControl::textColor(SystemColor enabled) const
{
    return systemColor(isWindowEnabled(m_window) ? enabled : SystemColor::GrayText);
}

} // namespace plat
