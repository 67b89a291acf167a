#include "ui/BorderDrawing.h"

#include "core/Exceptions.h"
#include "ui/GdiHelpers.h"
#include "ui/WidgetLookShades.h"

#include <cstring>

namespace vn {

namespace {

plat::Rect deflated(const plat::Rect& rect, int32_t by)
{
    return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// One ring of a 3D frame: top-left edge in one shade, bottom-right edge in the other.
void ring(const plat::Rect& rect, const Col24& topLeft, const Col24& bottomRight, plat::DeviceContext& dc)
{
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    drawTopLeftEdge(rect, topLeft, dc);
    drawBottomRightEdge(rect, bottomRight, dc);
}

} // namespace

int32_t namedBorderWidth(const Str& name)
{
    const char* text = name.c_str();
    if (std::strcmp(text, "Frame") == 0)
        return 1;
    if (std::strcmp(text, "ClientEdge") == 0)
        return 2;
    if (std::strcmp(text, "DlgModalFrame") == 0)
        return 3;
    return 0;
}

void borderInnerRect(const Ref<IBorderStyle>& style, const plat::Rect& outer, plat::Rect& inner)
{
    IBorderStyle* border = style.get();
    if (!border)
        throwUndefined("IBorderStyle");
    if (auto* drawn = dynamic_cast<IDrawnBorderStyle*>(border)) {
        drawn->getInnerRect(outer, inner);
        return;
    }
    inner = deflated(outer, namedBorderWidth(border->getName()));
}

void drawBorder(const Ref<IBorderStyle>& style, const plat::Rect& rect, const Ref<IWidgetLook>& look,
                plat::DeviceContext& dc)
{
    IBorderStyle* border = style.get();
    if (!border || !look.get())
        throwUndefined("IBorderStyle");
    if (auto* drawn = dynamic_cast<IDrawnBorderStyle*>(border)) {
        drawn->draw(rect, look, dc);
        return;
    }
    WidgetShades shades = lookShades(*look.get());
    switch (namedBorderWidth(border->getName())) {
    case 1:
        ring(rect, shades.darkShadow, shades.darkShadow, dc);
        break;
    case 2:
        ring(rect, shades.shadow, shades.highlight, dc);
        ring(deflated(rect, 1), shades.darkShadow, shades.light, dc);
        break;
    case 3:
        ring(rect, shades.light, shades.darkShadow, dc);
        ring(deflated(rect, 1), shades.highlight, shades.shadow, dc);
        ring(deflated(rect, 2), shades.face, shades.face, dc);
        break;
    default:
        break;
    }
}

} // namespace vn
