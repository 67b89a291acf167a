#include "platform/gui/controls/InputBox.h"

#include "platform/draw/DeviceContext.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/controls/DialogWindow.h"
#include "platform/gui/controls/MessageBox.h"

#include <algorithm>

namespace plat {

namespace {

std::optional<std::string> runInputBoxWindow(WindowHandle owner, std::string_view prompt, std::string_view title,
                                             std::string_view defaultText)
{
    constexpr int32_t field = 201;
    constexpr int32_t margin = 12;
    constexpr int32_t width = 360;
    constexpr int32_t buttonWidth = 75;
    constexpr int32_t buttonHeight = 23;
    constexpr int32_t fieldHeight = 22;
    DeviceContext measure = DeviceContext::createMemory();
    measure.selectFont(Font::defaultFont());
    Rect promptRect{0, 0, width - 3 * margin - buttonWidth, 0};
    measure.drawText(prompt, promptRect,
                     textFormat::wordBreak | textFormat::expandTabs | textFormat::noPrefix | textFormat::calculateRect);
    const int32_t promptHeight = std::max(promptRect.height(), 2 * buttonHeight + 6);
    const int32_t fieldTop = margin + promptHeight + margin;
    const int32_t height = fieldTop + fieldHeight + margin;

    DialogWindow dialog(std::string(title), {width, height}, owner);
    dialog.addText({margin, margin, width - 2 * margin - buttonWidth, margin + promptRect.height()}, std::string(prompt));
    // The field first: it has the keyboard, and Enter there presses OK.
    dialog.addEdit({margin, fieldTop, width - margin, fieldTop + fieldHeight}, std::string(defaultText), field);
    const int32_t buttonLeft = width - margin - buttonWidth;
    dialog.addButton({buttonLeft, margin, width - margin, margin + buttonHeight}, "OK", dialogId::ok, true);
    dialog.addButton({buttonLeft, margin + buttonHeight + 6, width - margin, margin + 2 * buttonHeight + 6}, "Cancel",
                     dialogId::cancel);
    dialog.setCancelId(dialogId::cancel);
    const int32_t answer = dialog.run();
    if (!dialog.wasShown() && !quitRequested()) {
        tellBoxNotShown("input box", title, prompt);
        return std::string(defaultText);
    }
    if (answer != dialogId::ok)
        return std::nullopt;
    return dialog.fieldText(field);
}

} // namespace

std::optional<std::string> inputBox(WindowHandle owner, std::string_view prompt, std::string_view title,
                                    std::string_view defaultText)
{
    DialogRequest request;
    request.kind = DialogKind::InputBox;
    request.owner = owner;
    request.caption = title;
    request.text = prompt;
    request.value = defaultText;
    if (auto answer = askResponder(request)) {
        if (answer->result != dialogId::ok)
            return std::nullopt;
        return answer->value;
    }
    if (useDialogWindows())
        return runInputBoxWindow(owner, prompt, title, defaultText);
    writeHeadlessBoxLine("input box", title, prompt);
    return std::string(defaultText);
}

} // namespace plat
