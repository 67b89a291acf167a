#include "ui/WidgetLookShades.h"

#include "platform/gui/SystemColors.h"
#include "ui/GdiHelpers.h"

#include <strings.h>

namespace vn {

WidgetShades lookShades(IWidgetLook& look)
{
    WidgetShades shades;
    if (auto* shaded = dynamic_cast<IShadedWidgetLook*>(&look)) {
        shaded->getColors(shades.face, shades.darkShadow, shades.shadow, shades.light, shades.highlight);
        return shades;
    }
    using plat::SystemColor;
    shades.face = col24FromColorRef(plat::systemColor(SystemColor::ButtonFace));
    shades.darkShadow = col24FromColorRef(plat::systemColor(SystemColor::DarkShadow3D));
    shades.shadow = col24FromColorRef(plat::systemColor(SystemColor::ButtonShadow));
    shades.light = col24FromColorRef(plat::systemColor(SystemColor::Light3D));
    shades.highlight = col24FromColorRef(plat::systemColor(SystemColor::ButtonHighlight));
    if (auto* plain = dynamic_cast<PlainWidgetLook*>(&look))
        shades.face = plain->base3DColor.get();
    return shades;
}

int32_t placementSide(const Ref<IPlacement>& placement)
{
    if (!placement)
        return 0;
    Str name = placement->getName();
    static const char* const s_sides[] = {"Top", "Bottom", "Left", "Right"};
    for (int32_t side = 0; side < 4; ++side)
        if (strcasecmp(name.c_str(), s_sides[side]) == 0)
            return side;
    return 0;
}

int32_t positionerOffset(const Ref<IPositioner>& positioner, int32_t space, int32_t size)
{
    if (!positioner)
        return 0;
    const int64_t spare = int64_t(space) - size;
    Str name = positioner->getName();
    if (strcasecmp(name.c_str(), "Center") == 0)
        return int32_t(spare / 2);
    if (strcasecmp(name.c_str(), "Max") == 0)
        return int32_t(spare);
    return 0;
}

} // namespace vn
