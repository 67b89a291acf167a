// Layout, painting, caret placement, scrolling and the mouse of the edit controls.
#include "platform/gui/controls/EditControl.h"

#include "platform/draw/FontFace.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"

#include <algorithm>

namespace plat {

namespace {
constexpr int32_t margin = 1;           // between the frame and the text
constexpr int32_t defaultRichTab = 48;  // 720 twips
} // namespace

int32_t EditControl::lineHeight() const { return std::max(m_font.metrics().height, 1); }

int32_t EditControl::advance(uint8_t c) const
{
    FontFace* face = m_font.face();
    return face ? face->advance(c) : 8;
}

int32_t EditControl::nextTabStop(int32_t x) const
{
    for (int32_t stop : m_tabStops)
        if (stop > x)
            return stop;
    int32_t interval = m_rich ? defaultRichTab : 8 * std::max(m_font.metrics().averageCharWidth, 1);
    int32_t base = m_tabStops.empty() ? 0 : m_tabStops.back();
    return base + ((x - base) / interval + 1) * interval;
}

int32_t EditControl::xOf(int32_t position) const
{
    int32_t line = lineOf(position);
    int32_t x = 0;
    for (int32_t i = m_lineStarts[size_t(line)]; i < position; ++i) {
        char c = m_text[size_t(i)];
        x = c == '\t' ? nextTabStop(x) : x + advance(uint8_t(c));
    }
    return x;
}

int32_t EditControl::positionAtX(int32_t line, int32_t x) const
{
    line = std::clamp(line, 0, lineCount() - 1);
    int32_t position = m_lineStarts[size_t(line)];
    int32_t end = lineEnd(line);
    int32_t left = 0;
    for (; position < end; ++position) {
        char c = m_text[size_t(position)];
        int32_t right = c == '\t' ? nextTabStop(left) : left + advance(uint8_t(c));
        // A click in the right half of a character puts the caret after it.
        if (x < (left + right + 1) / 2)
            break;
        left = right;
    }
    return position;
}

Rect EditControl::textArea() const
{
    Rect client;
    clientRect(m_window, client);
    return textAreaIn(client);
}

Rect EditControl::textAreaIn(const Rect& client) const
{
    // The text keeps the margin from the sides; from a frame above and below too, when the
    // window is high enough for a line and both margins. A frameless window (the text widgets
    // draw their frame around it) puts the text's top on its top edge.
    const bool framed = (windowStyle(m_window) & ws::border) || (windowExStyle(m_window) & wsx::clientEdge);
    const int32_t vertical = framed && client.height() >= lineHeight() + 2 * margin ? margin : 0;
    return {client.left + margin, client.top + vertical, std::max(client.right - margin, client.left + margin),
            std::max(client.bottom - vertical, client.top + vertical)};
}

int32_t EditControl::positionAt(Point client) const
{
    Rect area = textArea();
    int32_t line = multiLine() ? m_firstLine + (client.y - area.top) / lineHeight() - (client.y < area.top ? 1 : 0) : 0;
    return positionAtX(line, client.x - area.left + m_xOffset);
}

int32_t EditControl::visibleLines() const { return std::max(textArea().height() / lineHeight(), 1); }

int32_t EditControl::linesInSight() const
{
    return std::max((textArea().height() + lineHeight() - 1) / lineHeight(), 1);
}

void EditControl::fitFrameBars()
{
    constexpr uint32_t bothBars = ws::verticalScroll | ws::horizontalScroll;
    if (!m_barsMadeWith || !m_sized || m_fittingBars)
        return;
    Rect place;
    if (!windowPlacement(m_window, place))
        return;
    const uint32_t style = windowStyle(m_window);
    const FrameInsets frame = frameInsets(style & ~bothBars, windowExStyle(m_window));
    const int32_t width = place.width() - frame.left - frame.right;
    const int32_t height = place.height() - frame.top - frame.bottom;
    const int32_t barWidth = systemMetric(sm::cxVerticalScroll);
    const int32_t barHeight = systemMetric(sm::cyHorizontalScroll);
    auto area = [&](bool vertical, bool horizontal) {
        return textAreaIn({0, 0, std::max(width - (vertical ? barWidth : 0), 0), std::max(height - (horizontal ? barHeight : 0), 0)});
    };
    // A bar needs room: a whole line above the horizontal one, the bar's own width of text
    // beside the vertical one.
    const bool roomBelow = (m_barsMadeWith & ws::horizontalScroll) && area(false, true).height() >= lineHeight();
    const bool roomBeside = (m_barsMadeWith & ws::verticalScroll) && area(true, false).width() >= barWidth;
    // Each bar takes room from the other's direction: a bar once needed stays needed, so two
    // rounds settle.
    bool vertical = false;
    bool horizontal = false;
    for (int round = 0; round < 2; ++round) {
        vertical = roomBeside && lineCount() > std::max(area(vertical, horizontal).height() / lineHeight(), 1);
        horizontal = roomBelow && m_widestLine >= area(vertical, horizontal).width();
    }
    const uint32_t wanted = (vertical ? ws::verticalScroll : 0) | (horizontal ? ws::horizontalScroll : 0);
    if ((style & bothBars) == wanted)
        return;
    // The new frame sends wm::size, which comes back here while the bars are being set.
    m_fittingBars = true;
    modifyStyle(m_window, bothBars & ~wanted, wanted, swp::frameChanged);
    m_fittingBars = false;
}

void EditControl::updateScrollBars()
{
    fitFrameBars();
    // No line stays scrolled out above while there is room below the last one.
    if (const int32_t lastFirst = std::max(lineCount() - visibleLines(), 0); multiLine() && m_firstLine > lastFirst) {
        m_firstLine = lastFirst;
        placeCaret();
        invalidate();
    }
    Rect area = textArea();
    m_bars.vertical.info = {0, std::max(lineCount() - 1, 0), uint32_t(visibleLines()), m_firstLine, m_firstLine};
    m_bars.vertical.normalise();
    m_bars.horizontal.info = {0, std::max(m_widestLine + 1, 0), uint32_t(std::max(area.width(), 1)), m_xOffset, m_xOffset};
    m_bars.horizontal.normalise();
}

void EditControl::scrollTo(int32_t firstLine, int32_t xOffset)
{
    int32_t lastFirst = std::max(lineCount() - visibleLines(), 0);
    firstLine = multiLine() ? std::clamp(firstLine, 0, lastFirst) : 0;
    xOffset = std::clamp(xOffset, 0, std::max(m_widestLine + 1 - (multiLine() ? textArea().width() : 0), 0));
    if (firstLine == m_firstLine && xOffset == m_xOffset)
        return;
    m_firstLine = firstLine;
    m_xOffset = xOffset;
    updateScrollBars();
    placeCaret();
    invalidate();
}

void EditControl::ensureCaretVisible(Scroll scroll)
{
    int32_t line = lineOf(m_caret);
    int32_t first = m_firstLine;
    if (multiLine()) {
        if (line < first)
            first = line;
        else if (line >= first + (scroll == Scroll::IntoSight ? linesInSight() : visibleLines()))
            first = line - visibleLines() + 1;
    }
    int32_t width = textArea().width();
    int32_t x = xOf(m_caret);
    int32_t offset = m_xOffset;
    if (x < offset)
        offset = std::max(x - width / 3, 0);
    else if (x >= offset + width)
        offset = x - width + width / 3;
    if (first != m_firstLine || offset != m_xOffset) {
        // Scrolling of a one-line control may go past the widest line while typing at its end.
        m_firstLine = first;
        m_xOffset = std::max(offset, 0);
        updateScrollBars();
        invalidate();
    }
    placeCaret();
}

void EditControl::placeCaret()
{
    if (caretWindow() != m_window)
        return;
    Rect area = textArea();
    int32_t line = lineOf(m_caret);
    setCaretPosition({area.left + xOf(m_caret) - m_xOffset, area.top + (line - m_firstLine) * lineHeight()});
}

void EditControl::paint(DeviceContext& dc, const Rect& client)
{
    ColorRef background = m_background.value_or(systemColor(readOnly() && !m_rich ? SystemColor::ButtonFace : SystemColor::Window));
    dc.fillSolidRect(client, background);
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    ColorRef text = (m_format.effects & cfe::autoColor) ? systemColor(SystemColor::WindowText) : m_format.textColor;
    dc.setTextColor(isWindowEnabled(m_window) ? text : systemColor(SystemColor::GrayText));
    bool showSelection = m_focused || (windowStyle(m_window) & es::noHideSelection);
    Rect area = textArea();
    dc.intersectClipRect(area);
    int32_t last = std::min(lineCount(), m_firstLine + visibleLines() + 1);
    for (int32_t line = multiLine() ? m_firstLine : 0; line < (multiLine() ? last : 1); ++line)
        drawLine(dc, line, area.top + (line - (multiLine() ? m_firstLine : 0)) * lineHeight(), showSelection);
}

void EditControl::drawLine(DeviceContext& dc, int32_t line, int32_t y, bool showSelection)
{
    Rect area = textArea();
    int32_t start = m_lineStarts[size_t(line)];
    int32_t end = lineEnd(line);
    int32_t selectedFrom = showSelection ? selectionStart() : end;
    int32_t selectedTo = showSelection ? selectionEnd() : end;
    ColorRef normal = dc.textColor();
    int32_t left = area.left - m_xOffset;
    int32_t x = 0;
    // Runs of characters without tabs, each wholly inside or outside the selection.
    for (int32_t i = start; i < end && x - m_xOffset <= area.width();) {
        bool selected = i >= selectedFrom && i < selectedTo;
        if (m_text[size_t(i)] == '\t') {
            int32_t next = nextTabStop(x);
            if (selected)
                dc.fillSolidRect({left + x, y, left + next, y + lineHeight()}, systemColor(SystemColor::Highlight));
            x = next;
            ++i;
            continue;
        }
        int32_t limit = std::min(selected ? selectedTo : (i < selectedFrom ? selectedFrom : end), end);
        int32_t runEnd = i;
        int32_t right = x;
        // Glyphs are drawn only for what is in sight, however long the line: characters wholly
        // left of the text area are passed over, and the run ends at its right edge.
        while (runEnd < limit && m_text[size_t(runEnd)] != '\t' && right - m_xOffset <= area.width()) {
            right += advance(uint8_t(m_text[size_t(runEnd++)]));
            if (right < m_xOffset) {
                i = runEnd;
                x = right;
            }
        }
        if (runEnd > i) {
            if (selected) {
                dc.fillSolidRect({left + x, y, left + right, y + lineHeight()}, systemColor(SystemColor::Highlight));
                dc.setTextColor(systemColor(SystemColor::HighlightText));
            }
            dc.textOut(left + x, y, std::string_view(m_text).substr(size_t(i), size_t(runEnd - i)));
            dc.setTextColor(normal);
        }
        x = right;
        i = runEnd;
    }
}

void EditControl::scroll(bool vertical, int32_t code)
{
    if (vertical) {
        if (auto first = scrollTarget(code, {m_firstLine, 1, std::max(visibleLines() - 1, 1), lineCount(), m_bars.trackPosition()}))
            scrollTo(*first, m_xOffset);
        return;
    }
    int32_t step = std::max(m_font.metrics().averageCharWidth, 1);
    int32_t page = std::max(textArea().width() - step, step);
    if (auto offset = scrollTarget(code, {m_xOffset, step, page, m_widestLine, m_bars.trackPosition()}))
        scrollTo(m_firstLine, *offset);
}

void EditControl::mouse(MessageId message, WParam wParam, Point point)
{
    if (!m_selecting && m_bars.routeMouse(m_window, message, point))
        return;
    switch (message) {
    case wm::leftButtonDown: {
        if (focusWindow() != m_window)
            setFocus(m_window);
        int32_t position = positionAt(point);
        m_desiredX = -1;
        select((wParam & mk::shift) ? m_anchor : position, position, Scroll::IntoSight);
        m_selecting = true;
        setCapture(m_window);
        break;
    }
    case wm::leftButtonDoubleClick: {
        int32_t position = positionAt(point);
        int32_t from = position;
        int32_t to = position;
        while (from > 0 && m_text[size_t(from) - 1] != ' ' && m_text[size_t(from) - 1] != '\t' &&
               m_text[size_t(from) - 1] != '\n' && m_text[size_t(from) - 1] != '\r')
            --from;
        to = std::max(to, from);
        while (to < int32_t(m_text.size()) && m_text[size_t(to)] != ' ' && m_text[size_t(to)] != '\t' &&
               m_text[size_t(to)] != '\r' && m_text[size_t(to)] != '\n')
            ++to;
        select(from, to, Scroll::IntoSight);
        m_selecting = true;
        setCapture(m_window);
        break;
    }
    case wm::mouseMove:
        if (m_selecting)
            select(m_anchor, positionAt(point), Scroll::IntoSight);
        break;
    case wm::leftButtonUp:
        if (m_selecting) {
            m_selecting = false;
            if (captureWindow() == m_window)
                releaseCapture();
        }
        break;
    default:
        break;
    }
}

} // namespace plat
