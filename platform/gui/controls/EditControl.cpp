#include "platform/gui/controls/EditControl.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

ControlTable<EditControl> s_edits;

LResult dispatch(WindowHandle window, MessageId message, WParam wParam, LParam lParam, bool rich)
{
    if (message == wm::create)
        s_edits.add(window, std::make_shared<EditControl>(window, rich));
    auto control = s_edits.find(window);
    if (!control)
        return defaultWindowProcedure(window, message, wParam, lParam);
    LResult result = control->handle(message, wParam, lParam);
    if (message == wm::nonClientDestroy)
        s_edits.remove(window);
    return result;
}

bool isWordCharacter(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

} // namespace

LResult EditControl::editProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    return dispatch(window, message, wParam, lParam, false);
}

LResult EditControl::richEditProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    return dispatch(window, message, wParam, lParam, true);
}

EditControl::EditControl(WindowHandle window, bool rich)
    : m_window(window), m_rich(rich), m_limit(rich ? defaultRichEditTextLimit : defaultEditTextLimit),
      m_font(Font::defaultFont())
{
    std::string initial = windowText(window);
    m_text = initial.substr(0, size_t(m_limit));
    rebuildLines();
    if (m_text.size() != initial.size())
        setWindowText(window, m_text);
}

// --- text model ---------------------------------------------------------------------------

bool EditControl::multiLine() const { return (windowStyle(m_window) & es::multiLine) != 0; }
bool EditControl::readOnly() const { return (windowStyle(m_window) & es::readOnly) != 0; }

void EditControl::rebuildLines()
{
    m_lineStarts.assign(1, 0);
    m_widestLine = 0;
    int32_t size = int32_t(m_text.size());
    int32_t width = 0;
    bool multi = multiLine();
    for (int32_t i = 0; i < size;) {
        int32_t length = multi ? breakLength(i) : 0;
        if (length) {
            m_widestLine = std::max(m_widestLine, width);
            width = 0;
            i += length;
            m_lineStarts.push_back(i);
            continue;
        }
        width = m_text[size_t(i)] == '\t' ? nextTabStop(width) : width + advance(uint8_t(m_text[size_t(i)]));
        ++i;
    }
    m_widestLine = std::max(m_widestLine, width);
}

int32_t EditControl::lineOf(int32_t position) const
{
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return std::max(int32_t(it - m_lineStarts.begin()) - 1, 0);
}

int32_t EditControl::lineEnd(int32_t line) const
{
    if (line + 1 >= lineCount())
        return int32_t(m_text.size());
    int32_t next = m_lineStarts[size_t(line) + 1];
    return next - ((next >= 2 && m_text[size_t(next) - 2] == '\r' && m_text[size_t(next) - 1] == '\n') ? 2 : 1);
}

int32_t EditControl::breakLength(int32_t position) const
{
    if (position < 0 || position >= int32_t(m_text.size()))
        return 0;
    char c = m_text[size_t(position)];
    if (c == '\r')
        return position + 1 < int32_t(m_text.size()) && m_text[size_t(position) + 1] == '\n' ? 2 : 1;
    return c == '\n' ? 1 : 0;
}

int32_t EditControl::normalise(int32_t position) const
{
    position = std::clamp(position, 0, int32_t(m_text.size()));
    // Never between the CR and the LF of one line break.
    if (position > 0 && position < int32_t(m_text.size()) && m_text[size_t(position)] == '\n' &&
        m_text[size_t(position) - 1] == '\r')
        --position;
    return position;
}

int32_t EditControl::nextPosition(int32_t position) const
{
    if (position >= int32_t(m_text.size()))
        return position;
    int32_t length = multiLine() ? breakLength(position) : 0;
    return position + std::max(length, 1);
}

int32_t EditControl::previousPosition(int32_t position) const
{
    if (position <= 0)
        return 0;
    if (position >= 2 && multiLine() && m_text[size_t(position) - 2] == '\r' && m_text[size_t(position) - 1] == '\n')
        return position - 2;
    return position - 1;
}

int32_t EditControl::wordStart(int32_t position) const
{
    while (position > 0 && !isWordCharacter(m_text[size_t(position) - 1]))
        --position;
    while (position > 0 && isWordCharacter(m_text[size_t(position) - 1]))
        --position;
    return position;
}

int32_t EditControl::wordEnd(int32_t position) const
{
    int32_t size = int32_t(m_text.size());
    while (position < size && isWordCharacter(m_text[size_t(position)]))
        ++position;
    while (position < size && (m_text[size_t(position)] == ' ' || m_text[size_t(position)] == '\t'))
        ++position;
    return position;
}

void EditControl::notify(int32_t code)
{
    if (code == en::change && m_rich && !(m_eventMask & enm::change))
        return;
    notifyParent(m_window, code);
}

void EditControl::setText(std::string_view text)
{
    m_text.assign(text.substr(0, size_t(m_limit)));
    m_anchor = m_caret = 0;
    m_firstLine = 0;
    m_xOffset = 0;
    m_desiredX = -1;
    m_undo.reset();
    m_modified = false;
    rebuildLines();
    setWindowText(m_window, m_text);
    updateScrollBars();
    placeCaret();
    invalidate();
    if (!multiLine())
        notify(en::change);
}

bool EditControl::replace(int32_t start, int32_t end, std::string_view insert, Origin origin, bool keepUndo)
{
    start = normalise(start);
    end = std::max(normalise(end), start);
    std::string_view accepted = insert;
    if (!multiLine()) {
        // One line takes only the first line of what comes in.
        size_t cut = accepted.find_first_of("\r\n");
        if (cut != std::string_view::npos)
            accepted = accepted.substr(0, cut);
    }
    int64_t room = int64_t(m_limit) - (int64_t(m_text.size()) - (end - start));
    bool truncated = int64_t(accepted.size()) > room;
    if (truncated) {
        accepted = accepted.substr(0, size_t(std::max<int64_t>(room, 0)));
        // Keep a CR LF whole.
        if (!accepted.empty() && accepted.back() == '\r' && accepted.size() < insert.size() && insert[accepted.size()] == '\n')
            accepted.remove_suffix(1);
    }
    if (start == end && accepted.empty()) {
        if (truncated)
            notify(en::maxText);
        return false;
    }
    if (keepUndo)
        m_undo = UndoStep{m_text, m_anchor, m_caret};
    m_text.replace(size_t(start), size_t(end - start), accepted);
    m_anchor = m_caret = start + int32_t(accepted.size());
    m_desiredX = -1;
    m_modified = true;
    rebuildLines();
    setWindowText(m_window, m_text);
    updateScrollBars();
    ensureCaretVisible();
    invalidate();
    if (truncated)
        notify(en::maxText);
    if (origin != Origin::SetText || !multiLine())
        notify(en::change);
    return true;
}

void EditControl::select(int32_t anchor, int32_t caret, bool scroll)
{
    anchor = normalise(anchor);
    caret = normalise(caret);
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    if (scroll)
        ensureCaretVisible();
    placeCaret();
    invalidate();
}

void EditControl::copy()
{
    if (selectionStart() < selectionEnd())
        setClipboardText(std::string_view(m_text).substr(size_t(selectionStart()), size_t(selectionEnd() - selectionStart())));
}

void EditControl::cut()
{
    if (readOnly() || selectionStart() == selectionEnd())
        return;
    copy();
    replaceSelection({}, Origin::User);
}

void EditControl::paste()
{
    if (readOnly())
        return;
    if (auto text = clipboardText())
        replaceSelection(*text, Origin::User);
}

void EditControl::undo()
{
    if (!m_undo || readOnly())
        return;
    UndoStep step = std::move(*m_undo);
    // Undo undoes itself: the text before it becomes the next undo step.
    m_undo = UndoStep{m_text, m_anchor, m_caret};
    m_text = std::move(step.text);
    m_modified = true;
    rebuildLines();
    m_anchor = normalise(step.anchor);
    m_caret = normalise(step.caret);
    setWindowText(m_window, m_text);
    updateScrollBars();
    ensureCaretVisible();
    invalidate();
    notify(en::change);
}

void EditControl::keyDown(uint8_t key)
{
    bool shift = keyState(vk::shift) < 0;
    bool control = keyState(vk::control) < 0;
    int32_t caret = m_caret;
    int32_t line = lineOf(caret);
    auto moveTo = [&](int32_t position, bool keepDesiredX = false) {
        int32_t desired = m_desiredX;
        select(shift ? m_anchor : position, position);
        m_desiredX = keepDesiredX ? desired : -1;
    };
    auto vertical = [&](int32_t lines) {
        if (m_desiredX < 0)
            m_desiredX = xOf(caret);
        int32_t target = std::clamp(line + lines, 0, lineCount() - 1);
        moveTo(positionAtX(target, m_desiredX), true);
    };
    switch (key) {
    case vk::left:
        if (!shift && selectionStart() != selectionEnd() && !control)
            moveTo(selectionStart());
        else
            moveTo(control ? wordStart(caret) : previousPosition(caret));
        break;
    case vk::right:
        if (!shift && selectionStart() != selectionEnd() && !control)
            moveTo(selectionEnd());
        else
            moveTo(control ? wordEnd(caret) : nextPosition(caret));
        break;
    case vk::up:
        if (multiLine())
            vertical(-1);
        else
            moveTo(previousPosition(caret));
        break;
    case vk::down:
        if (multiLine())
            vertical(1);
        else
            moveTo(nextPosition(caret));
        break;
    case vk::prior:
        if (multiLine())
            vertical(-std::max(visibleLines() - 1, 1));
        break;
    case vk::next:
        if (multiLine())
            vertical(std::max(visibleLines() - 1, 1));
        break;
    case vk::home:
        moveTo(control ? 0 : m_lineStarts[size_t(line)]);
        break;
    case vk::end:
        moveTo(control ? int32_t(m_text.size()) : lineEnd(line));
        break;
    case vk::deleteKey:
        if (readOnly())
            break;
        if (shift)
            cut();
        else if (selectionStart() != selectionEnd())
            replaceSelection({}, Origin::User);
        else if (caret < int32_t(m_text.size()))
            replace(caret, nextPosition(caret), {}, Origin::User);
        break;
    case vk::insert:
        if (control)
            copy();
        else if (shift)
            paste();
        break;
    default:
        break;
    }
}

void EditControl::character(uint8_t c)
{
    switch (c) {
    case 1: // Ctrl+A
        select(0, int32_t(m_text.size()));
        return;
    case 3: // Ctrl+C
        copy();
        return;
    case 22: // Ctrl+V
        paste();
        return;
    case 24: // Ctrl+X
        cut();
        return;
    case 26: // Ctrl+Z
        undo();
        return;
    default:
        break;
    }
    if (readOnly())
        return;
    if (c == '\b') {
        if (selectionStart() != selectionEnd())
            replaceSelection({}, Origin::User);
        else if (m_caret > 0)
            replace(previousPosition(m_caret), m_caret, {}, Origin::User);
        return;
    }
    if (c == '\r') {
        if (multiLine())
            replaceSelection("\r\n", Origin::User);
        return;
    }
    if (c == '\t') {
        if (multiLine())
            replaceSelection("\t", Origin::User);
        return;
    }
    if (c < 0x20 || c == 0x7F)
        return;
    char text = char(c);
    replaceSelection(std::string_view(&text, 1), Origin::User);
}

// --- messages -------------------------------------------------------------------------------

LResult EditControl::handle(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::create:
        updateScrollBars();
        return defaultWindowProcedure(m_window, message, wParam, lParam);
    case wm::destroy:
        if (caretWindow() == m_window)
            destroyCaret();
        return 0;
    case wm::setText:
        setText(lParam ? std::string_view(reinterpret_cast<const char*>(lParam)) : std::string_view());
        return 1;
    case wm::getTextLength:
        return LResult(m_text.size());
    case wm::getText: {
        if (!lParam || wParam == 0)
            return 0;
        size_t n = std::min<size_t>(m_text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), m_text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LResult(n);
    }
    case wm::setFont: {
        const Font* font = reinterpret_cast<const Font*>(wParam);
        m_font = font && !font->isNull() ? *font : Font::defaultFont();
        rebuildLines();
        updateScrollBars();
        if (m_focused) {
            createCaret(m_window, 1, lineHeight());
            showCaret(m_window);
        }
        placeCaret();
        if (lParam)
            invalidate();
        return 0;
    }
    case wm::getFont:
        return LResult(&m_font);
    case wm::size:
        updateScrollBars();
        ensureCaretVisible();
        placeCaret();
        return 0;
    case wm::paint:
        paint();
        return 0;
    case wm::eraseBackground:
        return 1;
    case wm::nonClientPaint:
        defaultWindowProcedure(m_window, message, wParam, lParam);
        m_bars.paint(m_window);
        return 0;
    case wm::setFocus:
        m_focused = true;
        createCaret(m_window, 1, lineHeight());
        placeCaret();
        showCaret(m_window);
        invalidate();
        notify(en::setFocus);
        return 0;
    case wm::killFocus:
        m_focused = false;
        if (caretWindow() == m_window)
            destroyCaret();
        invalidate();
        notify(en::killFocus);
        return 0;
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick:
    case wm::leftButtonUp:
    case wm::mouseMove:
        mouse(message, wParam, pointFromLParam(lParam));
        return 0;
    case wm::mouseWheel: {
        int32_t delta = int16_t(highWord(wParam));
        // A notch (120) scrolls three lines.
        for (int32_t steps = std::abs(delta) / 40; steps > 0 && multiLine(); --steps)
            scroll(true, delta > 0 ? sb::lineUp : sb::lineDown);
        return 0;
    }
    case wm::verticalScroll:
    case wm::horizontalScroll:
        scroll(message == wm::verticalScroll, int32_t(lowWord(wParam)));
        return 0;
    case wm::keyDown:
        keyDown(uint8_t(wParam));
        return 0;
    case wm::character:
        character(uint8_t(wParam));
        return 0;
    case wm::cut:
        cut();
        return 0;
    case wm::copy:
        copy();
        return 0;
    case wm::paste:
        paste();
        return 0;
    case wm::enable:
        invalidate();
        return 0;
    case wm::setCursor: {
        // The I-beam over the text, the arrow over the frame's scroll bars.
        WindowHandle parent = parentOf(m_window);
        if (parent && (windowStyle(m_window) & ws::child) && sendMessage(parent, wm::setCursor, wParam, lParam))
            return 1;
        if (int16_t(lowWord(uintptr_t(lParam))) != ht::client)
            return 0;
        Point point = cursorPosition();
        screenToClient(m_window, point);
        Rect client;
        clientRect(m_window, client);
        setCursor(standardCursor(client.contains(point) ? CursorShape::IBeam : CursorShape::Arrow));
        return 1;
    }

    case em::getSelection: {
        auto start = uint32_t(selectionStart());
        auto end = uint32_t(selectionEnd());
        if (wParam)
            *reinterpret_cast<uint32_t*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<uint32_t*>(lParam) = end;
        return makeLParam(int32_t(start), int32_t(end));
    }
    case em::setSelection: {
        int32_t anchor = int32_t(wParam);
        int32_t caret = int32_t(lParam);
        if (anchor == -1) {
            select(m_caret, m_caret, false);
            return 1;
        }
        if (caret < 0)
            caret = int32_t(m_text.size());
        select(anchor, caret, false);
        return 1;
    }
    case em::lineScroll:
        if (multiLine()) {
            int64_t first = int64_t(m_firstLine) + int32_t(lParam);
            int64_t offset = int64_t(m_xOffset) + int64_t(int32_t(wParam)) * std::max(m_font.metrics().averageCharWidth, 1);
            scrollTo(int32_t(std::clamp<int64_t>(first, 0, lineCount())),
                     int32_t(std::clamp<int64_t>(offset, 0, int64_t(m_widestLine) + 1)));
        }
        return 1;
    case em::scrollCaret:
        ensureCaretVisible();
        return 1;
    case em::getModify:
        return m_modified ? 1 : 0;
    case em::setModify:
        m_modified = wParam != 0;
        return 0;
    case em::getLineCount:
        return lineCount();
    case em::lineIndex: {
        int32_t line = int32_t(wParam) < 0 ? lineOf(m_caret) : int32_t(wParam);
        return line < lineCount() ? m_lineStarts[size_t(line)] : -1;
    }
    case em::lineLength: {
        int32_t index = int32_t(wParam) < 0 ? m_caret : std::min(int32_t(wParam), int32_t(m_text.size()));
        int32_t line = lineOf(index);
        return lineEnd(line) - m_lineStarts[size_t(line)];
    }
    case em::lineFromCharacter:
        return lineOf(int32_t(wParam) < 0 ? m_caret : std::min(int32_t(wParam), int32_t(m_text.size())));
    case em::getFirstVisibleLine:
        return multiLine() ? m_firstLine : positionAtX(0, m_xOffset);
    case em::replaceSelection:
        replace(selectionStart(), selectionEnd(), lParam ? reinterpret_cast<const char*>(lParam) : "", Origin::Program,
                wParam != 0);
        return 0;
    case em::limitText:
    case em::exLimitText: {
        int64_t limit = message == em::limitText ? int64_t(wParam) : int64_t(lParam);
        if (limit <= 0)
            limit = message == em::exLimitText ? 65536 : maxEditTextLimit;
        m_limit = int32_t(std::min<int64_t>(limit, maxEditTextLimit));
        return 0;
    }
    case em::getLimitText:
        return m_limit;
    case em::canUndo:
        return m_undo ? 1 : 0;
    case em::undo:
        undo();
        return 1;
    case em::emptyUndoBuffer:
        m_undo.reset();
        return 0;
    case em::setReadOnly:
        modifyStyle(m_window, wParam ? 0 : es::readOnly, wParam ? es::readOnly : 0);
        invalidate();
        return 1;
    default:
        break;
    }
    if (m_rich) {
        switch (message) {
        case em::canPaste:
            return clipboardHasText() ? 1 : 0;
        case em::exGetSelection:
            if (auto* range = reinterpret_cast<CharacterRange*>(lParam))
                *range = {selectionStart(), selectionEnd()};
            return 0;
        case em::exSetSelection: {
            auto* range = reinterpret_cast<const CharacterRange*>(lParam);
            if (!range)
                return selectionEnd();
            if (range->first < 0)
                select(m_caret, m_caret, false);
            else
                select(range->first, range->last < 0 ? int32_t(m_text.size()) : range->last, false);
            return selectionEnd();
        }
        case em::getEventMask:
            return LResult(m_eventMask);
        case em::setEventMask: {
            uint32_t old = m_eventMask;
            m_eventMask = uint32_t(lParam);
            return LResult(old);
        }
        case em::getCharacterFormat:
            if (auto* format = reinterpret_cast<CharacterFormat*>(lParam))
                *format = m_format;
            return LResult(m_format.mask);
        case em::setCharacterFormat: {
            auto* format = reinterpret_cast<const CharacterFormat*>(lParam);
            if (!format)
                return 0;
            if (format->mask & cfm::color) {
                m_format.effects = (m_format.effects & ~cfe::autoColor) | (format->effects & cfe::autoColor);
                m_format.textColor = format->textColor;
            }
            invalidate();
            return 1;
        }
        case em::setBackgroundColor: {
            ColorRef old = m_background.value_or(systemColor(SystemColor::Window));
            if (wParam)
                m_background.reset();
            else
                m_background = ColorRef(lParam);
            invalidate();
            return LResult(old);
        }
        case em::getParagraphFormat:
            if (auto* format = reinterpret_cast<ParagraphFormat*>(lParam)) {
                *format = {};
                format->mask = pfm::tabStops;
                format->tabCount = int16_t(m_tabStops.size());
                for (size_t i = 0; i < m_tabStops.size(); ++i)
                    format->tabs[i] = m_tabStops[i] * twipsPerPixel;
            }
            return LResult(pfm::tabStops);
        case em::setParagraphFormat: {
            auto* format = reinterpret_cast<const ParagraphFormat*>(lParam);
            if (!format || !(format->mask & pfm::tabStops))
                return format ? 1 : 0;
            m_tabStops.clear();
            int32_t count = std::clamp<int32_t>(format->tabCount, 0, maxTabStops);
            for (int32_t i = 0; i < count; ++i) {
                int32_t stop = format->tabs[i] / twipsPerPixel;
                if (stop > 0 && (m_tabStops.empty() || stop > m_tabStops.back()))
                    m_tabStops.push_back(stop);
            }
            rebuildLines();
            updateScrollBars();
            placeCaret();
            invalidate();
            return 1;
        }
        default:
            break;
        }
    }
    return defaultWindowProcedure(m_window, message, wParam, lParam);
}

} // namespace plat
