#include "platform/gui/controls/DialogWindow.h"

#include "platform/draw/Font.h"
#include "platform/draw/TextBreaking.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/Display.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"

#include <algorithm>

namespace plat {

namespace {

thread_local DialogWindow* t_active = nullptr;

constexpr uint32_t dialogStyle = ws::popup | ws::caption | ws::systemMenu | ws::clipChildren;

} // namespace

DialogWindow::DialogWindow(std::string title, Size clientSize, WindowHandle owner)
    : m_title(std::move(title)), m_clientSize(clientSize), m_owner(owner)
{
}

DialogWindow::~DialogWindow()
{
    if (m_window)
        destroyWindow(m_window);
}

void DialogWindow::addText(const Rect& rect, std::string text)
{
    m_items.push_back({Item::Type::Text, rect, std::move(text), 0, false, false, {}});
}

void DialogWindow::addSign(const Rect& rect, std::string letter, uint32_t color)
{
    m_items.push_back({Item::Type::Sign, rect, std::move(letter), 0, false, false, {}, color});
}

void DialogWindow::addButton(const Rect& rect, std::string text, int32_t id, bool isDefault)
{
    m_items.push_back({Item::Type::Button, rect, std::move(text), id, isDefault, false, {}});
}

void DialogWindow::addEdit(const Rect& rect, std::string text, int32_t id)
{
    m_items.push_back({Item::Type::Edit, rect, std::move(text), id, false, false, {}});
}

void DialogWindow::addCheckBox(const Rect& rect, std::string text, int32_t id, bool checked)
{
    m_items.push_back({Item::Type::CheckBox, rect, std::move(text), id, false, checked, {}});
}

std::string DialogWindow::fieldText(int32_t id) const
{
    auto it = m_fields.find(id);
    return it == m_fields.end() ? std::string() : it->second;
}

bool DialogWindow::isChecked(int32_t id) const
{
    auto it = m_checks.find(id);
    return it != m_checks.end() && it->second;
}

DialogWindow* DialogWindow::active() { return t_active; }

void DialogWindow::createChildren()
{
    for (Item& item : m_items) {
        CreateParams params;
        params.parent = m_window;
        params.rect = item.rect;
        params.id = item.id;
        params.text = item.text;
        params.style = ws::child | ws::visible | ws::tabStop;
        switch (item.type) {
        case Item::Type::Text:
        case Item::Type::Sign:
            continue;
        case Item::Type::Button:
            params.className = "BUTTON";
            params.style |= item.isDefault ? bs::defaultPushButton : bs::pushButton;
            break;
        case Item::Type::Edit:
            params.className = "EDIT";
            params.style |= ws::border | es::autoHorizontalScroll;
            break;
        case Item::Type::CheckBox:
            params.className = "BUTTON";
            params.style |= bs::autoCheckBox;
            break;
        }
        item.window = createWindow(params);
        if (item.type == Item::Type::CheckBox && item.checked)
            sendMessage(item.window, bm::setCheck, 1, 0);
    }
}

int32_t DialogWindow::run()
{
    m_shown = false;
    // A program on its way out answers every dialog with its cancel answer.
    if (quitRequested())
        return m_cancelId;
    registerControlClasses();
    WindowHandle ownerTop = m_owner ? topLevelOf(m_owner) : WindowHandle();
    Rect frame = windowRectForClient({0, 0, m_clientSize.cx, m_clientSize.cy}, dialogStyle, wsx::dialogModalFrame);
    Rect around{0, 0, displayScreenSize().cx, displayScreenSize().cy};
    if (ownerTop)
        windowRect(ownerTop, around);
    int32_t left = around.left + (around.width() - frame.width()) / 2;
    int32_t top = around.top + (around.height() - frame.height()) / 2;
    // Within the screen, whatever its owner's place: the top-left corner first when the
    // dialog is larger than the screen.
    const Size screen = displayScreenSize();
    left = std::max(0, std::min(left, screen.cx - frame.width()));
    top = std::max(0, std::min(top, screen.cy - frame.height()));

    CreateParams params;
    params.text = m_title;
    params.style = dialogStyle;
    // Above its owner (the window table keeps owned windows there); a dialog of no window
    // stays above all of the program's other windows.
    params.exStyle = wsx::dialogModalFrame | (ownerTop ? 0 : wsx::topmost);
    params.rect = {left, top, left + frame.width(), top + frame.height()};
    params.parent = ownerTop;
    params.procedure = [this](WindowHandle w, MessageId m, WParam wp, LParam lp) { return procedure(w, m, wp, lp); };
    m_window = createWindow(params);
    if (!m_window)
        return m_cancelId;
    createChildren();

    WindowHandle focusBefore = focusWindow();
    // A capture held for the owner would keep the mouse from the dialog.
    if (WindowHandle captured = captureWindow(); captured && captured != m_window)
        releaseCapture();
    bool ownerDisabled = ownerTop && isWindowEnabled(ownerTop);
    if (ownerDisabled)
        enableWindow(ownerTop, false);
    showWindow(m_window, sw::show);
    m_shown = true;
    setActiveWindow(m_window);
    WindowHandle first;
    for (const Item& item : m_items)
        if (item.window && (item.type == Item::Type::Edit || item.isDefault) && !first)
            first = item.window;
    setFocus(first ? first : m_window);

    m_outer = t_active;
    t_active = this;
    m_ended = false;
    Message message;
    while (!m_ended) {
        if (!getMessage(message)) {
            // Leave, and let the loops around see the quit too.
            postQuitMessage(int32_t(message.wParam));
            m_result = m_cancelId;
            break;
        }
        bool ours = message.window && (message.window == m_window || isChildOf(m_window, message.window));
        if (ours && message.message == wm::keyDown && message.wParam == vk::tab) {
            moveFocus(keyState(vk::shift) < 0 ? -1 : 1);
            continue;
        }
        if (ours && (message.message == wm::keyDown || message.message == wm::systemKeyDown) &&
            takeButtonKey(uint8_t(message.wParam), message.message == wm::systemKeyDown))
            continue;
        if (ours && message.message == wm::keyDown &&
            (message.wParam == vk::returnKey || message.wParam == vk::escape)) {
            if (message.wParam == vk::escape) {
                if (m_cancelId != 0)
                    end(m_cancelId);
                continue;
            }
            // Enter presses the push button that has the focus, else the default button.
            int32_t pressed = m_cancelId;
            bool found = false;
            for (const Item& item : m_items)
                if (item.type == Item::Type::Button && item.window == focusWindow()) {
                    pressed = item.id;
                    found = true;
                }
            for (const Item& item : m_items)
                if (!found && item.type == Item::Type::Button && item.isDefault) {
                    pressed = item.id;
                    found = true;
                }
            if (found)
                end(pressed);
            continue;
        }
        translateMessage(message);
        dispatchMessage(message);
    }
    t_active = m_outer;

    for (const Item& item : m_items) {
        if (item.type == Item::Type::Edit)
            m_fields[item.id] = windowText(item.window);
        if (item.type == Item::Type::CheckBox)
            m_checks[item.id] = sendMessage(item.window, bm::getCheck, 0, 0) != 0;
    }
    if (ownerDisabled)
        enableWindow(ownerTop, true);
    destroyWindow(m_window);
    m_window = {};
    if (ownerTop && isWindow(ownerTop))
        setActiveWindow(ownerTop);
    if (focusBefore && isWindow(focusBefore) && focusWindow() != focusBefore)
        setFocus(focusBefore);
    return m_result;
}

void DialogWindow::moveFocus(int32_t step)
{
    std::vector<WindowHandle> stops;
    for (const Item& item : m_items)
        if (item.window && isWindowEnabled(item.window))
            stops.push_back(item.window);
    if (stops.empty())
        return;
    int32_t count = int32_t(stops.size());
    int32_t at = -1;
    for (int32_t i = 0; i < count; ++i)
        if (stops[size_t(i)] == focusWindow())
            at = i;
    int32_t next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    setFocus(stops[size_t(next)]);
}

namespace {

// The letter or digit a button's text marks with '&' ("&Yes": 'Y'); 0 when it marks none.
uint8_t mnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        const char next = text[i + 1];
        if (next == '&') {
            ++i;
            continue;
        }
        if (next >= 'a' && next <= 'z')
            return uint8_t(next - 'a' + 'A');
        if ((next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9'))
            return uint8_t(next);
        return 0;
    }
    return 0;
}

} // namespace

bool DialogWindow::takeButtonKey(uint8_t key, bool alt)
{
    const WindowHandle focus = focusWindow();
    bool onButton = false;
    bool inEdit = false;
    for (const Item& item : m_items) {
        onButton = onButton || (item.type == Item::Type::Button && item.window == focus);
        inEdit = inEdit || (item.type == Item::Type::Edit && item.window == focus);
    }
    // The arrows move between the push buttons while one has the focus.
    if (onButton && (key == vk::left || key == vk::up || key == vk::right || key == vk::down)) {
        std::vector<WindowHandle> buttons;
        size_t at = 0;
        for (const Item& item : m_items)
            if (item.type == Item::Type::Button && item.window && isWindowEnabled(item.window)) {
                if (item.window == focus)
                    at = buttons.size();
                buttons.push_back(item.window);
            }
        const size_t count = buttons.size();
        if (count > 1)
            setFocus(buttons[(key == vk::left || key == vk::up) ? (at + count - 1) % count : (at + 1) % count]);
        return true;
    }
    // A button's marked letter presses it: with Alt always, alone unless an edit field takes it.
    if (!alt && inEdit)
        return false;
    for (const Item& item : m_items)
        if (item.type == Item::Type::Button && item.window && isWindowEnabled(item.window) && key != 0 &&
            mnemonicOf(item.text) == key) {
            end(item.id);
            return true;
        }
    return false;
}

void DialogWindow::end(int32_t id)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = id;
}

void DialogWindow::paint()
{
    PaintContext paint(m_window);
    if (!paint.isValid())
        return;
    DeviceContext& dc = paint.dc();
    dc.fillSolidRect({0, 0, m_clientSize.cx, m_clientSize.cy}, systemColor(SystemColor::ButtonFace));
    dc.selectFont(Font::defaultFont());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(systemColor(SystemColor::ButtonText));
    for (const Item& item : m_items) {
        Rect rect = item.rect;
        if (item.type == Item::Type::Text) {
            dc.drawText(item.text, rect,
                        textFormat::wordBreak | textFormat::editControl | textFormat::expandTabs | textFormat::noPrefix);
        } else if (item.type == Item::Type::Sign) {
            dc.fillSolidRect(rect, item.color);
            dc.setTextColor(rgb(255, 255, 255));
            dc.drawText(item.text, rect, textFormat::singleLine | textFormat::center | textFormat::verticalCenter |
                                             textFormat::noPrefix);
            dc.setTextColor(systemColor(SystemColor::ButtonText));
        }
    }
}

LResult DialogWindow::procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::paint:
        paint();
        return 0;
    case wm::eraseBackground:
        return 1;
    case wm::close:
        if (m_cancelId != 0)
            end(m_cancelId);
        return 0;
    case wm::command:
        if (highWord(wParam) == bn::clicked)
            for (const Item& item : m_items)
                if (item.type == Item::Type::Button && item.id == lowWord(wParam) && item.window == handleFromParam(uintptr_t(lParam)))
                    end(item.id);
        return 0;
    default:
        return defaultWindowProcedure(window, message, wParam, lParam);
    }
}

} // namespace plat
