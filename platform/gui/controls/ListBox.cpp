#include "platform/gui/controls/ListBox.h"

#include "platform/gui/DialogCode.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Collation.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

constexpr int32_t textMargin = 2;
constexpr uintptr_t dragTimer = 0x4C42;      // the timer that scrolls a held drag
constexpr uint32_t dragTickMs = 60;
constexpr uint32_t typeAheadMs = 1000;       // characters typed within this make one prefix

} // namespace

ListBox::ListBox(WindowHandle window)
    : NativeControl(window, ControlFont::Text), m_barMadeWith((windowStyle(window) & ws::verticalScroll) != 0)
{
    WindowHandle owner = ownerOf(window);
    m_dropList = !(windowStyle(window) & ws::child) && owner && compareIgnoringCase(windowClassName(owner), "COMBOBOX") == 0;
}

bool ListBox::multiple() const { return (windowStyle(m_window) & lbs::multipleSelection) != 0; }
bool ListBox::notifies() const { return m_dropList || (windowStyle(m_window) & lbs::notify) != 0; }

int32_t ListBox::itemHeight() const { return m_itemHeight > 0 ? m_itemHeight : std::max(m_font.metrics().height, 1); }

int32_t ListBox::visibleRows() const { return std::max(client().height() / itemHeight(), 1); }

int32_t ListBox::insert(int32_t index, std::string_view text)
{
    if (index < 0 || index > count())
        index = count();
    m_items.insert(m_items.begin() + index, Item{std::string(text), 0, false});
    if (m_current >= index)
        ++m_current;
    updateScrollBar();
    invalidate();
    return index;
}

int32_t ListBox::find(int32_t start, std::string_view text, Match match) const
{
    int32_t n = count();
    if (n == 0)
        return int32_t(lb::error);
    int32_t first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int32_t k = 0; k < n; ++k) {
        int32_t i = (first + k) % n;
        const std::string& item = m_items[size_t(i)].text;
        bool found = match == Match::Typed ? beginsAlphabeticallyWith(item, text)
                     : equalIgnoringCase(match == Match::Exact ? std::string_view(item) : std::string_view(item).substr(0, text.size()), text);
        if (found)
            return i;
    }
    return int32_t(lb::error);
}

void ListBox::setCurrent(int32_t index, Change change)
{
    if (index < -1 || index >= count())
        index = -1;
    bool changed = index != m_current;
    if (!multiple()) {
        for (auto& item : m_items)
            item.selected = false;
        if (index >= 0)
            m_items[size_t(index)].selected = true;
    }
    m_current = index;
    if (index >= 0)
        ensureVisible(index);
    invalidate();
    if (change == Change::ByUser && changed && notifies())
        notifyParent(m_window, lbn::selectionChange);
}

void ListBox::setTop(int32_t top)
{
    top = std::clamp(top, 0, std::max(count() - visibleRows(), 0));
    if (top == m_top)
        return;
    m_top = top;
    updateScrollBar();
    invalidate();
}

void ListBox::ensureVisible(int32_t index)
{
    if (index < m_top)
        setTop(index);
    else if (index >= m_top + visibleRows())
        setTop(index - visibleRows() + 1);
}

void ListBox::fitScrollBar()
{
    if (!m_barMadeWith || m_fittingBar)
        return;
    // The bar's width takes nothing from the rows' height, so the rows in view decide alone.
    const bool wanted = count() > visibleRows();
    if (((windowStyle(m_window) & ws::verticalScroll) != 0) == wanted)
        return;
    // The new frame sends wm::size, which comes back here while the bar is being set.
    m_fittingBar = true;
    modifyStyle(m_window, wanted ? 0 : ws::verticalScroll, wanted ? ws::verticalScroll : 0, swp::frameChanged);
    m_fittingBar = false;
    invalidate();
}

void ListBox::updateScrollBar()
{
    fitScrollBar();
    m_top = std::clamp(m_top, 0, std::max(count() - visibleRows(), 0));
    m_bars.vertical.info = {0, std::max(count() - 1, 0), uint32_t(visibleRows()), m_top, m_top};
    m_bars.vertical.normalise();
}

void ListBox::paint(DeviceContext& dc, const Rect& client)
{
    dc.fillSolidRect(client, systemColor(SystemColor::Window));
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    bool enabled = isWindowEnabled(m_window);
    int32_t height = itemHeight();
    for (int32_t i = m_top; i < count() && (i - m_top) * height < client.bottom; ++i) {
        Rect row{0, (i - m_top) * height, client.right, (i - m_top + 1) * height};
        bool selected = m_items[size_t(i)].selected;
        if (selected)
            dc.fillSolidRect(row, systemColor(SystemColor::Highlight));
        dc.setTextColor(systemColor(!enabled ? SystemColor::GrayText
                                             : selected ? SystemColor::HighlightText : SystemColor::WindowText));
        dc.textOut(textMargin, row.top, m_items[size_t(i)].text);
        if (m_focused && i == m_current)
            dc.frameRect(row, Brush::solid(systemColor(selected ? SystemColor::HighlightText : SystemColor::WindowText)));
    }
}

void ListBox::keyDown(uint8_t key)
{
    int32_t index = m_current;
    int32_t page = std::max(visibleRows() - 1, 1);
    switch (key) {
    case vk::up: index = std::max(index - 1, 0); break;
    case vk::down: index = index + 1; break;
    case vk::prior: index = std::max(index - page, 0); break;
    case vk::next: index = index + page; break;
    case vk::home: index = 0; break;
    case vk::end: index = count() - 1; break;
    case vk::space:
        if (multiple() && m_current >= 0) {
            m_items[size_t(m_current)].selected = !m_items[size_t(m_current)].selected;
            invalidate();
            if (notifies())
                notifyParent(m_window, lbn::selectionChange);
        }
        return;
    default: return;
    }
    if (count() == 0)
        return;
    setCurrent(std::clamp(index, 0, count() - 1), Change::ByUser);
}

// A press on an item selects it (toggles it in a multiple selection); the list of a combo
// box takes any press on an item as the choice of it.
void ListBox::press(MessageId message, Point point)
{
    if (!m_dropList && focusWindow() != m_window)
        setFocus(m_window);
    int32_t index = m_top + point.y / itemHeight();
    if (point.y < 0 || index >= count())
        return;
    if (multiple()) {
        m_items[size_t(index)].selected = !m_items[size_t(index)].selected;
        m_current = index;
        invalidate();
        if (notifies())
            notifyParent(m_window, lbn::selectionChange);
    } else if (m_dropList) {
        setCurrent(index, Change::ByProgram);
        notifyParent(m_window, lbn::selectionChange);
    } else {
        setCurrent(index, Change::ByUser);
    }
    if (message == wm::leftButtonDoubleClick && notifies())
        notifyParent(m_window, lbn::doubleClick);
    // A single selection follows the pointer while the button is held (not once a box that
    // the selection opened was answered: the button is up then).
    if (!multiple() && !m_dropList && isWindow(m_window) && message == wm::leftButtonDown &&
        asyncKeyState(vk::leftButton) < 0) {
        m_dragging = true;
        setCapture(m_window);
        setTimer(m_window, dragTimer, dragTickMs);
    }
}

void ListBox::dragTo(Point point)
{
    if (count() == 0)
        return;
    const int32_t rows = visibleRows();
    const int32_t last = std::min(count() - 1, m_top + rows - 1);
    // Beyond an edge the edge's item; the timer scrolls on from there.
    const int32_t row = point.y < 0 ? 0 : point.y / itemHeight();
    setCurrent(std::clamp(m_top + row, m_top, last), Change::ByUser);
}

void ListBox::dragTick()
{
    if (!m_dragging || count() == 0)
        return;
    Point point = cursorPosition();
    screenToClient(m_window, point);
    const int32_t height = client().height();
    if (point.y < 0)
        setTop(m_top - 1);
    else if (point.y >= height)
        setTop(m_top + 1);
    else
        return;
    dragTo(point);
}

void ListBox::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    killTimer(m_window, dragTimer);
    if (captureWindow() == m_window)
        releaseCapture();
}

void ListBox::typed(char c)
{
    const uint32_t now = tickCount();
    const bool quick = !m_typed.empty() && now - m_typedAt <= typeAheadMs;
    m_typedAt = now;
    // The same letter again goes on to the next item with it; another one lengthens the prefix,
    // searched from the item selected now.
    const bool sameLetter = quick && m_typed.find_first_not_of(c) == std::string::npos;
    int32_t index = int32_t(lb::error);
    if (quick && !sameLetter) {
        m_typed += c;
        index = find(m_current - 1, m_typed, Match::Typed);
    }
    if (index < 0) {
        m_typed = sameLetter ? m_typed + c : std::string(1, c);
        index = find(m_current, std::string_view(&c, 1), Match::Typed);
    }
    if (index >= 0)
        setCurrent(index, Change::ByUser);
}

std::optional<LResult> ListBox::handleMessage(MessageId message, WParam wParam, LParam lParam)
{
    for (auto family : {&ListBox::windowMessage, &ListBox::inputMessage, &ListBox::itemMessage,
                        &ListBox::selectionMessage, &ListBox::viewMessage})
        if (auto answer = (this->*family)(message, wParam, lParam))
            return answer;
    return std::nullopt;
}

std::optional<LResult> ListBox::windowMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::create:
        updateScrollBar();
        return defaultProcedure(message, wParam, lParam);
    case wm::size:
        updateScrollBar();
        return 0;
    case wm::nonClientPaint:
        defaultProcedure(message, wParam, lParam);
        m_bars.paint(m_window);
        return 0;
    case wm::setRedraw:
        defaultProcedure(message, wParam, lParam);
        if (wParam)
            invalidate();
        return 0;
    case wm::activate:
        // The list of a combo box leaves the keyboard focus with the combo box.
        return m_dropList ? 0 : defaultProcedure(message, wParam, lParam);
    case wm::getDialogCode:
        return LResult(dlgc::wantArrows | dlgc::wantChars);
    case wm::setFocus:
    case wm::killFocus:
        m_focused = message == wm::setFocus;
        invalidate();
        if (notifies())
            notifyParent(m_window, m_focused ? lbn::setFocus : lbn::killFocus);
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<LResult> ListBox::inputMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick:
    case wm::mouseMove:
    case wm::leftButtonUp: {
        Point point = pointFromLParam(lParam);
        if (m_dragging && (message == wm::mouseMove || message == wm::leftButtonUp)) {
            // The item under the release is the one selected.
            dragTo(point);
            if (message == wm::leftButtonUp)
                endDrag();
            return 0;
        }
        if (!m_bars.routeMouse(m_window, message, point) && message != wm::mouseMove && message != wm::leftButtonUp)
            press(message, point);
        return 0;
    }
    case wm::captureChanged:
        // Another window took the mouse (a box opened meanwhile): the drag ends where it is.
        if (m_dragging && captureWindow() != m_window) {
            m_dragging = false;
            killTimer(m_window, dragTimer);
        }
        m_bars.captureChanged(m_window);
        return 0;
    case wm::timer:
        if (uintptr_t(wParam) != dragTimer)
            return std::nullopt;
        dragTick();
        return 0;
    case wm::keyDown:
        keyDown(uint8_t(wParam));
        return 0;
    case wm::character: {
        // A typed character selects the next item in the list's order that begins with its
        // letter, whatever the item's case and accents.
        char c = char(wParam);
        if (uint8_t(c) >= 0x20)
            typed(c);
        return 0;
    }
    default:
        return std::nullopt;
    }
}

// Adding, removing and reading items.
std::optional<LResult> ListBox::itemMessage(MessageId message, WParam wParam, LParam lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
    case lb::addString: {
        std::string_view value = text ? text : "";
        int32_t index = count();
        if (windowStyle(m_window) & lbs::sort) {
            auto it = std::upper_bound(m_items.begin(), m_items.end(), value,
                                       [](std::string_view v, const Item& item) { return compareAlphabetically(v, item.text) < 0; });
            index = int32_t(it - m_items.begin());
        }
        return insert(index, value);
    }
    case lb::insertString:
        return insert(int32_t(wParam), text ? text : "");
    case lb::deleteString: {
        int32_t index = int32_t(wParam);
        if (index < 0 || index >= count())
            return lb::error;
        m_items.erase(m_items.begin() + index);
        if (m_current == index)
            m_current = -1;
        else if (m_current > index)
            --m_current;
        updateScrollBar();
        invalidate();
        return count();
    }
    case lb::resetContent:
        m_items.clear();
        m_current = -1;
        m_top = 0;
        updateScrollBar();
        invalidate();
        return 0;
    case lb::getCount:
        return count();
    case lb::getText:
    case lb::getTextLength: {
        int32_t index = int32_t(wParam);
        if (index < 0 || index >= count())
            return lb::error;
        const std::string& item = m_items[size_t(index)].text;
        if (message == lb::getText && lParam) {
            std::memcpy(reinterpret_cast<char*>(lParam), item.data(), item.size());
            reinterpret_cast<char*>(lParam)[item.size()] = 0;
        }
        return LResult(item.size());
    }
    case lb::getItemData:
    case lb::setItemData: {
        int32_t index = int32_t(wParam);
        if (index < 0 || index >= count())
            return lb::error;
        if (message == lb::getItemData)
            return LResult(m_items[size_t(index)].data);
        m_items[size_t(index)].data = uintptr_t(lParam);
        return 0;
    }
    default:
        return std::nullopt;
    }
}

// The selection and the searches that select.
std::optional<LResult> ListBox::selectionMessage(MessageId message, WParam wParam, LParam lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
    case lb::setCurrentSelection: {
        int32_t index = int32_t(wParam);
        if (multiple())
            return lb::error;
        setCurrent(index, Change::ByProgram);
        return index >= 0 && index < count() ? index : lb::error;
    }
    case lb::getCurrentSelection:
        if (multiple())
            return m_current;
        return m_current >= 0 ? m_current : lb::error;
    case lb::setSelection: {
        if (!multiple())
            return lb::error;
        int32_t index = int32_t(lParam);
        if (index < -1 || index >= count())
            return lb::error;
        for (int32_t i = 0; i < count(); ++i)
            if (index == -1 || i == index)
                m_items[size_t(i)].selected = wParam != 0;
        if (index >= 0)
            m_current = index;
        invalidate();
        return 0;
    }
    case lb::getSelection: {
        int32_t index = int32_t(wParam);
        if (index < 0 || index >= count())
            return lb::error;
        return m_items[size_t(index)].selected ? 1 : 0;
    }
    case lb::getSelectionCount: {
        if (!multiple())
            return lb::error;
        return std::count_if(m_items.begin(), m_items.end(), [](const Item& item) { return item.selected; });
    }
    case lb::findString:
    case lb::findStringExact:
        return find(int32_t(wParam), text ? text : "", message == lb::findStringExact ? Match::Exact : Match::Prefix);
    case lb::selectString: {
        int32_t index = find(int32_t(wParam), text ? text : "", Match::Prefix);
        if (index >= 0 && !multiple())
            setCurrent(index, Change::ByProgram);
        return index;
    }
    default:
        return std::nullopt;
    }
}

// Scrolling, the top item and the rows' geometry.
std::optional<LResult> ListBox::viewMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::mouseWheel: {
        int32_t delta = int16_t(highWord(wParam));
        setTop(m_top - delta / 40);
        return 0;
    }
    case wm::verticalScroll:
        if (auto top = scrollTarget(int32_t(lowWord(wParam)), {m_top, 1, std::max(visibleRows() - 1, 1), count(), m_bars.trackPosition()}))
            setTop(*top);
        return 0;
    case lb::getTopIndex:
        return m_top;
    case lb::setTopIndex:
        if (int32_t(wParam) < 0 || int32_t(wParam) >= std::max(count(), 1))
            return lb::error;
        setTop(int32_t(wParam));
        return 0;
    case lb::getItemHeight:
        return itemHeight();
    case lb::setItemHeight:
        if (lParam <= 0 || lParam > 255)
            return lb::error;
        m_itemHeight = int32_t(lParam);
        updateScrollBar();
        invalidate();
        return 0;
    case lb::itemFromPoint: {
        Point point = pointFromLParam(lParam);
        int32_t index = m_top + std::max(point.y, 0) / itemHeight();
        bool outside = !client().contains(point) || index >= count();
        index = std::clamp(index, 0, std::max(count() - 1, 0));
        return makeLParam(index, outside ? 1 : 0);
    }
    default:
        return std::nullopt;
    }
}

} // namespace plat
