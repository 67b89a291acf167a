#include "platform/gui/controls/HoverHelpWindow.h"

#include "platform/draw/Font.h"
#include "platform/gui/Display.h"
#include "platform/gui/Messages.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"

#include <algorithm>

namespace plat {

namespace {

constexpr std::string_view className = "HoverHelp";
// Between the frame and the text.
constexpr int32_t marginX = 3;
constexpr int32_t marginY = 1;
constexpr uint32_t textFlags = textFormat::noPrefix | textFormat::wordBreak | textFormat::expandTabs;

const Font& helpFont()
{
    static const Font font = Font::createPoint(80, "MS Sans Serif");
    return font;
}

void paintHelp(WindowHandle window)
{
    PaintContext paint(window);
    DeviceContext& dc = paint.dc();
    Rect client;
    clientRect(window, client);
    dc.fillSolidRect(client, systemColor(SystemColor::InfoBackground));
    dc.frameRect(client, Brush::solid(systemColor(SystemColor::WindowFrame)));
    dc.selectFont(helpFont());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(systemColor(SystemColor::InfoText));
    Rect text{1 + marginX, 1 + marginY, client.right - 1 - marginX, client.bottom - 1 - marginY};
    dc.drawText(windowText(window), text, textFlags);
}

void registerHelpClass()
{
    if (isWindowClassRegistered(className))
        return;
    WindowClass windowClass;
    windowClass.name = std::string(className);
    windowClass.procedure = [](WindowHandle window, MessageId message, WParam wParam, LParam lParam) -> LResult {
        if (message == wm::paint) {
            paintHelp(window);
            return 0;
        }
        // The box is painted whole by wm::paint; the pointer's input passes through it.
        if (message == wm::eraseBackground)
            return 1;
        return defaultWindowProcedure(window, message, wParam, lParam);
    };
    registerWindowClass(windowClass);
}

// The size of the box that shows the text.
Size boxFor(std::string_view text)
{
    DeviceContext measure = DeviceContext::createMemory();
    measure.selectFont(helpFont());
    Rect area{0, 0, HoverHelpWindow::maxTextWidth, 0};
    measure.drawText(text, area, textFlags | textFormat::calculateRect);
    return {area.width() + 2 * (1 + marginX), area.height() + 2 * (1 + marginY)};
}

} // namespace

HoverHelpWindow::~HoverHelpWindow() { destroy(); }

Rect HoverHelpWindow::placeFor(Size box, Point pointer, Size screen)
{
    int32_t left = std::max(0, std::min(pointer.x, screen.cx - box.cx));
    int32_t top = pointer.y + belowPointer;
    // No room below the pointer: above it.
    if (top + box.cy > screen.cy)
        top = std::max(0, pointer.y - box.cy);
    return {left, top, left + box.cx, top + box.cy};
}

bool HoverHelpWindow::show(std::string_view text, Point pointer, WindowHandle owner)
{
    WindowHandle top = topLevelOf(owner);
    if (isWindow(m_window) && ownerOf(m_window) != top)
        destroy();
    const Rect place = placeFor(boxFor(text), pointer, displayScreenSize());
    if (!isWindow(m_window)) {
        registerHelpClass();
        CreateParams params;
        params.className = std::string(className);
        params.text = std::string(text);
        params.style = ws::popup;
        params.exStyle = wsx::topmost | wsx::toolWindow | wsx::noActivate | wsx::transparent;
        params.rect = place;
        params.parent = top;
        m_window = createWindow(params);
        if (!m_window)
            return false;
    } else {
        Rect now;
        windowRect(m_window, now);
        const bool sameText = windowText(m_window) == text;
        if (sameText && now == place && isShown())
            return true;
        if (!sameText)
            setWindowText(m_window, text);
        invalidateRect(m_window, nullptr, Erase::No);
    }
    setWindowPosition(m_window, insertAtTop, place, swp::showWindow | swp::noActivate);
    updateWindow(m_window);
    return true;
}

void HoverHelpWindow::hide()
{
    if (isShown())
        setWindowPosition(m_window, {}, {}, swp::hideWindow | swp::noMove | swp::noSize | swp::noZOrder | swp::noActivate);
}

void HoverHelpWindow::destroy()
{
    if (isWindow(m_window))
        destroyWindow(m_window);
    m_window = WindowHandle();
}

bool HoverHelpWindow::isShown() const { return isWindow(m_window) && (windowStyle(m_window) & ws::visible); }

WindowHandle HoverHelpWindow::handle() const { return isWindow(m_window) ? m_window : WindowHandle(); }

} // namespace plat
