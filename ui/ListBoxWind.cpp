#include "ui/ListBoxWind.h"

#include "core/Exceptions.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/sys/ErrorBoundary.h"
#include "ui/GdiHelpers.h"

#include <string>

namespace vn {

namespace {

constexpr int32_t kListId = 1;

bool itemText(plat::WindowHandle list, plat::LResult index, Str& text)
{
    if (index < 0)
        return false;
    plat::LResult length = plat::sendMessage(list, plat::lb::getTextLength, plat::WParam(index), 0);
    if (length < 0)
        return false;
    std::string buffer(size_t(length) + 1, '\0');
    plat::sendMessage(list, plat::lb::getText, plat::WParam(index), plat::LParam(buffer.data()));
    text = Str(buffer.c_str());
    return true;
}

} // namespace

// --- ListBox --------------------------------------------------------------------------------------

ListBox::ListBox(plat::WindowHandle parent, const plat::Rect& rect, int32_t id, bool border, bool sorted,
                 const Ref<IListBoxEventHandler>& handler)
    : m_handler(handler)
{
    plat::CreateParams params;
    params.className = "LISTBOX";
    params.style = plat::ws::child | plat::ws::clipSiblings | plat::ws::visible | plat::ws::verticalScroll |
                   plat::lbs::notify | plat::lbs::noIntegralHeight | (border ? plat::ws::border : 0) |
                   (sorted ? plat::lbs::sort : 0);
    params.rect = rect;
    params.parent = parent;
    params.id = id;
    create(params);
}

ListBox::~ListBox() = default;

bool ListBox::selectedText(Str& text) const
{
    return itemText(handle(), send(plat::lb::getCurrentSelection), text);
}

void ListBox::onLeftButtonDoubleClick(uint32_t, plat::Point)
{
    defaultHandling();
    Str text;
    if (!selectedText(text))
        return;
    plat::swallowFailure([&] {
        if (IListBoxEventHandler* handler = m_handler.get())
            handler->doubleClicked(text);
    });
}

// --- ListBoxWind ----------------------------------------------------------------------------------

ListBoxWind::ListBoxWind(plat::WindowHandle parent, const plat::Rect& rect, const Ref<IListBoxEventHandler>& handler,
                         bool visible, bool border, bool sorted)
    : m_handler(handler)
{
    plat::CreateParams params;
    params.style = plat::ws::child | plat::ws::clipSiblings | (visible ? plat::ws::visible : 0);
    params.rect = rect;
    params.parent = parent;
    params.id = 0;
    create(params);
    plat::Rect client;
    plat::clientRect(handle(), client);
    m_list = std::make_unique<ListBox>(handle(), client, kListId, border, sorted, handler);
}

ListBoxWind::~ListBoxWind()
{
    m_list.reset();
}

void ListBoxWind::reportSelection()
{
    Str text;
    if (!m_list->selectedText(text))
        return;
    plat::swallowFailure([&] {
        if (IListBoxEventHandler* handler = m_handler.get())
            handler->selectionChanged(text);
    });
}

bool ListBoxWind::onCommand(plat::WParam wParam, plat::LParam)
{
    if (plat::lowWord(wParam) != kListId || plat::highWord(wParam) != plat::lbn::selectionChange)
        return false;
    reportSelection();
    return true;
}

void ListBoxWind::setItems(const Ref<TextSequence>& items)
{
    TextSequence* sequence = items.get();
    if (!sequence)
        throwUndefined("TextSequence");
    plat::WindowHandle list = m_list->handle();
    plat::sendMessage(list, plat::wm::setRedraw, 0, 0);
    Str remembered;
    m_list->selectedText(remembered);
    plat::sendMessage(list, plat::lb::resetContent, 0, 0);
    for (TextElt* element : sequence->elts)
        plat::sendMessage(list, plat::lb::addString, 0, plat::LParam(element->str.get().c_str()));
    plat::LResult found = plat::sendMessage(list, plat::lb::findStringExact, plat::WParam(-1),
                                            plat::LParam(remembered.c_str()));
    if (found >= 0)
        plat::sendMessage(list, plat::lb::setCurrentSelection, plat::WParam(found), 0);
    plat::sendMessage(list, plat::wm::setRedraw, 1, 0);
}

void ListBoxWind::moveToRect(const plat::Rect& rect)
{
    plat::moveWindow(handle(), rect, true);
    plat::Rect client;
    plat::clientRect(handle(), client);
    plat::moveWindow(m_list->handle(), client, true);
}

void ListBoxWind::setStyle(const Ref<IListBoxStyle>& style)
{
    if (style.get() != m_style.get())
        m_style = style;
    applyStyle();
}

void ListBoxWind::applyStyle()
{
    if (!m_style)
        return;
    plat::sendMessage(handle(), plat::wm::setRedraw, 0, 0);
    plat::Font made = createFontFromDef(m_style->getFont(), -1);
    if (!made.isNull()) {
        m_font = made;
        plat::sendMessage(m_list->handle(), plat::wm::setFont, plat::WParam(&m_font), 1);
    }
    plat::sendMessage(handle(), plat::wm::setRedraw, 1, 0);
    plat::invalidateRect(handle(), nullptr, plat::Erase::Yes);
}

void ListBoxWind::selectText(const Str& text)
{
    plat::WindowHandle list = m_list->handle();
    plat::LResult current = plat::sendMessage(list, plat::lb::getCurrentSelection, 0, 0);
    plat::LResult found = plat::sendMessage(list, plat::lb::findStringExact, plat::WParam(-1), plat::LParam(text.c_str()));
    if (found < 0 || found == current)
        return;
    plat::sendMessage(list, plat::lb::setCurrentSelection, plat::WParam(found), 0);
    reportSelection();
}

} // namespace vn
