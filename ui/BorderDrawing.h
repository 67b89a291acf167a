// Borders of the framed widgets: how wide a border style is and how it is drawn with a look's
// shades. A style object that draws itself answers through IDrawnBorderStyle; the standard
// named choices ("None", "Frame", "ClientEdge", "DlgModalFrame") are drawn here from their
// names, so a widget framed by a plain named choice still gets its border.
#pragma once

#include "core/Reference.h"
#include "platform/draw/DeviceContext.h"
#include "tokens/StyleOptions.h"

#include <cstdint>

namespace vn {

class IDrawnBorderStyle : public virtual IBorderStyle {
public:
    // Draws the border inside the rectangle with the look's shades.
    virtual void draw(const plat::Rect& rect, const Ref<IWidgetLook>& look, plat::DeviceContext& dc) = 0;
    // The outer rectangle deflated on every side by the border's width.
    virtual void getInnerRect(const plat::Rect& outer, plat::Rect& inner) = 0;
};

// Width of a standard named border: None 0, Frame 1, ClientEdge 2, DlgModalFrame 3; unknown 0.
int32_t namedBorderWidth(const Str& name);

// The rectangle the border leaves free. An empty style raises ConcreteUndefinedExcep.
void borderInnerRect(const Ref<IBorderStyle>& style, const plat::Rect& outer, plat::Rect& inner);
// Draws the border inside the rectangle. An empty style or look raises ConcreteUndefinedExcep.
void drawBorder(const Ref<IBorderStyle>& style, const plat::Rect& rect, const Ref<IWidgetLook>& look,
                plat::DeviceContext& dc);

} // namespace vn
