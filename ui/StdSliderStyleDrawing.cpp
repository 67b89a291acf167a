// The drawing of the standard slider style, with the one-pixel edge helpers of the drawing layer.
#include "core/ColorMath.h"
#include "tokens/StyleTokens.h"
#include "ui/GdiHelpers.h"
#include "ui/WidgetLookShades.h"

namespace vn {

void StdSliderStyleTk::draw(const plat::Rect& rect, Ref<IWidgetLook> look, Ref<IWidgetLook> knobLook,
                            float position, bool horizontal, plat::DeviceContext& dc)
{
    WidgetShades knobShades = lookShades(*knobLook);
    WidgetShades barShades = lookShades(*look);
    plat::DeviceContextSaver saver(dc);   // the clip region back as it was

    KnobRect knob = getKnobRect({int16_t(rect.width()), int16_t(rect.height())}, position, horizontal);
    plat::Rect box{rect.left + knob.left, rect.top + knob.top, rect.left + knob.right, rect.top + knob.bottom};
    drawTopLeftEdge(box, knobShades.light, dc);
    drawBottomRightEdge(box, knobShades.darkShadow, dc);
    plat::Rect inner = box.inflate(-1, -1);
    drawTopLeftEdge(inner, knobShades.highlight, dc);
    drawBottomRightEdge(inner, knobShades.shadow, dc);
    fillRectColor(inner.inflate(-1, -1), toColorRef(knobShades.face), dc);

    dc.excludeClipRect(box);
    Col24 bar;
    mixCol24(&bar, barShades.face, barShades.highlight, 0.5f);
    fillRectColor(rect, toColorRef(bar), dc);
}

} // namespace vn
