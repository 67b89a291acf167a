#include "player/PlayerPropPage.h"

#include "player/PlayerControlIds.h"
#include "player/PlayerCtrl.h"

#include "platform/com/ControlSite.h"
#include "platform/gui/controls/DialogPropertyPage.h"
#include "platform/sys/CodePage.h"

namespace vn {

using namespace plat;

CPlayerPropPage::CPlayerPropPage()
    : m_count(CPlayerCtrl::serverModule())
{
}

int32_t CPlayerPropPage::edit(IDispatch* control, WindowHandle owner)
{
    if (!control)
        return dialogId::cancel;
    Variant current;
    std::string value;
    if (succeeded(getDispatchProperty(control, playerDispatch::documentUrl, current)) && current.type() == VT_BSTR)
        value = ansiFromUtf16(current.text());
    const int32_t result = runPropertyPageDialog(owner, caption, urlLabel, value);
    if (result == dialogId::ok)
        setDispatchProperty(control, playerDispatch::documentUrl, Variant(std::u16string_view(utf16FromAnsi(value))));
    return result;
}

} // namespace vn
