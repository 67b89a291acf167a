// What the self-drawn windows read of the style objects: the five 3D shades of a widget look,
// the side of a placement and the offset a positioner gives.
#pragma once

#include "core/Col24.h"
#include "core/Reference.h"
#include "tokens/StyleOptions.h"

#include <cstdint>

namespace vn {

struct WidgetShades {
    Col24 face;
    Col24 darkShadow;
    Col24 shadow;
    Col24 light;
    Col24 highlight;
};

// A look that knows its five shades.
class IShadedWidgetLook : public virtual IWidgetLook {
public:
    virtual void getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight) = 0;
};

// The look's shades; a look that does not give them uses the system's 3D colours (with the
// face of a plain look).
WidgetShades lookShades(IWidgetLook& look);

// 0 top, 1 bottom, 2 left, 3 right, by the placement's name; 0 for no placement or an
// unknown name.
int32_t placementSide(const Ref<IPlacement>& placement);

// Where a size starts within a space, by the positioner's name: "Min" 0, "Center" half the
// spare room (truncated towards zero), "Max" all of it; negative when the size exceeds the
// space. 0 for no positioner or an unknown name.
int32_t positionerOffset(const Ref<IPositioner>& positioner, int32_t space, int32_t size);

} // namespace vn
