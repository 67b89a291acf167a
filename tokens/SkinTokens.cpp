#include "tokens/SkinTokens.h"

#include "core/ColorMath.h"

namespace vn {

SkinTk::SkinTk(const Ref<IButtonStyle>& button, const Ref<ILabelStyle>& label, const Ref<IEditStyle>& edit,
               const Ref<IEditStyle>& display, const Ref<IListBoxStyle>& listBox, const Ref<ISliderStyle>& slider,
               const Ref<ITabStripStyle>& tabStrip, const Ref<IColor>& back)
{
    buttonStyle = button;
    labelStyle = label;
    editStyle = edit;
    displayStyle = display;
    listBoxStyle = listBox;
    sliderStyle = slider;
    tabStripStyle = tabStrip;
    backColor = back;
}

void SkinTk::fillDefaults()
{
    if (!buttonStyle)
        buttonStyle = Ref<IButtonStyle>(makeObj<ButtonStyleDefaultTk>().get());
    if (!labelStyle)
        labelStyle = Ref<ILabelStyle>(makeObj<LabelStyleDefaultTk>().get());
    if (!editStyle)
        editStyle = Ref<IEditStyle>(makeObj<EditStyleDefaultTk>().get());
    if (!displayStyle)
        displayStyle = Ref<IEditStyle>(makeObj<EditStyleDefaultTk>().get());
    if (!listBoxStyle)
        listBoxStyle = Ref<IListBoxStyle>(makeObj<ListBoxStyleDefaultTk>().get());
    if (!sliderStyle)
        sliderStyle = Ref<ISliderStyle>(makeObj<SliderStyleDefaultTk>().get());
    if (!tabStripStyle)
        tabStripStyle = Ref<ITabStripStyle>(makeObj<TabStripStyleDefaultTk>().get());
    if (!backColor)
        backColor = Ref<IColor>(makeObj<ColorTk>(editBackColor).get());
}

} // namespace vn
