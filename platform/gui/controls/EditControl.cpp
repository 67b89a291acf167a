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

bool isWordCharacter(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

} // namespace

EditControl::EditControl(WindowHandle window, EditKind kind)
    : NativeControl(window, ControlFont::Text), m_rich(kind == EditKind::Rich),
      m_limit(m_rich ? defaultRichEditTextLimit : defaultEditTextLimit),
      m_barsMadeWith(m_rich ? windowStyle(window) & (ws::verticalScroll | ws::horizontalScroll) : 0)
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

bool EditControl::replace(int32_t start, int32_t end, std::string_view insert, Origin origin, Undo undo)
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
    if (undo == Undo::Keep)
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

void EditControl::select(int32_t anchor, int32_t caret, Scroll scroll)
{
    anchor = normalise(anchor);
    caret = normalise(caret);
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    if (scroll != Scroll::None)
        ensureCaretVisible(scroll);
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

} // namespace plat
