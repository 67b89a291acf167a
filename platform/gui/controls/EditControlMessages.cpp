// The messages of the edit controls, family by family.
#include "platform/gui/controls/EditControl.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/DialogCode.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"

#include <algorithm>

namespace plat {

std::optional<LResult> EditControl::handleMessage(MessageId message, WParam wParam, LParam lParam)
{
    for (auto family : {&EditControl::windowMessage, &EditControl::textMessage, &EditControl::inputMessage,
                        &EditControl::lineMessage, &EditControl::editMessage})
        if (auto answer = (this->*family)(message, wParam, lParam))
            return answer;
    if (!m_rich)
        return std::nullopt;
    if (auto answer = richSelectionMessage(message, wParam, lParam))
        return answer;
    return richFormatMessage(message, wParam, lParam);
}

void EditControl::fontChanged()
{
    rebuildLines();
    updateScrollBars();
    if (m_focused) {
        createCaret(m_window, 1, lineHeight());
        showCaret(m_window);
    }
    placeCaret();
}

std::optional<LResult> EditControl::windowMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::create:
        updateScrollBars();
        return defaultProcedure(message, wParam, lParam);
    case wm::destroy:
        if (caretWindow() == m_window)
            destroyCaret();
        return 0;
    case wm::size:
        m_sized = true;
        updateScrollBars();
        ensureCaretVisible();
        placeCaret();
        return 0;
    case wm::nonClientPaint:
        defaultProcedure(message, wParam, lParam);
        m_bars.paint(m_window);
        return 0;
    case wm::getDialogCode:
        // A read-only field takes no typed characters.
        return LResult(dlgc::wantArrows | ((windowStyle(m_window) & es::readOnly) ? 0 : dlgc::wantChars));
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
    case wm::setCursor: {
        // The I-beam over the text, the arrow over the frame's scroll bars.
        WindowHandle parent = parentOf(m_window);
        if (parent && (windowStyle(m_window) & ws::child) && sendMessage(parent, wm::setCursor, wParam, lParam))
            return 1;
        if (int16_t(lowWord(uintptr_t(lParam))) != ht::client)
            return 0;
        Point point = cursorPosition();
        screenToClient(m_window, point);
        setCursor(standardCursor(client().contains(point) ? CursorShape::IBeam : CursorShape::Arrow));
        return 1;
    }
    default:
        return std::nullopt;
    }
}

// The whole text and the clipboard.
std::optional<LResult> EditControl::textMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::setText:
        setText(lParam ? std::string_view(reinterpret_cast<const char*>(lParam)) : std::string_view());
        return 1;
    case wm::getTextLength:
        return LResult(m_text.size());
    case wm::getText:
        return copyTextOut(m_text, wParam, lParam);
    case wm::cut:
        cut();
        return 0;
    case wm::copy:
        copy();
        return 0;
    case wm::paste:
        paste();
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<LResult> EditControl::inputMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::leftButtonDown:
    case wm::leftButtonDoubleClick:
    case wm::leftButtonUp:
    case wm::mouseMove:
        mouse(message, wParam, pointFromLParam(lParam));
        return 0;
    case wm::captureChanged:
        // Another window took the mouse (a box opened meanwhile): a selection or thumb drag
        // ends where it was, and later moves with no button held select nothing.
        if (captureWindow() != m_window)
            m_selecting = false;
        m_bars.captureChanged(m_window);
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
    default:
        return std::nullopt;
    }
}

// The selection, the lines and scrolling.
std::optional<LResult> EditControl::lineMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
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
            select(m_caret, m_caret, Scroll::None);
            return 1;
        }
        if (caret < 0)
            caret = int32_t(m_text.size());
        select(anchor, caret, Scroll::None);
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
    default:
        return std::nullopt;
    }
}

// Replacing, the limit, undo and read-only.
std::optional<LResult> EditControl::editMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case em::replaceSelection:
        replace(selectionStart(), selectionEnd(), lParam ? reinterpret_cast<const char*>(lParam) : "", Origin::Program,
                wParam ? Undo::Keep : Undo::Drop);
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
        return std::nullopt;
    }
}

std::optional<LResult> EditControl::richSelectionMessage(MessageId message, WParam wParam, LParam lParam)
{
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
            select(m_caret, m_caret, Scroll::None);
        else
            select(range->first, range->last < 0 ? int32_t(m_text.size()) : range->last, Scroll::None);
        return selectionEnd();
    }
    case em::getEventMask:
        return LResult(m_eventMask);
    case em::setEventMask: {
        uint32_t old = m_eventMask;
        m_eventMask = uint32_t(lParam);
        return LResult(old);
    }
    default:
        return std::nullopt;
    }
}

// The formats, which apply to the whole text.
std::optional<LResult> EditControl::richFormatMessage(MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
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
        return std::nullopt;
    }
}

} // namespace plat
