// The popup window of a tracked menu and its modal loop.
#include "platform/draw/Font.h"
#include "platform/gui/controls/MenuTable.h"
#include "platform/gui/Display.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"

#include <algorithm>
#include <cctype>

namespace plat::detail {

namespace {

constexpr int32_t itemHeight = 18;
constexpr int32_t separatorHeight = 8;
constexpr int32_t markWidth = 18; // room for the check mark on the left, the arrow on the right

// What one level of a tracked menu ended with.
enum class LevelEnd { Chosen, Cancelled, Closed };

class MenuLevel {
public:
    MenuLevel(const MenuSnapshot& menu, uint32_t flags, WindowHandle owner, bool isSubMenu)
        : m_menu(menu), m_flags(flags), m_owner(owner), m_isSubMenu(isSubMenu)
    {
    }

    LevelEnd run(Point screen, int32_t& chosen);

private:
    Rect itemRect(int32_t index) const;
    int32_t itemAt(Point client) const;
    void highlight(int32_t index);
    void step(int32_t direction);
    // Opens the highlighted item: a command ends the menu, a sub-menu runs its own level.
    bool open(int32_t index, int32_t& chosen, LevelEnd& end);
    void paint();
    LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    const MenuSnapshot& m_menu;
    uint32_t m_flags;
    WindowHandle m_owner;
    bool m_isSubMenu;
    WindowHandle m_window;
    int32_t m_width = 0;
    int32_t m_highlight = -1;
};

Rect MenuLevel::itemRect(int32_t index) const
{
    int32_t y = 0;
    for (int32_t i = 0; i < index; ++i)
        y += (m_menu.items[size_t(i)].flags & mf::separator) ? separatorHeight : itemHeight;
    int32_t h = (m_menu.items[size_t(index)].flags & mf::separator) ? separatorHeight : itemHeight;
    return {0, y, m_width, y + h};
}

int32_t MenuLevel::itemAt(Point client) const
{
    for (int32_t i = 0; i < int32_t(m_menu.items.size()); ++i)
        if (itemRect(i).contains(client))
            return (m_menu.items[size_t(i)].flags & mf::separator) ? -1 : i;
    return -1;
}

void MenuLevel::highlight(int32_t index)
{
    if (index == m_highlight)
        return;
    m_highlight = index;
    invalidateRect(m_window, nullptr, Erase::No);
}

void MenuLevel::step(int32_t direction)
{
    int32_t count = int32_t(m_menu.items.size());
    int32_t index = m_highlight;
    for (int32_t n = 0; n < count; ++n) {
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (!(m_menu.items[size_t(index)].flags & mf::separator)) {
            highlight(index);
            return;
        }
    }
}

bool MenuLevel::open(int32_t index, int32_t& chosen, LevelEnd& end)
{
    if (index < 0 || !isChoosable(m_menu.items[size_t(index)]))
        return false;
    if (const auto& sub = m_menu.subMenus[size_t(index)]) {
        Point corner{m_width, itemRect(index).top};
        clientToScreen(m_window, corner);
        MenuLevel level(*sub, m_flags, m_owner, true);
        LevelEnd subEnd = level.run(corner, chosen);
        if (subEnd == LevelEnd::Closed) {
            setCapture(m_window);
            return false;
        }
        end = subEnd;
        return true;
    }
    chosen = m_menu.items[size_t(index)].id;
    end = LevelEnd::Chosen;
    return true;
}

LevelEnd MenuLevel::run(Point screen, int32_t& chosen)
{
    if (quitRequested())
        return LevelEnd::Cancelled;
    DeviceContext measure = DeviceContext::createMemory();
    measure.selectFont(Font::defaultFont());
    int32_t height = 0;
    m_width = 80;
    for (const MenuItem& item : m_menu.items) {
        height += (item.flags & mf::separator) ? separatorHeight : itemHeight;
        m_width = std::max(m_width, measure.textExtent(menuTextWithoutMarks(item.text)).cx + 2 * markWidth);
    }
    Rect frame = windowRectForClient({0, 0, m_width, height}, ws::popup | ws::border, 0);
    Size screenSize = displayScreenSize();
    int32_t left = std::clamp(screen.x, 0, std::max(0, screenSize.cx - frame.width()));
    int32_t top = std::clamp(screen.y, 0, std::max(0, screenSize.cy - frame.height()));

    CreateParams params;
    params.style = ws::popup | ws::border;
    params.exStyle = wsx::topmost | wsx::toolWindow;
    params.rect = {left, top, left + frame.width(), top + frame.height()};
    params.parent = m_owner ? topLevelOf(m_owner) : WindowHandle();
    params.procedure = [this](WindowHandle w, MessageId m, WParam wp, LParam lp) { return procedure(w, m, wp, lp); };
    m_window = createWindow(params);
    if (!m_window)
        return LevelEnd::Cancelled;
    showWindow(m_window, sw::showNoActivate);
    setCapture(m_window);

    LevelEnd end = LevelEnd::Cancelled;
    bool done = false;
    Message message;
    while (!done) {
        if (!getMessage(message)) {
            postQuitMessage(int32_t(message.wParam));
            break;
        }
        switch (message.message) {
        case wm::mouseMove:
        case wm::leftButtonDown:
        case wm::leftButtonUp:
        case wm::rightButtonDown:
        case wm::rightButtonUp: {
            Point client = pointFromLParam(message.lParam);
            if (message.window != m_window) {
                Point at = client;
                mapWindowPoints(message.window, m_window, at);
                client = at;
            }
            int32_t index = itemAt(client);
            Rect inside{0, 0, m_width, height};
            bool down = message.message == wm::leftButtonDown || message.message == wm::rightButtonDown;
            bool up = message.message == wm::leftButtonUp ||
                      (message.message == wm::rightButtonUp && (m_flags & tpm::rightButton));
            if (message.message == wm::mouseMove)
                highlight(index);
            else if (down && !inside.contains(client))
                done = true; // a press elsewhere cancels; the press itself is swallowed
            else if (up && index >= 0)
                done = open(index, chosen, end);
            break;
        }
        case wm::keyDown:
            if (message.wParam == vk::escape) {
                end = LevelEnd::Closed;
                done = true;
            } else if (message.wParam == vk::down || message.wParam == vk::up) {
                step(message.wParam == vk::down ? 1 : -1);
            } else if (message.wParam == vk::left) {
                end = LevelEnd::Closed;
                done = m_isSubMenu; // closes a sub-menu back to its parent
            } else if (message.wParam == vk::returnKey || message.wParam == vk::right) {
                done = open(m_highlight, chosen, end);
            }
            break;
        case wm::character:
            for (int32_t i = 0; i < int32_t(m_menu.items.size()) && !done; ++i) {
                const std::string& text = m_menu.items[size_t(i)].text;
                size_t mark = text.find('&');
                while (mark != std::string::npos && mark + 1 < text.size() && text[mark + 1] == '&')
                    mark = text.find('&', mark + 2);
                if (mark != std::string::npos && mark + 1 < text.size() &&
                    std::tolower(uint8_t(text[mark + 1])) == std::tolower(int(message.wParam & 0xFF))) {
                    highlight(i);
                    done = open(i, chosen, end);
                }
            }
            break;
        case wm::keyUp:
        case wm::systemKeyDown:
        case wm::systemKeyUp:
        case wm::systemCharacter:
            break; // the menu has the keyboard
        default:
            translateMessage(message);
            dispatchMessage(message);
        }
        if (message.message == wm::keyDown && !done)
            translateMessage(message); // characters for the mnemonics
    }
    if (captureWindow() == m_window)
        releaseCapture();
    destroyWindow(m_window);
    return end;
}

void MenuLevel::paint()
{
    PaintContext paint(m_window);
    if (!paint.isValid())
        return;
    DeviceContext& dc = paint.dc();
    dc.selectFont(Font::defaultFont());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    for (int32_t i = 0; i < int32_t(m_menu.items.size()); ++i) {
        const MenuItem& item = m_menu.items[size_t(i)];
        Rect r = itemRect(i);
        bool lit = i == m_highlight;
        dc.fillSolidRect(r, systemColor(lit ? SystemColor::Highlight : SystemColor::Menu));
        if (item.flags & mf::separator) {
            dc.fillSolidRect({r.left + 2, r.top + 3, r.right - 2, r.top + 4}, systemColor(SystemColor::ButtonShadow));
            dc.fillSolidRect({r.left + 2, r.top + 4, r.right - 2, r.top + 5}, systemColor(SystemColor::ButtonHighlight));
            continue;
        }
        ColorRef ink = !isChoosable(item) ? systemColor(SystemColor::GrayText)
                                          : systemColor(lit ? SystemColor::HighlightText : SystemColor::MenuText);
        dc.setTextColor(ink);
        Rect text{r.left + markWidth, r.top, r.right - markWidth, r.bottom};
        dc.drawText(item.text, text, textFormat::singleLine | textFormat::verticalCenter);
        int32_t cy = (r.top + r.bottom) / 2;
        if (item.flags & mf::checked)
            for (int32_t k = 0; k < 3; ++k) { // a small tick
                dc.fillSolidRect({5 + k, cy - 1 + k, 6 + k, cy + 1 + k}, ink);
                dc.fillSolidRect({8 + k, cy + 1 - k, 9 + k, cy + 3 - k}, ink);
            }
        if (item.flags & mf::popup)
            for (int32_t k = 0; k < 4; ++k) // a right-pointing arrow
                dc.fillSolidRect({r.right - 10 + k, cy - 3 + k, r.right - 9 + k, cy + 4 - k}, ink);
    }
}

LResult MenuLevel::procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::paint:
        paint();
        return 0;
    case wm::eraseBackground:
        return 1;
    default:
        return defaultWindowProcedure(window, message, wParam, lParam);
    }
}

} // namespace

int32_t trackMenuWindow(const MenuSnapshot& menu, uint32_t flags, Point screen, WindowHandle owner)
{
    // A click on the menu activates its window; the active window and the focus go back after.
    WindowHandle active = activeWindow();
    WindowHandle focus = focusWindow();
    int32_t chosen = 0;
    MenuLevel level(menu, flags, owner, false);
    bool ok = level.run(screen, chosen) == LevelEnd::Chosen;
    if (active && isWindow(active) && activeWindow() != active)
        setActiveWindow(active);
    if (focus && isWindow(focus) && focusWindow() != focus)
        setFocus(focus);
    return ok ? chosen : 0;
}

} // namespace plat::detail
