// Skin tokens: a whole set of widget looks, one style of each of the seven widget style kinds
// and a background colour, linked (never copied).
//   SkinToken      the port type, shown as "Skin"
//   SkinTk         links the eight parts as given; after loading, empty parts get defaults
//   SkinDefaultTk  every part a new default style; reads "Default Skin"
#pragma once

#include "core/Links.h"
#include "core/Token.h"
#include "tokens/ColorTokens.h"
#include "tokens/StyleTokens.h"

namespace vn {

class SkinToken : public Token {
    VN_ABSTRACT_OBJ(SkinToken)
    virtual Ref<IButtonStyle> getButtonStyle() = 0;
    virtual Ref<ILabelStyle> getLabelStyle() = 0;
    virtual Ref<IEditStyle> getEditStyle() = 0;
    virtual Ref<IEditStyle> getDisplayStyle() = 0;
    virtual Ref<IListBoxStyle> getListBoxStyle() = 0;
    virtual Ref<ISliderStyle> getSliderStyle() = 0;
    virtual Ref<ITabStripStyle> getTabStripStyle() = 0;
    virtual Ref<IColor> getBackColor() = 0;
};

class SkinTk : public SkinToken {
    VN_OBJ(SkinTk)
    VN_LINK(IButtonStyle, buttonStyle);
    VN_LINK(ILabelStyle, labelStyle);
    VN_LINK(IEditStyle, editStyle);
    VN_LINK(IEditStyle, displayStyle);
    VN_LINK(IListBoxStyle, listBoxStyle);
    VN_LINK(ISliderStyle, sliderStyle);
    VN_LINK(ITabStripStyle, tabStripStyle);
    VN_LINK(IColor, backColor);
    SkinTk() = default;
    SkinTk(const Ref<IButtonStyle>& button, const Ref<ILabelStyle>& label, const Ref<IEditStyle>& edit,
           const Ref<IEditStyle>& display, const Ref<IListBoxStyle>& listBox, const Ref<ISliderStyle>& slider,
           const Ref<ITabStripStyle>& tabStrip, const Ref<IColor>& back);

    Ref<IButtonStyle> getButtonStyle() override { return Ref<IButtonStyle>(buttonStyle.get()); }
    Ref<ILabelStyle> getLabelStyle() override { return Ref<ILabelStyle>(labelStyle.get()); }
    Ref<IEditStyle> getEditStyle() override { return Ref<IEditStyle>(editStyle.get()); }
    Ref<IEditStyle> getDisplayStyle() override { return Ref<IEditStyle>(displayStyle.get()); }
    Ref<IListBoxStyle> getListBoxStyle() override { return Ref<IListBoxStyle>(listBoxStyle.get()); }
    Ref<ISliderStyle> getSliderStyle() override { return Ref<ISliderStyle>(sliderStyle.get()); }
    Ref<ITabStripStyle> getTabStripStyle() override { return Ref<ITabStripStyle>(tabStripStyle.get()); }
    Ref<IColor> getBackColor() override { return Ref<IColor>(backColor.get()); }

    void afterLoad() override { fillDefaults(); }
    // Each empty link, in declaration order, gets a new default style (the background the edit
    // background colour); links that hold an object stay.
    void fillDefaults();
};

class SkinDefaultTk : public SkinTk, public IReadableProperty {
    VN_OBJ(SkinDefaultTk)
    SkinDefaultTk() { fillDefaults(); }
    Str getText() const override { return Str("Default Skin"); }
};

} // namespace vn
