#include "platform/gui/controls/MessageBox.h"

#include "platform/draw/DeviceContext.h"
#include "platform/draw/TextBreaking.h"
#include "platform/gui/Display.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/controls/DialogWindow.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/FatalLog.h"
#include "platform/sys/StandardError.h"

#include <algorithm>
#include <cstdio>

namespace plat {

std::vector<int32_t> messageBoxButtons(uint32_t type)
{
    switch (type & mb::typeMask) {
    case mb::ok:
        return {dialogId::ok};
    case mb::okCancel:
        return {dialogId::ok, dialogId::cancel};
    case mb::abortRetryIgnore:
        return {dialogId::abort, dialogId::retry, dialogId::ignore};
    case mb::yesNoCancel:
        return {dialogId::yes, dialogId::no, dialogId::cancel};
    case mb::yesNo:
        return {dialogId::yes, dialogId::no};
    case mb::retryCancel:
        return {dialogId::retry, dialogId::cancel};
    default:
        return {};
    }
}

int32_t messageBoxDefault(uint32_t type)
{
    std::vector<int32_t> buttons = messageBoxButtons(type);
    if (buttons.empty())
        return 0;
    size_t index = (type & mb::defaultMask) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

std::string messageBoxLine(std::string_view caption, std::string_view text)
{
    return headlessBoxLine("message box", caption, text);
}

std::string headlessBoxLine(std::string_view kind, std::string_view caption, std::string_view text)
{
    std::string line = "[";
    line += kind;
    line += "] ";
    line += caption;
    line += " | ";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the \n that follows writes the break
        if (text[i] == '\n' || text[i] == '\r')
            line += "\\n";
        else
            line += text[i];
    }
    return utf8FromAnsi(line); // the texts are 8-bit; the terminal reads UTF-8
}

void writeHeadlessBoxLine(std::string_view kind, std::string_view caption, std::string_view text)
{
    writeStandardError(headlessBoxLine(kind, caption, text) + "\n");
}

void tellBoxNotShown(std::string_view kind, std::string_view caption, std::string_view text)
{
    writeHeadlessBoxLine(kind, caption, text);
    const std::string why = std::string(kind) + " not shown: no window could be made for it; answered as without a display";
    fatalLog(why.c_str());
}

namespace {

const char* buttonText(int32_t id)
{
    switch (id) {
    case dialogId::ok:
        return "OK";
    case dialogId::cancel:
        return "Cancel";
    case dialogId::abort:
        return "&Abort";
    case dialogId::retry:
        return "&Retry";
    case dialogId::ignore:
        return "&Ignore";
    case dialogId::yes:
        return "&Yes";
    case dialogId::no:
        return "&No";
    default:
        return "";
    }
}

// Escape and closing answer Cancel when the box has it, OK for a box with OK alone, and
// nothing else (a Yes/No box must be answered with a button).
int32_t cancelAnswer(const std::vector<int32_t>& buttons)
{
    if (std::find(buttons.begin(), buttons.end(), dialogId::cancel) != buttons.end())
        return dialogId::cancel;
    if (buttons.size() == 1)
        return buttons.front();
    return 0;
}

// A window manager's title bar shows the caption between its buttons (the window's menu,
// minimise, maximise, close): the box is wide enough to show the caption whole, up to a width
// that a screen holds. The box's own font is larger than a title bar's.
int32_t titleWidth(DeviceContext& measure, std::string_view caption)
{
    // A dialog's bar has no minimise and maximise buttons, but some managers show them anyway.
    constexpr int32_t titleBarButtons = 4 * 24;
    constexpr int32_t padding = 2 * 12;
    constexpr int32_t widest = 600;
    Rect captionRect{0, 0, 0, 0};
    measure.drawText(caption, captionRect, textFormat::singleLine | textFormat::noPrefix | textFormat::calculateRect);
    return std::min(captionRect.width(), widest) + padding + titleBarButtons;
}

int32_t runMessageBoxWindow(WindowHandle owner, std::string_view text, std::string_view caption, uint32_t type)
{
    std::vector<int32_t> buttons = messageBoxButtons(type);
    constexpr int32_t margin = 12;
    constexpr int32_t buttonWidth = 75;
    constexpr int32_t buttonHeight = 23;
    constexpr int32_t gap = 6;
    DeviceContext measure = DeviceContext::createMemory();
    measure.selectFont(Font::defaultFont());
    // The box fits the screen, with room for a window manager's frame: its text is wrapped to
    // the width left, a word too long for it broken where the width ends.
    constexpr int32_t screenMargin = 24;
    const int32_t widestBox = std::max(displayScreenSize().cx - 2 * screenMargin, 200);
    constexpr int32_t signSide = 32;
    const int32_t widestText = std::max(widestBox - 3 * margin - signSide, 100);
    Rect textRect{0, 0, std::min(400, widestText), 0};
    measure.drawText(text, textRect,
                     textFormat::wordBreak | textFormat::editControl | textFormat::expandTabs | textFormat::noPrefix |
                         textFormat::calculateRect);
    int32_t rowWidth = int32_t(buttons.size()) * buttonWidth + int32_t(buttons.size() - 1) * gap;
    int32_t width = std::max(textRect.width(), rowWidth) + 2 * margin;
    width = std::max(width, 160);
    int32_t height = margin + textRect.height() + margin + buttonHeight + margin;

    // The icon's sign stands left of the text.
    const char* sign = nullptr;
    ColorRef signColor = 0;
    switch (type & mb::iconMask) {
    case mb::iconHand:
        sign = "X", signColor = rgb(200, 0, 0);
        break;
    case mb::iconQuestion:
        sign = "?", signColor = rgb(0, 64, 192);
        break;
    case mb::iconExclamation:
        sign = "!", signColor = rgb(208, 160, 0);
        break;
    case mb::iconInformation:
        sign = "i", signColor = rgb(0, 64, 192);
        break;
    default:
        break;
    }
    int32_t textLeft = sign ? margin + signSide + margin : margin;
    width += textLeft - margin;
    width = std::max(width, std::min(titleWidth(measure, caption), widestBox));
    height = std::max(height, margin + signSide + margin + buttonHeight + margin);

    DialogWindow dialog(std::string(caption), {width, height}, owner);
    if (sign)
        dialog.addSign({margin, margin, margin + signSide, margin + signSide}, sign, signColor);
    dialog.addText({textLeft, margin, width - margin, margin + textRect.height()}, std::string(text));
    int32_t defaultButton = messageBoxDefault(type);
    int32_t x = (width - rowWidth) / 2;
    int32_t y = height - margin - buttonHeight;
    for (int32_t id : buttons) {
        dialog.addButton({x, y, x + buttonWidth, y + buttonHeight}, buttonText(id), id, id == defaultButton);
        x += buttonWidth + gap;
    }
    int32_t cancel = cancelAnswer(buttons);
    dialog.setCancelId(cancel);
    int32_t answer = dialog.run();
    // A box no one saw gets the answer of a run without a display, unless the program is ending
    // (its boxes all take their cancel answer then).
    if (!dialog.wasShown() && !quitRequested()) {
        tellBoxNotShown("message box", caption, text);
        return defaultButton;
    }
    return answer != 0 ? answer : defaultButton;
}

} // namespace

int32_t messageBox(WindowHandle owner, std::string_view text, std::string_view caption, uint32_t type)
{
    std::vector<int32_t> buttons = messageBoxButtons(type);
    if (buttons.empty())
        return 0;
    int32_t defaultButton = messageBoxDefault(type);

    DialogRequest request;
    request.kind = DialogKind::MessageBox;
    request.owner = owner;
    request.caption = caption;
    request.text = text;
    request.flags = type;
    if (auto answer = askResponder(request)) {
        bool known = std::find(buttons.begin(), buttons.end(), answer->result) != buttons.end();
        return known ? answer->result : defaultButton;
    }
    if (useDialogWindows())
        return runMessageBoxWindow(owner, text, caption, type);
    writeHeadlessBoxLine("message box", caption, text);
    return defaultButton;
}

} // namespace plat
