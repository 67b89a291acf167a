// Widget style tokens: each token is itself its style. Carriers link the very objects given and
// copy the values; the ...DefaultTk forms are complete after their constructor and read as
// their description. Style text forms are those descriptions (carriers show "").
#pragma once

#include "core/Atom.h"
#include "core/Col24.h"
#include "core/Links.h"
#include "core/Token.h"
#include "core/ValueTypes.h"
#include "tokens/FontTokens.h"
#include "tokens/StyleOptions.h"

namespace vn {

class IFramedWidgetStyle : public virtual Obj {
public:
    virtual Ref<IBorderStyle> getBorderStyle() = 0;
};

class IButtonStyle : public virtual Obj {
public:
    virtual Ref<IFontDef> getFont() = 0;
    virtual Col24 getForeCol() = 0;
};

class ILabelStyle : public virtual IFramedWidgetStyle {
public:
    virtual Ref<IFontDef> getFont() = 0;
    virtual Col24 getBackCol() = 0;
    virtual Col24 getForeCol() = 0;
    virtual Col24 getAltBackCol() = 0;
    virtual Col24 getAltForeCol() = 0;
    virtual bool isAutoSize() = 0;
    virtual Ref<IPositioner> getHPosit() = 0;
    virtual Ref<IPositioner> getVPosit() = 0;
};

class IEditStyle : public virtual IFramedWidgetStyle {
public:
    virtual Ref<IFontDef> getFont() = 0;
    virtual Col24 getBackCol() = 0;
    virtual Col24 getForeCol() = 0;
    virtual bool isAutoSize() = 0;
    virtual int32_t getTabDist() = 0;
};

class IListBoxStyle : public virtual IFramedWidgetStyle {
public:
    virtual Ref<IFontDef> getFont() = 0;
};

// A rectangle relative to its own origin for the slider geometry: left, top, right, bottom.
struct KnobRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const KnobRect&, const KnobRect&) = default;
};

class ISliderStyle : public virtual IFramedWidgetStyle {
public:
    // Paints the track and the knob over the whole rectangle, the knob placed along the axis by
    // the position 0..1 (0 at the left, or at the bottom when vertical).
    virtual void draw(const plat::Rect& rect, Ref<IWidgetLook> look, Ref<IWidgetLook> knobLook, float position,
                      bool horizontal, plat::DeviceContext& dc) = 0;
    // Whether the point (relative to the rectangle's origin) lies in the knob drawn there.
    virtual bool hitKnob(Dims rect, float position, bool horizontal, int32_t x, int32_t y) = 0;
    // The extent along the axis minus the knob width as set.
    virtual int32_t getTrackLength(Dims rect, bool horizontal) = 0;
};

class ITabStripStyle : public virtual Obj {
public:
    virtual Ref<IFontDef> getFont() = 0;
    virtual Col24 getTextCol() = 0;
    virtual int32_t getMagStep() = 0;
    virtual int32_t getBevel() = 0;
    virtual bool isJustified() = 0;
};

class ButtonStyleToken : public Token, public IButtonStyle {
    VN_ABSTRACT_OBJ(ButtonStyleToken)
};
class LabelStyleToken : public Token, public ILabelStyle {
    VN_ABSTRACT_OBJ(LabelStyleToken)
};
class EditStyleToken : public Token, public IEditStyle {
    VN_ABSTRACT_OBJ(EditStyleToken)
};
class ListBoxStyleToken : public Token, public IListBoxStyle {
    VN_ABSTRACT_OBJ(ListBoxStyleToken)
};
class SliderStyleToken : public Token, public ISliderStyle {
    VN_ABSTRACT_OBJ(SliderStyleToken)
};
class TabStripStyleToken : public Token, public ITabStripStyle {
    VN_ABSTRACT_OBJ(TabStripStyleToken)
};

class ButtonStyleTk : public ButtonStyleToken {
    VN_OBJ(ButtonStyleTk)
    VN_LINK(IFontDef, font);
    VN_ATOM(Col24, foreCol, Col24());
    ButtonStyleTk() = default;
    ButtonStyleTk(const Ref<IFontDef>& fontDef, const Col24& textColor) : foreCol(textColor) { font = fontDef; }
    Ref<IFontDef> getFont() override { return Ref<IFontDef>(font.get()); }
    Col24 getForeCol() override { return foreCol.get(); }
};

class ButtonStyleDefaultTk : public ButtonStyleTk, public IReadableProperty {
    VN_OBJ(ButtonStyleDefaultTk)
    ButtonStyleDefaultTk();
    Str getText() const override { return Str("Default Button Style"); }
};

class LabelStyleTk : public LabelStyleToken {
    VN_OBJ(LabelStyleTk)
    VN_LINK(IBorderStyle, borderStyle);
    VN_LINK(IFontDef, font);
    VN_ATOM(Col24, backCol, Col24());
    VN_ATOM(Col24, foreCol, Col24());
    VN_ATOM(Col24, altBackCol, Col24());
    VN_ATOM(Col24, altForeCol, Col24());
    VN_ATOM(bool, autoSize, false);
    VN_LINK(IPositioner, hPosit);
    VN_LINK(IPositioner, vPosit);
    LabelStyleTk() = default;
    LabelStyleTk(const Ref<IBorderStyle>& border, const Ref<IFontDef>& fontDef, const Col24& back, const Col24& fore,
                 const Col24& altBack, const Col24& altFore, bool isAutoSized, const Ref<IPositioner>& horizontal,
                 const Ref<IPositioner>& vertical);
    Ref<IBorderStyle> getBorderStyle() override { return Ref<IBorderStyle>(borderStyle.get()); }
    Ref<IFontDef> getFont() override { return Ref<IFontDef>(font.get()); }
    Col24 getBackCol() override { return backCol.get(); }
    Col24 getForeCol() override { return foreCol.get(); }
    Col24 getAltBackCol() override { return altBackCol.get(); }
    Col24 getAltForeCol() override { return altForeCol.get(); }
    bool isAutoSize() override { return autoSize.get(); }
    Ref<IPositioner> getHPosit() override { return Ref<IPositioner>(hPosit.get()); }
    Ref<IPositioner> getVPosit() override { return Ref<IPositioner>(vPosit.get()); }
};

class LabelStyleDefaultTk : public LabelStyleTk, public IReadableProperty {
    VN_OBJ(LabelStyleDefaultTk)
    LabelStyleDefaultTk();
    Str getText() const override { return Str("Default Label Style"); }
};

class EditStyleTk : public EditStyleToken {
    VN_OBJ(EditStyleTk)
    VN_LINK(IBorderStyle, borderStyle);
    VN_LINK(IFontDef, font);
    VN_ATOM(Col24, backCol, Col24());
    VN_ATOM(Col24, foreCol, Col24());
    VN_ATOM(bool, autoSize, false);
    VN_ATOM(int32_t, tabDist, 0);
    EditStyleTk() = default;
    EditStyleTk(const Ref<IBorderStyle>& border, const Ref<IFontDef>& fontDef, const Col24& back, const Col24& fore,
                bool isAutoSized, int32_t tabDistance);
    Ref<IBorderStyle> getBorderStyle() override { return Ref<IBorderStyle>(borderStyle.get()); }
    Ref<IFontDef> getFont() override { return Ref<IFontDef>(font.get()); }
    Col24 getBackCol() override { return backCol.get(); }
    Col24 getForeCol() override { return foreCol.get(); }
    bool isAutoSize() override { return autoSize.get(); }
    int32_t getTabDist() override { return tabDist.get(); }
};

class EditStyleDefaultTk : public EditStyleTk, public IReadableProperty {
    VN_OBJ(EditStyleDefaultTk)
    EditStyleDefaultTk();
    Str getText() const override { return Str("Default Edit Style"); }
};

class ListBoxStyleTk : public ListBoxStyleToken {
    VN_OBJ(ListBoxStyleTk)
    VN_LINK(IBorderStyle, borderStyle);
    VN_LINK(IFontDef, font);
    ListBoxStyleTk() = default;
    ListBoxStyleTk(const Ref<IBorderStyle>& border, const Ref<IFontDef>& fontDef)
    {
        borderStyle = border;
        font = fontDef;
    }
    Ref<IBorderStyle> getBorderStyle() override { return Ref<IBorderStyle>(borderStyle.get()); }
    Ref<IFontDef> getFont() override { return Ref<IFontDef>(font.get()); }
};

class ListBoxStyleDefaultTk : public ListBoxStyleTk, public IReadableProperty {
    VN_OBJ(ListBoxStyleDefaultTk)
    ListBoxStyleDefaultTk();
    Str getText() const override { return Str("Default ListBox Style"); }
};

class StdSliderStyleTk : public SliderStyleToken {
    VN_OBJ(StdSliderStyleTk)
    VN_LINK(IBorderStyle, borderStyle);
    VN_ATOM(int32_t, knobWidth, 0);
    StdSliderStyleTk() = default;
    StdSliderStyleTk(const Ref<IBorderStyle>& border, int32_t width) : knobWidth(width) { borderStyle = border; }
    Ref<IBorderStyle> getBorderStyle() override { return Ref<IBorderStyle>(borderStyle.get()); }
    // The knob as a raised box in the knob look's shades, the rest of the rectangle in the even
    // mix of the bar look's face and highlight; an empty look raises ConcreteUndefinedExcep.
    // Defined with the drawing helpers (ui/StdSliderStyleDrawing.cpp).
    void draw(const plat::Rect& rect, Ref<IWidgetLook> look, Ref<IWidgetLook> knobLook, float position,
              bool horizontal, plat::DeviceContext& dc) override;
    bool hitKnob(Dims rect, float position, bool horizontal, int32_t x, int32_t y) override;
    int32_t getTrackLength(Dims rect, bool horizontal) override;
    // The knob for a position 0..1 (0 at the left, or at the bottom when vertical), at least 5
    // wide and at most the extent.
    KnobRect getKnobRect(Dims rect, float position, bool horizontal) const;
};

class SliderStyleDefaultTk : public StdSliderStyleTk, public IReadableProperty {
    VN_OBJ(SliderStyleDefaultTk)
    SliderStyleDefaultTk();
    Str getText() const override { return Str("Default Slider Style"); }
};

class TabStripStyleTk : public TabStripStyleToken {
    VN_OBJ(TabStripStyleTk)
    VN_LINK(IFontDef, font);
    VN_ATOM(Col24, textCol, Col24());
    VN_ATOM(int32_t, magStep, 0);
    VN_ATOM(int32_t, bevel, 0);
    VN_ATOM(bool, justified, false);
    TabStripStyleTk() = default;
    TabStripStyleTk(const Ref<IFontDef>& fontDef, const Col24& color, int32_t step, int32_t bevelSize, bool isJustified)
        : textCol(color), magStep(step), bevel(bevelSize), justified(isJustified)
    {
        font = fontDef;
    }
    Ref<IFontDef> getFont() override { return Ref<IFontDef>(font.get()); }
    Col24 getTextCol() override { return textCol.get(); }
    int32_t getMagStep() override { return magStep.get(); }
    int32_t getBevel() override { return bevel.get(); }
    bool isJustified() override { return justified.get(); }
};

class TabStripStyleDefaultTk : public TabStripStyleTk, public IReadableProperty {
    VN_OBJ(TabStripStyleDefaultTk)
    TabStripStyleDefaultTk();
    Str getText() const override { return Str("Default Tab Strip Style"); }
};

} // namespace vn
