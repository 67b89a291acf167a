// The widget looks: the five shades of a three-dimensional edge (face, darkShadow, shadow,
// light, highlight).
//   SystemWidgetLook  the system's current 3D colours, read at every call
//   CustomWidgetLook  shades derived from one face colour, `base3DColor` (B), on unit reals:
//                     face = light = B, darkShadow = B x 0.25, shadow = B x 0.66 (both mixed with
//                     black), highlight = (B x 1.3, saturated) x 0.75 + white x 0.25
#pragma once

#include "core/Atom.h"
#include "tokens/StyleOptions.h"

namespace vn {

class SystemWidgetLook : public IWidgetLook {
    VN_OBJ(SystemWidgetLook)
    SystemWidgetLook() = default;
    void getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight) override;
};

class CustomWidgetLook : public IWidgetLook {
    VN_OBJ(CustomWidgetLook)
    VN_ATOM(Col24, base3DColor, Col24());
    CustomWidgetLook() = default;
    explicit CustomWidgetLook(const Col24& base) : base3DColor(base) {}
    // Table lookups only: no division or rounding routine runs.
    void getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight) override;
};

} // namespace vn
