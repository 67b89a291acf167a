// The drawing of the standard slider style: the knob as a raised box in the knob look's shades
// and the rest of the rectangle in the half-and-half mix of the bar look's face and highlight.
#pragma once

#include "core/Reference.h"
#include "platform/draw/DeviceContext.h"
#include "tokens/StyleTokens.h"

namespace vn {

// An empty knob look raises ConcreteUndefinedExcep.
void drawStdSlider(StdSliderStyleTk& style, const plat::Rect& rect, const Ref<IWidgetLook>& look,
                   const Ref<IWidgetLook>& knobLook, float position, bool horizontal, plat::DeviceContext& dc);

} // namespace vn
