#include "platform/gui/controls/ComboBox.h"

#include "platform/gui/DialogCode.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"

#include <algorithm>
#include <string>

namespace plat {

namespace {

constexpr int32_t droppedRows = 8;

} // namespace

WindowHandle ComboBox::listOf(WindowHandle comboBox)
{
    auto control = find<ComboBox>(comboBox);
    return control ? control->m_list : WindowHandle{};
}

int32_t ComboBox::current() const { return int32_t(sendMessage(m_list, lb::getCurrentSelection)); }

std::string ComboBox::itemText(int32_t index) const
{
    std::string text(size_t(std::max<LResult>(sendMessage(m_list, lb::getTextLength, WParam(index)), 0)) + 1, '\0');
    sendMessage(m_list, lb::getText, WParam(index), LParam(text.data()));
    text.resize(text.size() - 1);
    return text;
}

void ComboBox::choose(int32_t index)
{
    if (index == current() || index < 0)
        return;
    sendMessage(m_list, lb::setCurrentSelection, WParam(index));
    invalidate();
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
    invalidate();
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

void ComboBox::paint(DeviceContext& dc, const Rect& client)
{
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
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    if (m_focused && !m_dropped) {
        dc.fillSolidRect(box.inflate(-1, -1), systemColor(SystemColor::Highlight));
        dc.setTextColor(systemColor(SystemColor::HighlightText));
    } else {
        dc.setTextColor(textColor(SystemColor::WindowText));
    }
    Rect textRect = box.inflate(-2, 0);
    dc.drawText(itemText(index), textRect, textFormat::singleLine | textFormat::verticalCenter | textFormat::noPrefix);
}

void ComboBox::fontChanged() { sendMessage(m_list, wm::setFont, WParam(&m_font), 0); }

void ComboBox::accept()
{
    invalidate();
    notifyParent(m_window, cbn::selectionChange);
    notifyParent(m_window, cbn::selectionEndOk);
    dropDown(false);
}

// While the list is down a press on one of its items chooses it and a press outside it closes
// it; otherwise a press drops the list.
void ComboBox::press(Point point)
{
    if (!m_dropped) {
        if (focusWindow() != m_window)
            setFocus(m_window);
        dropDown(true);
        return;
    }
    mapWindowPoints(m_window, m_list, point);
    Rect list;
    clientRect(m_list, list);
    if (!list.contains(point)) {
        dropDown(false);
        return;
    }
    LResult hit = sendMessage(m_list, lb::itemFromPoint, 0, pointToLParam(point));
    if (highWord(uintptr_t(hit)) == 0) {
        sendMessage(m_list, lb::setCurrentSelection, WParam(lowWord(uintptr_t(hit))));
        accept();
    }
}

std::optional<LResult> ComboBox::handleMessage(MessageId message, WParam wParam, LParam lParam)
{
    for (auto family : {&ComboBox::windowMessage, &ComboBox::inputMessage, &ComboBox::listMessage})
        if (auto answer = (this->*family)(message, wParam, lParam))
            return answer;
    return std::nullopt;
}

std::optional<LResult> ComboBox::windowMessage(MessageId message, WParam wParam, LParam lParam)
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
    case wm::getTextLength:
    case wm::getText: {
        // The text of a drop-down list combo box is its selected item.
        int32_t index = current();
        std::string text = index >= 0 ? itemText(index) : std::string();
        if (message == wm::getTextLength)
            return LResult(text.size());
        return copyTextOut(text, wParam, lParam);
    }
    case wm::getDialogCode:
        return LResult(dlgc::wantArrows | dlgc::wantChars);
    case wm::setFocus:
        m_focused = true;
        invalidate();
        notifyParent(m_window, cbn::setFocus);
        return 0;
    case wm::killFocus:
        m_focused = false;
        dropDown(false);
        invalidate();
        notifyParent(m_window, cbn::killFocus);
        return 0;
    case wm::captureChanged:
        if (m_dropped && captureWindow() != m_window)
            dropDown(false);
        return 0;
    case wm::command:
        // A click on an item of the dropped list chooses it.
        if (handleFromParam(uintptr_t(lParam)) == m_list && int32_t(highWord(wParam)) == lbn::selectionChange)
            accept();
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<LResult> ComboBox::inputMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::keyDown:
    case wm::systemKeyDown:
        keyDown(uint8_t(wParam));
        return 0;
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick:
        press(pointFromLParam(lParam));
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
    default:
        return std::nullopt;
    }
}

std::optional<LResult> ComboBox::listMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case cb::addString: return sendMessage(m_list, lb::addString, wParam, lParam);
    case cb::insertString: return sendMessage(m_list, lb::insertString, wParam, lParam);
    case cb::deleteString: {
        LResult result = sendMessage(m_list, lb::deleteString, wParam, lParam);
        invalidate();
        return result;
    }
    case cb::resetContent:
        sendMessage(m_list, lb::resetContent);
        invalidate();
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
        invalidate();
        return result;
    }
    case cb::showDropDown:
        dropDown(wParam != 0);
        return 1;
    case cb::getDroppedState:
        return m_dropped ? 1 : 0;
    default:
        return std::nullopt;
    }
}

} // namespace plat
