#include "platform/gui/controls/DialogAbout.h"

#include "platform/draw/DeviceContext.h"
#include "platform/gui/controls/DialogWindow.h"

#include <algorithm>

namespace plat {

int32_t runAboutDialog(WindowHandle owner, std::string_view title, std::string_view text)
{
    DialogRequest request;
    request.kind = DialogKind::About;
    request.owner = owner;
    request.caption = title;
    request.text = text;
    if (auto answer = askResponder(request))
        return answer->result == dialogId::ok ? dialogId::ok : dialogId::cancel;
    if (!useDialogWindows())
        return dialogId::cancel;

    DeviceContext measure = DeviceContext::createMemory();
    measure.selectFont(Font::defaultFont());
    Rect textRect{0, 0, 300, 0};
    measure.drawText(text, textRect, textFormat::wordBreak | textFormat::noPrefix | textFormat::calculateRect);
    int32_t width = std::max(textRect.width() + 110, 220);
    int32_t height = std::max(textRect.height(), 23) + 30;
    DialogWindow dialog(std::string(title), {width, height}, owner);
    dialog.addText({15, 15, 15 + textRect.width(), 15 + textRect.height()}, std::string(text));
    dialog.addButton({width - 85, 15, width - 10, 38}, "OK", dialogId::ok, true);
    dialog.setCancelId(dialogId::cancel);
    return dialog.run();
}

} // namespace plat
