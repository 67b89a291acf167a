// The five 3D shades of a widget look in one value, as the self-drawn windows read them.
#pragma once

#include "core/Col24.h"
#include "tokens/StyleOptions.h"

namespace vn {

struct WidgetShades {
    Col24 face;
    Col24 darkShadow;
    Col24 shadow;
    Col24 light;
    Col24 highlight;
};

// One call of the look's getColors.
inline WidgetShades lookShades(IWidgetLook& look)
{
    WidgetShades shades;
    look.getColors(shades.face, shades.darkShadow, shades.shadow, shades.light, shades.highlight);
    return shades;
}

} // namespace vn
