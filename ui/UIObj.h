// The "drawing is up to date" flag of the engine's self-drawn windows: setters and paint
// messages make it stale, the owner's refresh pass redraws when testAndSetFlag answers true.
#pragma once

#include "core/DueViews.h"
#include "core/Flags.h"

namespace vn {

struct UIObj {
    UIObj() { setFlag(&upToDate); }
    // The drawing of that window (or of the window the flag stands for) is stale: the next
    // refresh tick visits the view that holds it, whose refresh pass redraws it.
    void stale(plat::WindowHandle window)
    {
        clearFlag(&upToDate);
        dueViews::mark(window);
    }
    bool upToDate;
};

} // namespace vn
