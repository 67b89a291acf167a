// Style proxies: new tokens of a style's token type that stand for a style held elsewhere.
// Every operation is read from the target at the moment of the call; a proxy without a target
// raises ConcreteUndefinedExcep from any operation. The target is the attribute style (the
// colour proxy, ColorProxyTk, is with the colour tokens).
#pragma once

#include "core/Links.h"
#include "tokens/StyleTokens.h"

namespace vn {

class ButtonStyleProxyTk : public ButtonStyleToken {
    VN_OBJ(ButtonStyleProxyTk)
    VN_LINK(IButtonStyle, style);
    ButtonStyleProxyTk() = default;
    explicit ButtonStyleProxyTk(const Ref<IButtonStyle>& target) { style = target; }
    Ref<IFontDef> getFont() override { return style->getFont(); }
    Col24 getForeCol() override { return style->getForeCol(); }
};

class TabStripStyleProxyTk : public TabStripStyleToken {
    VN_OBJ(TabStripStyleProxyTk)
    VN_LINK(ITabStripStyle, style);
    TabStripStyleProxyTk() = default;
    explicit TabStripStyleProxyTk(const Ref<ITabStripStyle>& target) { style = target; }
    Ref<IFontDef> getFont() override { return style->getFont(); }
    Col24 getTextCol() override { return style->getTextCol(); }
    int32_t getMagStep() override { return style->getMagStep(); }
    int32_t getBevel() override { return style->getBevel(); }
    bool isJustified() override { return style->isJustified(); }
};

class LabelStyleProxyTk : public LabelStyleToken {
    VN_OBJ(LabelStyleProxyTk)
    VN_LINK(ILabelStyle, style);
    LabelStyleProxyTk() = default;
    explicit LabelStyleProxyTk(const Ref<ILabelStyle>& target) { style = target; }
    Ref<IBorderStyle> getBorderStyle() override { return style->getBorderStyle(); }
    Ref<IFontDef> getFont() override { return style->getFont(); }
    Col24 getBackCol() override { return style->getBackCol(); }
    Col24 getForeCol() override { return style->getForeCol(); }
    Col24 getAltBackCol() override { return style->getAltBackCol(); }
    Col24 getAltForeCol() override { return style->getAltForeCol(); }
    bool isAutoSize() override { return style->isAutoSize(); }
    Ref<IPositioner> getHPosit() override { return style->getHPosit(); }
    Ref<IPositioner> getVPosit() override { return style->getVPosit(); }
};

class EditStyleProxyTk : public EditStyleToken {
    VN_OBJ(EditStyleProxyTk)
    VN_LINK(IEditStyle, style);
    EditStyleProxyTk() = default;
    explicit EditStyleProxyTk(const Ref<IEditStyle>& target) { style = target; }
    Ref<IBorderStyle> getBorderStyle() override { return style->getBorderStyle(); }
    Ref<IFontDef> getFont() override { return style->getFont(); }
    Col24 getBackCol() override { return style->getBackCol(); }
    Col24 getForeCol() override { return style->getForeCol(); }
    bool isAutoSize() override { return style->isAutoSize(); }
    int32_t getTabDist() override { return style->getTabDist(); }
};

class ListBoxStyleProxyTk : public ListBoxStyleToken {
    VN_OBJ(ListBoxStyleProxyTk)
    VN_LINK(IListBoxStyle, style);
    ListBoxStyleProxyTk() = default;
    explicit ListBoxStyleProxyTk(const Ref<IListBoxStyle>& target) { style = target; }
    Ref<IBorderStyle> getBorderStyle() override { return style->getBorderStyle(); }
    Ref<IFontDef> getFont() override { return style->getFont(); }
};

class SliderStyleProxyTk : public SliderStyleToken {
    VN_OBJ(SliderStyleProxyTk)
    VN_LINK(ISliderStyle, style);
    SliderStyleProxyTk() = default;
    explicit SliderStyleProxyTk(const Ref<ISliderStyle>& target) { style = target; }
    Ref<IBorderStyle> getBorderStyle() override { return style->getBorderStyle(); }
    void draw(const plat::Rect& rect, Ref<IWidgetLook> look, Ref<IWidgetLook> knobLook, float position,
              bool horizontal, plat::DeviceContext& dc) override
    {
        style->draw(rect, look, knobLook, position, horizontal, dc);
    }
    bool hitKnob(Dims rect, float position, bool horizontal, int32_t x, int32_t y) override
    {
        return style->hitKnob(rect, position, horizontal, x, y);
    }
    int32_t getTrackLength(Dims rect, bool horizontal) override { return style->getTrackLength(rect, horizontal); }
};

} // namespace vn
