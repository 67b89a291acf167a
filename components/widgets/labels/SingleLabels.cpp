#include "components/widgets/labels/SingleLabels.h"

#include "core/Attribute.h"
#include "core/ValueText.h"
#include "tokens/FontTokens.h"
#include "ui/GdiHelpers.h"

#include <algorithm>

namespace vn {

namespace {

Ref<IPositioner> centerer()
{
    Ref<NamedSeq> choices = makePositionerSeq();
    return choices ? refCast<IPositioner>(choices->find(Str("Center"))) : Ref<IPositioner>();
}

// The style layer's frame with those margins and colour when it is registered, else ours.
Ref<IBorderStyle> frameBorder(int32_t margins, const Col24& color)
{
    Ref<Obj> made = createObjOfType("FrameBorderStyle");
    AtomicAttribute* marginsAttribute = made ? made->findAtomicAttribute("margins") : nullptr;
    AtomicAttribute* colorAttribute = made ? made->findAtomicAttribute("col") : nullptr;
    Ref<IBorderStyle> border = refCast<IBorderStyle>(made);
    if (border && marginsAttribute && colorAttribute) {
        marginsAttribute->setFromText(intToText(margins));
        colorAttribute->setFromText(col24ToText(color));
        return border;
    }
    return Ref<IBorderStyle>(makeObj<NestedFrameBorder>(margins, color).get());
}

} // namespace

// ---- SingleLabel -------------------------------------------------------------------------------

SingleLabel::SingleLabel() : CaptionLabel(Inputs::HintLookAndStyle)
{
    declareInput<&SingleLabel::onHighlight>(highlight, "BooleanToken");
    declareOutput(select, "TextToken");
}

void SingleLabel::onHighlight(Ref<BooleanToken> token)
{
    if (LabelWind* shown = labelWind())
        shown->setHighlighted(token->value());
}

void SingleLabel::clicked(plat::Point)
{
    LabelWind* shown = labelWind();
    select->emit(Ref<Token>(makeObj<TextTk>(shown ? shown->caption() : Str()).get()));
}

// ---- CommentLabelStyle -------------------------------------------------------------------------

CommentLabelStyle::CommentLabelStyle()
    : LabelStyleTk(frameBorder(1, Col24(128, 128, 128)), Ref<IFontDef>(makeObj<FontTk>(Str("ms sans serif"), 14).get()),
                   Col24(255, 255, 185), Col24(0, 0, 0), Col24(0, 0, 0), Col24(255, 255, 255), false, centerer(),
                   centerer())
{
}

// ---- NestedFrameBorder -------------------------------------------------------------------------

void NestedFrameBorder::draw(const plat::Rect& rect, const Ref<IWidgetLook>&, plat::DeviceContext& dc)
{
    const int32_t rings = std::min(m_margins, std::min(rect.width(), rect.height()) / 2);
    for (int32_t ring = 0; ring < rings; ++ring) {
        const plat::Rect edge = rect.inflate(-ring, -ring);
        drawTopLeftEdge(edge, m_color, dc);
        drawBottomRightEdge(edge, m_color, dc);
    }
}

void NestedFrameBorder::getInnerRect(const plat::Rect& outer, plat::Rect& inner)
{
    inner = outer.inflate(-m_margins, -m_margins);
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
