// RichTextEditor: the rich edit window of the text widgets, one line or several, read-only or
// editable, holding a text of any length. It gives the text the edit style's font, colours
// and tab stops, keeps no undo history, tells its handler every change of its text, and
// offers Cut, Copy, Paste and SelectAll on the right button. It never repaints by itself
// after a change: the owner's refresh pass calls redraw, which repaints once after each change.
//
// Change notifications reach the editor reflected by its parent, so the parent window (the
// control window of a text widget) must be a window object.
#pragma once

#include "core/Reference.h"
#include "platform/draw/Font.h"
#include "platform/gui/WindowObject.h"
#include "tokens/Sequences.h"
#include "tokens/StyleTokens.h"
#include "ui/WidgetControllers.h"

namespace vn {

class RichTextEditor : public plat::WindowObject {
public:
    static constexpr int32_t kCutCommand = 1000;
    static constexpr int32_t kCopyCommand = 1001;
    static constexpr int32_t kPasteCommand = 1002;
    static constexpr int32_t kSelectAllCommand = 1003;

    // Created at once over the parent's client rectangle; the handler is held weakly.
    RichTextEditor(plat::WindowHandle parent, const Ref<IMultiLineEditEventHandler>& handler, bool visible,
                   bool readOnly, bool border, bool multiLine);
    ~RichTextEditor() override;

    // Keeps the style and applies it with its font.
    void setStyle(const Ref<IEditStyle>& style);
    // Moves (repainting) and applies the style with its font again (an auto-sized font follows
    // the height).
    void moveTo(const plat::Rect& rect);
    // Repaints now when the window changed since its last repaint.
    void redraw();
    // One element a line, joined with CR LF. An empty reference raises ConcreteUndefinedExcep.
    void setLines(const Ref<TextSequence>& lines);

    Str getText() const;
    void setText(const Str& text);
    // Shows stored text given back to its processor: the change notification of the window
    // does not reach the handler, since the text is no edit.
    void restoreText(const Str& text);

    // The window's text as a new sequence, one line an element: a CR or the end of the text
    // closes a line (so an empty text gives one empty element), an LF is skipped. A line longer
    // than 999 characters is cut into elements of 999.
    static Ref<TextSequence> windowTextToSequence(plat::WindowHandle window);

    bool isRedrawn() const { return m_redrawn; }
    bool isReadOnly() const { return m_readOnly; }
    bool isMultiLine() const { return m_multiLine; }
    int32_t tabDistance() const { return m_tabDistance; }
    const plat::Font& font() const { return m_font; }

protected:
    bool onChildNotify(plat::MessageId message, plat::WParam wParam, plat::LParam lParam,
                       plat::LResult& result) override;
    void onRightButtonDown(uint32_t flags, plat::Point point) override;
    bool onSetCursor(plat::WindowHandle window, int32_t hitTest, plat::MessageId mouseMessage) override;
    bool onCommand(plat::WParam wParam, plat::LParam lParam) override;

private:
    void applyStyle(bool withFont);
    void applyTabStops();
    // The editor's look changed: redrawn at the next refresh pass of its view.
    void stale();

    WeakRef<IMultiLineEditEventHandler> m_handler;
    plat::Font m_font;
    int32_t m_tabDistance = 3000;
    Ref<IEditStyle> m_style;
    bool m_readOnly;
    bool m_multiLine;
    bool m_redrawn = true;
    bool m_menuShowing = false;
    bool m_restoring = false;
};

// The text translated through the engine manager's dictionary, or the text itself.
Str translateMenuText(const Str& text);

} // namespace vn
