#include "ui/RichTextEditor.h"

#include "core/DueViews.h"
#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/controls/Menu.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/sys/ErrorBoundary.h"
#include "tokens/Dictionaries.h"
#include "ui/GdiHelpers.h"
#include "ui/MenuHelpers.h"

#include <algorithm>
#include <string>

namespace vn {

namespace {

// One line of windowTextToSequence holds at most this many characters (and its terminating
// zero in a buffer of 1000).
constexpr size_t kLineCapacity = 999;

uint32_t editorStyle(bool visible, bool readOnly, bool border, bool multiLine)
{
    uint32_t style = plat::ws::child | plat::ws::clipSiblings | plat::es::autoHorizontalScroll;
    if (multiLine)
        style |= plat::ws::verticalScroll | plat::ws::horizontalScroll | plat::es::multiLine |
                 plat::es::autoVerticalScroll;
    if (visible)
        style |= plat::ws::visible;
    if (readOnly)
        style |= plat::es::readOnly;
    if (border)
        style |= plat::ws::border;
    return style;
}

} // namespace

Str translateMenuText(const Str& text)
{
    Ref<Obj> dictionary = getVandrel()->getDictionary();
    if (auto* translator = dynamic_cast<IDictionary*>(dictionary.get())) {
        Str translated;
        if (translator->translate(text, translated))
            return translated;
    }
    return text;
}

RichTextEditor::RichTextEditor(plat::WindowHandle parent, const Ref<IMultiLineEditEventHandler>& handler,
                               bool visible, bool readOnly, bool border, bool multiLine)
    : m_handler(handler), m_readOnly(readOnly), m_multiLine(multiLine)
{
    plat::CreateParams params;
    params.className = "RICHEDIT";
    params.style = editorStyle(visible, readOnly, border, multiLine);
    plat::clientRect(parent, params.rect);
    params.parent = parent;
    params.id = 0;
    create(params);
    stale();
    // The window holds whatever text it is given or typed: the engine's texts have no length
    // limit, so the control's own default of 32,767 characters goes (0: the largest).
    send(plat::em::limitText, 0);
    plat::LResult mask = send(plat::em::getEventMask);
    send(plat::em::setEventMask, 0, plat::LParam(uint32_t(mask) | 0x401u));
}

RichTextEditor::~RichTextEditor() = default;

void RichTextEditor::setStyle(const Ref<IEditStyle>& style)
{
    if (style.get() != m_style.get())
        m_style = style;
    applyStyle(true);
}

void RichTextEditor::moveTo(const plat::Rect& rect)
{
    plat::moveWindow(handle(), rect, true);
    applyStyle(true);
}

void RichTextEditor::applyStyle(bool withFont)
{
    if (!m_style)
        return;
    stale();
    Ref<IFontDef> fontDef = m_style->getFont();
    if (withFont) {
        int32_t height = -1;
        if (!m_multiLine && m_style->isAutoSize()) {
            plat::Rect client;
            plat::clientRect(handle(), client);
            height = client.bottom - client.top;
        }
        plat::Font made = createFontFromDef(fontDef, height);
        if (!made.isNull()) {
            m_font = made;
            send(plat::wm::setFont, plat::WParam(&m_font), 1);
        }
    }
    const Col24 back = m_style->getBackCol();
    const Col24 fore = m_style->getForeCol();
    plat::CharacterFormat format;
    send(plat::em::getCharacterFormat, plat::scf::defaultFormat, plat::LParam(&format));
    format.mask |= plat::cfm::color;
    format.effects &= ~plat::cfe::autoColor;
    format.textColor = toColorRef(fore);
    send(plat::em::setCharacterFormat, plat::scf::defaultFormat, plat::LParam(&format));
    send(plat::em::setBackgroundColor, 0, plat::LParam(toColorRef(back)));
    m_tabDistance = std::clamp<int32_t>(m_style->getTabDist(), 0, 10000);
    applyTabStops();
}

void RichTextEditor::applyTabStops()
{
    plat::CharacterRange kept;
    send(plat::em::exGetSelection, 0, plat::LParam(&kept));
    send(plat::em::setSelection, 0, -1);
    plat::ParagraphFormat paragraph;
    send(plat::em::getParagraphFormat, 0, plat::LParam(&paragraph));
    paragraph.mask |= plat::pfm::tabStops;
    paragraph.tabCount = plat::maxTabStops;
    for (int32_t i = 0; i < plat::maxTabStops; ++i)
        paragraph.tabs[i] = m_tabDistance * (i + 1);
    send(plat::em::setParagraphFormat, 0, plat::LParam(&paragraph));
    send(plat::em::exSetSelection, 0, plat::LParam(&kept));
}

void RichTextEditor::stale()
{
    m_redrawn = false;
    dueViews::mark(handle());
}

void RichTextEditor::redraw()
{
    if (m_redrawn)
        return;
    m_redrawn = true;
    plat::redrawWindow(handle(), nullptr, nullptr, plat::rdw::invalidate | plat::rdw::erase | plat::rdw::updateNow);
}

void RichTextEditor::setLines(const Ref<TextSequence>& lines)
{
    TextSequence* sequence = lines.get();
    if (!sequence)
        throwUndefined("TextSequence");
    stale();
    std::string text;
    bool first = true;
    for (TextElt* element : sequence->elts) {
        if (!first)
            text += "\r\n";
        first = false;
        text += element->str.get().c_str();
    }
    plat::sendWindowText(handle(), text);
    applyTabStops();
}

Str RichTextEditor::getText() const { return Str(plat::windowText(handle()).c_str()); }

void RichTextEditor::setText(const Str& text) { plat::sendWindowText(handle(), text.c_str()); }

void RichTextEditor::restoreText(const Str& text)
{
    m_restoring = true;
    plat::sendWindowText(handle(), text.c_str());
    m_restoring = false;
}

Ref<TextSequence> RichTextEditor::windowTextToSequence(plat::WindowHandle window)
{
    const std::string text = plat::windowText(window);
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    std::string line;
    for (size_t i = 0;; ++i) {
        if (i == text.size() || text[i] == '\r') {
            sequence->append(Str(line.c_str()));
            line.clear();
            if (i == text.size())
                break;
            continue;
        }
        if (text[i] == '\n')
            continue;
        if (line.size() == kLineCapacity) {
            sequence->append(Str(line.c_str()));
            line.clear();
        }
        line += text[i];
    }
    return sequence;
}

bool RichTextEditor::onChildNotify(plat::MessageId message, plat::WParam wParam, plat::LParam,
                                   plat::LResult& result)
{
    if (message != plat::wm::command || plat::highWord(wParam) != uint16_t(plat::en::change))
        return false;
    plat::swallowFailure([&] {
        if (plat::isWindowVisible(handle())) {
            applyStyle(false);
            send(plat::em::emptyUndoBuffer);
        }
        if (IMultiLineEditEventHandler* handler = m_handler.get(); handler && !m_restoring)
            handler->textEdited();
    });
    result = 0;
    return true;
}

void RichTextEditor::onRightButtonDown(uint32_t, plat::Point)
{
    defaultHandling();
    plat::setFocus(handle());
    plat::MenuHandle menu = plat::createPopupMenu();
    // Cut and Copy act on the selection: greyed while there is none.
    uint32_t start = 0, end = 0;
    send(plat::em::getSelection, plat::WParam(&start), plat::LParam(&end));
    const bool selected = start != end;
    if (!m_readOnly)
        appendMenuItem(menu, kCutCommand, translateMenuText(Str("Cut")), selected);
    appendMenuItem(menu, kCopyCommand, translateMenuText(Str("Copy")), selected);
    if (!m_readOnly)
        appendMenuItem(menu, kPasteCommand, translateMenuText(Str("Paste")), send(plat::em::canPaste, 0) != 0);
    appendMenuSeparator(menu);
    // A dictionary translates the item by its name "SelectAll"; untranslated it reads as words.
    Str selectAll = translateMenuText(Str("SelectAll"));
    if (selectAll == Str("SelectAll"))
        selectAll = Str("Select All");
    appendMenuItem(menu, kSelectAllCommand, selectAll, true);
    m_menuShowing = true;
    trackPopupMenu(menu, handle());
    m_menuShowing = false;
    plat::destroyMenu(menu);
}

bool RichTextEditor::onSetCursor(plat::WindowHandle window, int32_t hitTest, plat::MessageId mouseMessage)
{
    if (m_menuShowing)
        return false;
    return plat::WindowObject::onSetCursor(window, hitTest, mouseMessage);
}

bool RichTextEditor::onCommand(plat::WParam wParam, plat::LParam)
{
    switch (int32_t(wParam)) {
    case kCutCommand:
        send(plat::wm::cut);
        return true;
    case kCopyCommand:
        send(plat::wm::copy);
        return true;
    case kPasteCommand:
        send(plat::wm::paste);
        return true;
    case kSelectAllCommand:
        send(plat::em::setSelection, 0, -1);
        return true;
    default:
        return false;
    }
}

} // namespace vn
