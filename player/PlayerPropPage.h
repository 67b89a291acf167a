// CPlayerPropPage: the player control's one property page, "General", with the label "URL"
// and one edit field (id 201) that shows and sets the control's DocumentURL.
#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/Dispatch.h"
#include "platform/gui/WindowHandle.h"

namespace vn {

class CPlayerPropPage : public plat::ComObject<plat::IUnknown> {
public:
    static constexpr int32_t dialogResource = 200;
    static constexpr int32_t urlField = 201;
    static constexpr const char* caption = "General";
    static constexpr const char* urlLabel = "URL";

    CPlayerPropPage();

    // Shows the page for the control behind `control`: the field starts with its DocumentURL;
    // OK puts the field's text back. Answers the button that closed the page.
    int32_t edit(plat::IDispatch* control, plat::WindowHandle owner);

private:
    plat::ServerObjectCount m_count;
};

} // namespace vn
