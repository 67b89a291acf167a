// Message boxes: a caption, a text and a row of buttons; answers the button chosen. Under a
// responder the test answers (an answer that is not one of the box's buttons counts as the
// default button); headless, the box writes "[message box] CAPTION | TEXT" to standard error
// (a line break in the text written as \n, the 8-bit texts as UTF-8) and answers its default
// button; with a display it is a modal window (Enter presses the default button, Escape cancels
// where the box can), or, when no window can be made for it, it answers as without a display and
// says so.
#pragma once

#include "platform/gui/controls/Responder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

namespace mb {
constexpr uint32_t ok = 0x0;
constexpr uint32_t okCancel = 0x1;
constexpr uint32_t abortRetryIgnore = 0x2;
constexpr uint32_t yesNoCancel = 0x3;
constexpr uint32_t yesNo = 0x4;
constexpr uint32_t retryCancel = 0x5;
constexpr uint32_t iconHand = 0x10;
constexpr uint32_t iconQuestion = 0x20;
constexpr uint32_t iconExclamation = 0x30;
constexpr uint32_t iconInformation = 0x40;
constexpr uint32_t defaultButton1 = 0x000;
constexpr uint32_t defaultButton2 = 0x100;
constexpr uint32_t defaultButton3 = 0x200;
constexpr uint32_t applicationModal = 0x0000;
constexpr uint32_t systemModal = 0x1000;
constexpr uint32_t taskModal = 0x2000;
constexpr uint32_t typeMask = 0x000F;
constexpr uint32_t iconMask = 0x00F0;
constexpr uint32_t defaultMask = 0x0F00;
} // namespace mb

// The buttons of a box type, in order (empty for an unknown type).
std::vector<int32_t> messageBoxButtons(uint32_t type);
// The button the default flag names (the first when it names none).
int32_t messageBoxDefault(uint32_t type);
// The line a headless box writes (in UTF-8, from the 8-bit texts), without its line end.
std::string messageBoxLine(std::string_view caption, std::string_view text);
// The same for a box of another kind: "[KIND] CAPTION | TEXT".
std::string headlessBoxLine(std::string_view kind, std::string_view caption, std::string_view text);
// Writes that line to standard error, where a box without a display shows.
void writeHeadlessBoxLine(std::string_view kind, std::string_view caption, std::string_view text);
// A box whose window could not be made while the program goes on: its line as without a display,
// and a fatal-log line that says why; the caller answers as a run without a display does.
void tellBoxNotShown(std::string_view kind, std::string_view caption, std::string_view text);

// Shows a box (8-bit texts) and answers the button, or 0 when the type is unknown.
int32_t messageBox(WindowHandle owner, std::string_view text, std::string_view caption, uint32_t type);

} // namespace plat
