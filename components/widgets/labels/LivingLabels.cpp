#include "components/widgets/labels/LivingLabels.h"

namespace vn {

LivingLabelBase::LivingLabelBase() : CaptionLabel(Inputs::HintLookAndStyle)
{
    declareOutput(click, "StatelessToken");
    declareOutput(select, "TextToken");
}

void LivingLabelBase::onMouseEnter()
{
    if (LabelWind* shown = labelWind())
        shown->setHighlighted(true);
}

void LivingLabelBase::onMouseLeave()
{
    if (LabelWind* shown = labelWind())
        shown->setHighlighted(false);
}

void LivingLabelBase::clicked(plat::Point)
{
    click->emit(Ref<Token>(makeObj<StatelessToken>().get()));
    // The caption as the signal's network left it.
    LabelWind* shown = labelWind();
    select->emit(Ref<Token>(makeObj<TextTk>(shown ? shown->caption() : Str()).get()));
}

} // namespace vn
