#include "components/widgets/labels/SingleLabels.h"

#include "components/styles/BorderStyles.h"
#include "components/styles/Positioners.h"
#include "tokens/FontTokens.h"

namespace vn {

namespace {

Ref<IPositioner> centerer() { return Ref<IPositioner>(makeObj<Centerer>().get()); }

} // namespace

// ---- SingleLabel -------------------------------------------------------------------------------

SingleLabel::SingleLabel() : CaptionLabel(Inputs::HintLookAndStyle)
{
    declareInput<&SingleLabel::onHighlight>(highlight, "BooleanToken");
    declareOutput(select, "TextToken");
}

void SingleLabel::onHighlight(Ref<BooleanToken> token)
{
    const bool on = token->value();
    showOnWidget(&highlight, [this, on] { labelWind()->setHighlighted(on); });
}

void SingleLabel::clicked(plat::Point)
{
    LabelWind* shown = labelWind();
    select->emit(Ref<Token>(makeObj<TextTk>(shown ? shown->caption() : Str()).get()));
}

// ---- CommentLabelStyle -------------------------------------------------------------------------

CommentLabelStyle::CommentLabelStyle()
    : LabelStyleTk(Ref<IBorderStyle>(makeObj<FrameBorderStyle>(1, Col24(128, 128, 128)).get()),
                   Ref<IFontDef>(makeObj<FontTk>(Str("ms sans serif"), 14).get()), Col24(255, 255, 185),
                   Col24(0, 0, 0), Col24(0, 0, 0), Col24(255, 255, 255), false, centerer(), centerer())
{
}

// ---- SingleLabelX ------------------------------------------------------------------------------

void SingleLabelX::createWidget(plat::WindowHandle host, const plat::Rect& inner)
{
    CaptionLabel::createWidget(host, inner);
    Ref<CommentLabelStyle> fixed = makeObj<CommentLabelStyle>();
    window()->setStyle(Ref<ILabelStyle>(fixed.get()));
    setFrameStyle(Ref<IFramedWidgetStyle>(fixed.get()));
    setLook(makeObj<WidgetLookDefaultTk>()->getLook());
}

} // namespace vn
