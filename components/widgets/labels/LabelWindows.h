// The windows of the label processors and the painter they share.
//
//   LabelPainter     turns a label style and a height into a font, two positioners and four
//                    colours (re-read only when the style object or the height changes), and
//                    draws one text into one rectangle: the text cell in the background
//                    colour, the text's rectangle then excluded from the clip so that a later
//                    fill spares it.
//   LabelWind        one caption over the whole window, highlighted in the alternate colours.
//   MultiLabelsWind  a column of captions in equal rows with a gap between them, each row
//                    greyed or not by an enabled sequence, and a hit test of the rows.
//
// Neither window ever paints on its own: wm::paint only validates and clears upToDate, and the
// owning processor's refresh pass calls paint(), which draws while the flag is clear. Left
// presses and double clicks go to the owner through IClickable, so a double click reports two
// clicks.
#pragma once

#include "core/Reference.h"
#include "core/Str.h"
#include "platform/draw/DeviceContext.h"
#include "platform/gui/WindowObject.h"
#include "tokens/Sequences.h"
#include "tokens/StyleTokens.h"
#include "ui/UIObj.h"

#include <cstdint>

namespace vn {

class IClickable : public virtual Obj {
public:
    // A left press or double click at a point of the window's client area.
    virtual void clicked(plat::Point point) = 0;
};

class LabelPainter {
public:
    // Re-reads the style when the style object or the height (exact comparison) differs from
    // the ones last read; true when it did. With autoSize the font's cell is 85 % of the height,
    // else the font definition's own size.
    bool update(const Ref<ILabelStyle>& style, float height);
    // Draws the text at the positioners' offsets in rect, not clipped to rect; nothing without
    // a font. Disabled text blends 30 % of its colour with 70 % of the background.
    void drawText(const Str& text, const plat::Rect& rect, bool enabled, bool highlighted, bool fillBackground,
                  plat::DeviceContext& dc) const;

    const plat::Font& font() const { return m_font; }
    plat::ColorRef backColor() const { return m_backColor; }

private:
    WeakRef<ILabelStyle> m_style;   // never keeps the style alive
    float m_height = 0;
    plat::Font m_font;
    Ref<IPositioner> m_hPosit;
    Ref<IPositioner> m_vPosit;
    plat::ColorRef m_backColor = 0;
    plat::ColorRef m_foreColor = 0;
    plat::ColorRef m_altBackColor = 0;
    plat::ColorRef m_altForeColor = 0;
};

// What the two windows share: creation as a plain visible child, the client rectangle, the
// painter, the paint cycle and the clicks.
class LabelWindowBase : public plat::WindowObject, public UIObj {
public:
    ~LabelWindowBase() override;

    // Moves the window and asks for its repaint.
    void moveTo(const plat::Rect& rect);
    const plat::Rect& clientRect() const { return m_client; }
    const LabelPainter& painter() const { return m_painter; }
    // Holds the label style (when another object) and lets the painter read it.
    void setStyle(const Ref<ILabelStyle>& style);
    // Draws when upToDate was clear; each window says what.
    virtual void paint() = 0;

protected:
    // Creates the window at once; the owner is held weakly.
    LabelWindowBase(plat::WindowHandle parent, const Ref<IClickable>& clickable, const plat::Rect& rect);

    // The height the painter fits the font to: the client height.
    virtual float textHeight() const { return float(m_client.bottom - m_client.top); }
    // After every change of what the painter depends on: when it reads the style again, the
    // window is out of date.
    void relayout();

    void onPaint() override;
    void onSize(uint32_t type, int32_t width, int32_t height) override;
    void onLeftButtonDown(uint32_t flags, plat::Point point) override;
    void onLeftButtonDoubleClick(uint32_t flags, plat::Point point) override;

    plat::Rect m_client;
    LabelPainter m_painter;
    Ref<ILabelStyle> m_style;

private:
    WeakRef<IClickable> m_clickable;
};

class LabelWind : public LabelWindowBase {
public:
    LabelWind(plat::WindowHandle parent, const Ref<IClickable>& clickable, const plat::Rect& rect);

    // The caption and the highlight: each clears upToDate only when the value changes.
    void setCaption(const Str& text);
    void setHighlighted(bool on);
    const Str& caption() const { return m_caption; }
    bool isHighlighted() const { return m_highlighted; }

    // The caption over the whole client area, background filled.
    void paint() override;

private:
    Str m_caption;
    bool m_highlighted = false;
};

class MultiLabelsWind : public LabelWindowBase {
public:
    MultiLabelsWind(plat::WindowHandle parent, const Ref<IClickable>& clickable, const plat::Rect& rect);

    // The sequences are held, not copied; each call asks for a repaint.
    void setCaptions(const Ref<TextSequence>& captions);
    void setEnabled(const Ref<BooleanSequence>& enabled);
    // Values the owner has clamped already; each asks for a repaint.
    void setNrOfRows(int32_t rows);
    void setFirstRow(int32_t row);
    void setInterval(int32_t pixels);

    // The element number (firstRow + the row's index) of the row under the point; false
    // without captions, on a gap or past the last row.
    bool rowAt(plat::Point point, int32_t& row) const;
    // Row i (0-based) of the current layout.
    plat::Rect rowRect(int32_t index) const;
    float rowHeight() const;
    Ref<TextSequence> captions() const { return m_captions; }
    int32_t nrOfRows() const { return m_nrOfRows; }
    int32_t firstRow() const { return m_firstRow; }
    int32_t interval() const { return m_interval; }

    // The rows' texts, then the back colour over the rest of the client area.
    void paint() override;

protected:
    // The painter follows the row height (the font too with autoSize).
    float textHeight() const override { return rowHeight(); }

private:
    Ref<TextSequence> m_captions;
    Ref<BooleanSequence> m_enabled;
    int32_t m_nrOfRows = 1;
    int32_t m_firstRow = 1;
    int32_t m_interval = 0;
};

} // namespace vn
