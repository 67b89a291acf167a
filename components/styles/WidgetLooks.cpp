#include "components/styles/WidgetLooks.h"

#include "core/ColorMath.h"
#include "core/ColorTables.h"
#include "platform/gui/SystemColors.h"
#include "ui/GdiHelpers.h"

namespace vn {

void SystemWidgetLook::getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight)
{
    using plat::SystemColor;
    face = col24FromColorRef(plat::systemColor(SystemColor::ButtonFace));
    darkShadow = col24FromColorRef(plat::systemColor(SystemColor::DarkShadow3D));
    shadow = col24FromColorRef(plat::systemColor(SystemColor::ButtonShadow));
    light = col24FromColorRef(plat::systemColor(SystemColor::Light3D));
    highlight = col24FromColorRef(plat::systemColor(SystemColor::ButtonHighlight));
}

void CustomWidgetLook::getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight)
{
    static constexpr Col24 black(0, 0, 0);
    static constexpr Col24 white(255, 255, 255);
    static constexpr float brighter = 1.2999999523f;
    const Col24 base = base3DColor.get();
    face = base;
    mixCol24(&darkShadow, base, black, 0.25f);
    mixCol24(&shadow, base, black, 0.66f);
    light = base;
    const Col24 bright(unitToByte(byteToUnit[base.red] * brighter), unitToByte(byteToUnit[base.green] * brighter),
                       unitToByte(byteToUnit[base.blue] * brighter));
    mixCol24(&highlight, bright, white, 0.75f);
}

Ref<IWidgetLook> makeSystemWidgetLook() { return Ref<IWidgetLook>(makeObj<SystemWidgetLook>().get()); }

} // namespace vn
