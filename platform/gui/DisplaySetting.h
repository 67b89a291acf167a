// The settings a program checks before it starts: VN_DISPLAY (which display backend, Display.h)
// and VN_EXIT_AFTER_MS (ExitDeadline.h). A value a program cannot take ends it with one line
// that names the variable and the value, and status 2, before anything plays.
#pragma once

#include <optional>
#include <string>

namespace plat {

// VN_DISPLAY as the programs take it: unset or empty, none (a window when a display exists);
// "sdl" or "headless" in any letter case, that backend ("sdl" or "headless"); any other value
// is refused, with a text that names the variable and the value.
struct DisplaySetting {
    std::optional<std::string> backend;
    std::string refusal; // empty unless the value is refused
};
DisplaySetting displaySetting();

// The text of the first refused setting (VN_DISPLAY, then VN_EXIT_AFTER_MS); empty when the
// program can start with them.
std::string refusedStartSetting();

} // namespace plat
