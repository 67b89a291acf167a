#include "platform/gui/controls/ComboBox.h"

#include "platform/gui/Input.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"

#include <algorithm>
#include <string>

namespace plat {

namespace {

ControlTable<ComboBox> s_combos;

constexpr int32_t droppedRows = 8;

} // namespace

LResult ComboBox::procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    if (message == wm::create)
        s_combos.add(window, std::make_shared<ComboBox>(window));
    auto control = s_combos.find(window);
    if (!control)
        return defaultWindowProcedure(window, message, wParam, lParam);
    LResult result = control->handle(message, wParam, lParam);
    if (message == wm::nonClientDestroy)
        s_combos.remove(window);
    return result;
}

WindowHandle ComboBox::listOf(WindowHandle comboBox)
{
    auto control = s_combos.find(comboBox);
    return control ? control->m_list : WindowHandle{};
}

int32_t ComboBox::current() const { return int32_t(sendMessage(m_list, lb::getCurrentSelection)); }

void ComboBox::choose(int32_t index)
{
    if (index == current() || index < 0)
        return;
    sendMessage(m_list, lb::setCurrentSelection, WParam(index));
    invalidateRect(m_window, nullptr, false);
    notifyParent(m_window, cbn::selectionChange);
}

void ComboBox::dropDown(bool show)
{
    if (show == m_dropped)
        return;
    if (show) {
        notifyParent(m_window, cbn::dropDown);
        m_selectionWhenDropped = current();
        Rect box;
        windowRect(m_window, box);
        int32_t rows = std::clamp(int32_t(sendMessage(m_list, lb::getCount)), 1, droppedRows);
        int32_t height = rows * int32_t(sendMessage(m_list, lb::getItemHeight)) + 2;
        moveWindow(m_list, {box.left, box.bottom, box.right, box.bottom + height});
        m_dropped = true;
        showWindow(m_list, sw::showNoActivate);
        bringWindowToTop(m_list);
        // The combo box takes the mouse while the list is down: a press on the list chooses,
        // anywhere else closes it.
        setCapture(m_window);
    } else {
        m_dropped = false;
        if (captureWindow() == m_window)
            releaseCapture();
        showWindow(m_list, sw::hide);
        notifyParent(m_window, cbn::closeUp);
    }
    invalidateRect(m_window, nullptr, false);
}

void ComboBox::keyDown(uint8_t key)
{
    bool alt = keyState(vk::menu) < 0;
    int32_t count = int32_t(sendMessage(m_list, lb::getCount));
    switch (key) {
    case vk::f1 + 3: // F4
        dropDown(!m_dropped);
        return;
    case vk::up:
    case vk::down:
        if (alt) {
            dropDown(!m_dropped);
            return;
        }
        if (count > 0) {
            int32_t index = current();
            index = key == vk::up ? std::max(index - 1, 0) : std::min(index + 1, count - 1);
            choose(index);
        }
        return;
    case vk::home:
        if (count > 0)
            choose(0);
        return;
    case vk::end:
        if (count > 0)
            choose(count - 1);
        return;
    case vk::returnKey:
        if (m_dropped) {
            notifyParent(m_window, cbn::selectionEndOk);
            dropDown(false);
        }
        return;
    case vk::escape:
        if (m_dropped) {
            sendMessage(m_list, lb::setCurrentSelection, WParam(m_selectionWhenDropped));
            dropDown(false);
        }
        return;
    default:
        return;
    }
}

void ComboBox::paint()
{
    PaintContext context(m_window);
    if (!context.isValid())
        return;
    DeviceContext& dc = context.dc();
    Rect client;
    clientRect(m_window, client);
    int32_t buttonWidth = std::min(systemMetric(sm::cxVerticalScroll), client.width());
    Rect box{client.left, client.top, client.right - buttonWidth, client.bottom};
    Rect button{box.right, client.top, client.right, client.bottom};
    dc.fillSolidRect(box, systemColor(SystemColor::Window));
    ScrollBarModel arrow; // the drop button looks like a scroll bar's down arrow
    arrow.info = {0, 1, 1, 0, 0};
    arrow.paint(dc, {button.left, button.top - button.height(), button.right, button.bottom}, true);
    int32_t index = current();
    if (index < 0)
        return;
    std::string text(size_t(std::max<LResult>(sendMessage(m_list, lb::getTextLength, WParam(index)), 0)) + 1, '\0');
    sendMessage(m_list, lb::getText, WParam(index), LParam(text.data()));
    text.resize(text.size() - 1);
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    bool enabled = isWindowEnabled(m_window);
    if (m_focused && !m_dropped) {
        dc.fillSolidRect(box.inflate(-1, -1), systemColor(SystemColor::Highlight));
        dc.setTextColor(systemColor(SystemColor::HighlightText));
    } else {
        dc.setTextColor(systemColor(enabled ? SystemColor::WindowText : SystemColor::GrayText));
    }
    Rect textRect = box.inflate(-2, 0);
    dc.drawText(text, textRect, textFormat::singleLine | textFormat::verticalCenter | textFormat::noPrefix);
}

LResult ComboBox::handle(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::create: {
        CreateParams list;
        list.className = "LISTBOX";
        list.style = ws::popup | ws::border | ws::verticalScroll | lbs::noIntegralHeight |
                     ((windowStyle(m_window) & cbs::sort) ? lbs::sort : 0);
        list.parent = m_window;
        m_list = createWindow(list);
        return m_list ? 0 : -1;
    }
    case wm::destroy:
        if (m_list)
            destroyWindow(m_list);
        return 0;
    case wm::paint:
        paint();
        return 0;
    case wm::eraseBackground:
        return 1;
    case wm::setFont: {
        const Font* font = reinterpret_cast<const Font*>(wParam);
        m_font = font && !font->isNull() ? *font : Font::defaultFont();
        sendMessage(m_list, wm::setFont, wParam, 0);
        if (lParam)
            invalidateRect(m_window, nullptr, false);
        return 0;
    }
    case wm::getFont:
        return LResult(&m_font);
    case wm::getTextLength:
    case wm::getText: {
        int32_t index = current();
        if (index < 0) {
            if (message == wm::getText && lParam && wParam)
                *reinterpret_cast<char*>(lParam) = 0;
            return 0;
        }
        std::string text(size_t(std::max<LResult>(sendMessage(m_list, lb::getTextLength, WParam(index)), 0)) + 1, '\0');
        sendMessage(m_list, lb::getText, WParam(index), LParam(text.data()));
        text.resize(text.size() - 1);
        if (message == wm::getTextLength)
            return LResult(text.size());
        if (!lParam || wParam == 0)
            return 0;
        size_t n = std::min<size_t>(text.size(), wParam - 1);
        text.copy(reinterpret_cast<char*>(lParam), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LResult(n);
    }
    case wm::setFocus:
        m_focused = true;
        invalidateRect(m_window, nullptr, false);
        notifyParent(m_window, cbn::setFocus);
        return 0;
    case wm::killFocus:
        m_focused = false;
        dropDown(false);
        invalidateRect(m_window, nullptr, false);
        notifyParent(m_window, cbn::killFocus);
        return 0;
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick: {
        if (m_dropped) {
            Point point = pointFromLParam(lParam);
            mapWindowPoints(m_window, m_list, point);
            Rect list;
            clientRect(m_list, list);
            LResult hit = sendMessage(m_list, lb::itemFromPoint, 0, pointToLParam(point));
            if (list.contains(point) && highWord(uintptr_t(hit)) == 0) {
                sendMessage(m_list, lb::setCurrentSelection, WParam(lowWord(uintptr_t(hit))));
                invalidateRect(m_window, nullptr, false);
                notifyParent(m_window, cbn::selectionChange);
                notifyParent(m_window, cbn::selectionEndOk);
                dropDown(false);
            } else if (!list.contains(point)) {
                dropDown(false);
            }
            return 0;
        }
        if (focusWindow() != m_window)
            setFocus(m_window);
        dropDown(true);
        return 0;
    }
    case wm::captureChanged:
        if (m_dropped && captureWindow() != m_window)
            dropDown(false);
        return 0;
    case wm::keyDown:
    case wm::systemKeyDown:
        keyDown(uint8_t(wParam));
        return 0;
    case wm::character: {
        char c = char(wParam);
        if (uint8_t(c) < 0x20)
            return 0;
        LResult index = sendMessage(m_list, lb::findString, WParam(current()), LParam(std::string(1, c).c_str()));
        if (index >= 0)
            choose(int32_t(index));
        return 0;
    }
    case wm::command:
        // A click on an item of the dropped list chooses it.
        if (handleFromParam(uintptr_t(lParam)) == m_list && int32_t(highWord(wParam)) == lbn::selectionChange) {
            invalidateRect(m_window, nullptr, false);
            notifyParent(m_window, cbn::selectionChange);
            notifyParent(m_window, cbn::selectionEndOk);
            dropDown(false);
        }
        return 0;

    case cb::addString: return sendMessage(m_list, lb::addString, wParam, lParam);
    case cb::insertString: return sendMessage(m_list, lb::insertString, wParam, lParam);
    case cb::deleteString: {
        LResult result = sendMessage(m_list, lb::deleteString, wParam, lParam);
        invalidateRect(m_window, nullptr, false);
        return result;
    }
    case cb::resetContent:
        sendMessage(m_list, lb::resetContent);
        invalidateRect(m_window, nullptr, false);
        return 0;
    case cb::getCount: return sendMessage(m_list, lb::getCount);
    case cb::getCurrentSelection: return sendMessage(m_list, lb::getCurrentSelection);
    case cb::getListText: return sendMessage(m_list, lb::getText, wParam, lParam);
    case cb::getListTextLength: return sendMessage(m_list, lb::getTextLength, wParam, lParam);
    case cb::findString: return sendMessage(m_list, lb::findString, wParam, lParam);
    case cb::findStringExact: return sendMessage(m_list, lb::findStringExact, wParam, lParam);
    case cb::getItemData: return sendMessage(m_list, lb::getItemData, wParam, lParam);
    case cb::setItemData: return sendMessage(m_list, lb::setItemData, wParam, lParam);
    case cb::selectString:
    case cb::setCurrentSelection: {
        LResult result = sendMessage(m_list, message == cb::selectString ? lb::selectString : lb::setCurrentSelection,
                                     wParam, lParam);
        invalidateRect(m_window, nullptr, false);
        return result;
    }
    case cb::showDropDown:
        dropDown(wParam != 0);
        return 1;
    case cb::getDroppedState:
        return m_dropped ? 1 : 0;
    default:
        return defaultWindowProcedure(m_window, message, wParam, lParam);
    }
}

} // namespace plat
