#include "platform/gui/controls/DialogPropertyPage.h"

#include "platform/gui/controls/DialogWindow.h"

namespace plat {

int32_t runPropertyPageDialog(WindowHandle owner, std::string_view caption, std::string_view label, std::string& value)
{
    DialogRequest request;
    request.kind = DialogKind::PropertyPage;
    request.owner = owner;
    request.caption = caption;
    request.text = label;
    request.value = value;
    if (auto answer = askResponder(request)) {
        if (answer->result != dialogId::ok)
            return dialogId::cancel;
        value = answer->value;
        return dialogId::ok;
    }
    if (!useDialogWindows())
        return dialogId::cancel;

    constexpr int32_t field = 201;
    constexpr int32_t width = 340;
    constexpr int32_t height = 90;
    DialogWindow dialog(std::string(caption), {width, height}, owner);
    dialog.addText({10, 14, 60, 32}, std::string(label));
    dialog.addEdit({64, 12, width - 10, 34}, value, field);
    dialog.addButton({width - 170, 55, width - 95, 78}, "OK", dialogId::ok, true);
    dialog.addButton({width - 85, 55, width - 10, 78}, "Cancel", dialogId::cancel);
    dialog.setCancelId(dialogId::cancel);
    if (dialog.run() != dialogId::ok)
        return dialogId::cancel;
    value = dialog.fieldText(field);
    return dialogId::ok;
}

} // namespace plat
