// The "drawing is up to date" flag of the engine's self-drawn windows: setters and paint
// messages clear it, the owner's refresh pass redraws when testAndSetFlag answers true.
#pragma once

#include "core/Flags.h"

namespace vn {

struct UIObj {
    UIObj() { setFlag(&upToDate); }
    bool upToDate;
};

} // namespace vn
