// The edit control ("EDIT") and the rich edit control ("RICHEDIT"): one 8-bit text with a
// caret and a selection, edited by keys, mouse and clipboard, one line or many (lines end in
// CR LF; a lone CR or LF also ends a line), scrolled through its frame's scroll bars.
//
// Change notification: every change made by typing, deleting, cutting, pasting or
// em::replaceSelection sends en::change; a text set through wm::setText sends it from a
// one-line control and not from a multi-line one. The rich edit control sends it only while
// its event mask holds enm::change. The rich edit control shows the frame's scroll bars of its
// style only while the text needs them (more lines or a wider line than it shows), and never a
// bar that would leave less than one whole line of text. It adds the event mask, a default
// character format (text colour), a background colour, tab stops from a paragraph format (in
// twips) and range selection messages; its formats apply to the whole text.
//
// Texts are bounded by the control's limit (30,000 bytes for an edit control, 32,767 for a
// rich edit control, until em::limitText or em::exLimitText sets another, at most
// maxEditTextLimit), a text set by the program included: whatever goes beyond is cut off.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/NativeControl.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

constexpr int32_t defaultEditTextLimit = 30000;
constexpr int32_t defaultRichEditTextLimit = 32767;
// The largest text positions of 32 bits can address; em::limitText of 0 sets it.
constexpr int32_t maxEditTextLimit = 0x7FFFFFFE;

enum class EditKind { Plain, Rich };

class EditControl final : public NativeControl {
public:
    EditControl(WindowHandle window, EditKind kind);

private:
    enum class Origin { User, Program, SetText };
    enum class Undo { Keep, Drop };     // whether a replacement can be undone
    // Whether a selection brings the caret into view: its whole line (keys), or only when no
    // part of its line is in view (the mouse: a press on what is shown moves nothing).
    enum class Scroll { ToCaret, IntoSight, None };

    // --- text model (EditControl.cpp) -----------------------------------------------------
    bool multiLine() const;
    bool readOnly() const;
    void rebuildLines();
    int32_t lineCount() const { return int32_t(m_lineStarts.size()); }
    int32_t lineOf(int32_t position) const;
    int32_t lineEnd(int32_t line) const; // where its break (or the text) begins
    int32_t breakLength(int32_t position) const;
    int32_t normalise(int32_t position) const;
    int32_t nextPosition(int32_t position) const;
    int32_t previousPosition(int32_t position) const;
    int32_t wordStart(int32_t position) const;
    int32_t wordEnd(int32_t position) const;
    int32_t selectionStart() const { return std::min(m_anchor, m_caret); }
    int32_t selectionEnd() const { return std::max(m_anchor, m_caret); }

    void setText(std::string_view text);
    // Replaces start .. end by `insert` as far as the limit allows; answers whether anything changed.
    bool replace(int32_t start, int32_t end, std::string_view insert, Origin origin, Undo undo = Undo::Keep);
    void replaceSelection(std::string_view insert, Origin origin) { replace(selectionStart(), selectionEnd(), insert, origin); }
    // Keys bring the caret's line into view, the mouse only a line out of sight; selections set
    // by messages do not scroll (the caller asks with em::scrollCaret).
    void select(int32_t anchor, int32_t caret, Scroll scroll = Scroll::ToCaret);
    void notify(int32_t code);
    void copy();
    void cut();
    void paste();
    void undo();
    void keyDown(uint8_t key);
    void character(uint8_t c);

    // --- view (EditControlView.cpp) --------------------------------------------------------
    int32_t lineHeight() const;
    int32_t advance(uint8_t c) const;
    int32_t nextTabStop(int32_t x) const;
    // Pixel offset of a position from the start of its line.
    int32_t xOf(int32_t position) const;
    int32_t positionAtX(int32_t line, int32_t x) const;
    int32_t positionAt(Point client) const;
    int32_t visibleLines() const;
    // The lines in view at least in part (a last one may be cut by the text area's bottom).
    int32_t linesInSight() const;
    Rect textArea() const;
    // Where the text lies in a client rectangle of that size.
    Rect textAreaIn(const Rect& client) const;
    // A rich edit control shows the frame's bars it was made with only while its text needs
    // them, and leaves out a bar that would leave no whole line of text above or beside it.
    void fitFrameBars();
    // Fits the frame's bars, scrolls back a first line that leaves room below the last, and
    // gives the bars the text's range and position.
    void updateScrollBars();
    void scrollTo(int32_t firstLine, int32_t xOffset);
    void ensureCaretVisible(Scroll scroll = Scroll::ToCaret);
    void placeCaret();
    void paint(DeviceContext& dc, const Rect& client) override;
    void drawLine(DeviceContext& dc, int32_t line, int32_t y, bool showSelection);
    void scroll(bool vertical, int32_t code);
    void mouse(MessageId message, WParam wParam, Point point);

    // --- messages (EditControlMessages.cpp), in the order handleMessage offers them ---------
    std::optional<LResult> handleMessage(MessageId message, WParam wParam, LParam lParam) override;
    std::optional<LResult> windowMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> textMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> inputMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> lineMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> editMessage(MessageId message, WParam wParam, LParam lParam);
    // Rich edit controls only.
    std::optional<LResult> richSelectionMessage(MessageId message, WParam wParam, LParam lParam);
    std::optional<LResult> richFormatMessage(MessageId message, WParam wParam, LParam lParam);
    void fontChanged() override;

    bool m_rich;
    std::string m_text;
    std::vector<int32_t> m_lineStarts{0};
    int32_t m_widestLine = 0;
    int32_t m_anchor = 0;
    int32_t m_caret = 0;
    int32_t m_desiredX = -1; // kept through up and down moves
    int32_t m_limit;
    bool m_modified = false;
    struct UndoStep {
        std::string text;
        int32_t anchor = 0;
        int32_t caret = 0;
    };
    std::optional<UndoStep> m_undo;

    uint32_t m_eventMask = 0;
    CharacterFormat m_format{cfm::color, cfe::autoColor, 0};
    std::optional<ColorRef> m_background; // none: the system's window colour
    std::vector<int32_t> m_tabStops;       // pixels
    int32_t m_firstLine = 0;
    int32_t m_xOffset = 0;
    FrameScrollBars m_bars;
    uint32_t m_barsMadeWith = 0; // the frame's bars of a rich edit control's first style
    bool m_sized = false;        // the bars fit the text from the first wm::size on
    bool m_fittingBars = false;
    bool m_selecting = false;
    bool m_focused = false;
};

} // namespace plat
