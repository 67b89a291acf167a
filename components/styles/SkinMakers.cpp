#include "components/styles/SkinMakers.h"

#include "tokens/StyleProxyTokens.h"

namespace vn {

SkinMaker::SkinMaker()
{
    declareInput<&SkinMaker::onButtonStyle>(buttonStyle, "ButtonStyleToken");
    declareInput<&SkinMaker::onLabelStyle>(labelStyle, "LabelStyleToken");
    declareInput<&SkinMaker::onEditStyle>(editStyle, "EditStyleToken");
    declareInput<&SkinMaker::onDisplayStyle>(displayStyle, "EditStyleToken");
    declareInput<&SkinMaker::onListBoxStyle>(listBoxStyle, "ListBoxStyleToken");
    declareInput<&SkinMaker::onSliderStyle>(sliderStyle, "SliderStyleToken");
    declareInput<&SkinMaker::onTabStripStyle>(tabStripStyle, "TabStripStyleToken");
    declareInput<&SkinMaker::onBackCol>(backCol, "ColorToken");
    declareOutput(skin, "SkinToken");
}

void SkinMaker::emitSkin()
{
    if (!lastButtonStyle || !lastLabelStyle || !lastEditStyle || !lastDisplayStyle || !lastListBoxStyle ||
        !lastSliderStyle || !lastTabStripStyle || !lastBackCol)
        return;
    skin->emit(makeObj<SkinTk>(lastButtonStyle, lastLabelStyle, lastEditStyle, lastDisplayStyle, lastListBoxStyle,
                               lastSliderStyle, lastTabStripStyle, lastBackCol));
}

SkinDetails::SkinDetails()
{
    declareInput<&SkinDetails::onSkin>(skin, "SkinToken");
    declareOutput(buttonStyle, "ButtonStyleToken");
    declareOutput(labelStyle, "LabelStyleToken");
    declareOutput(editStyle, "EditStyleToken");
    declareOutput(displayStyle, "EditStyleToken");
    declareOutput(listBoxStyle, "ListBoxStyleToken");
    declareOutput(sliderStyle, "SliderStyleToken");
    declareOutput(tabStripStyle, "TabStripStyleToken");
    declareOutput(backCol, "ColorToken");
}

// Each part is asked for, wrapped and emitted (and everything downstream done) before the next.
void SkinDetails::onSkin(Ref<SkinToken> token)
{
    buttonStyle->emit(makeObj<ButtonStyleProxyTk>(token->getButtonStyle()));
    labelStyle->emit(makeObj<LabelStyleProxyTk>(token->getLabelStyle()));
    editStyle->emit(makeObj<EditStyleProxyTk>(token->getEditStyle()));
    displayStyle->emit(makeObj<EditStyleProxyTk>(token->getDisplayStyle()));
    listBoxStyle->emit(makeObj<ListBoxStyleProxyTk>(token->getListBoxStyle()));
    sliderStyle->emit(makeObj<SliderStyleProxyTk>(token->getSliderStyle()));
    tabStripStyle->emit(makeObj<TabStripStyleProxyTk>(token->getTabStripStyle()));
    backCol->emit(makeObj<ColorProxyTk>(token->getBackColor()));
}

} // namespace vn
