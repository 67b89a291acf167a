// The backend a process starts with, chosen by VN_DISPLAY; the only place that knows every backend.
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SdlDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

std::unique_ptr<DisplayBackend> chooseDisplayBackend()
{
    const char* setting = std::getenv("VN_DISPLAY");
    std::string choice = setting ? setting : "";
    if (choice.empty()) {
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        choice = ((x && *x) || (wayland && *wayland)) ? "sdl" : "headless";
    }
    if (choice == "sdl") {
        if (auto sdl = SdlDisplay::create())
            return sdl;
        std::fprintf(stderr, "display: no window system answered, running headless\n");
    } else if (choice != "headless") {
        std::fprintf(stderr, "display: unknown VN_DISPLAY \"%s\", running headless\n", choice.c_str());
    }
    return std::make_unique<HeadlessDisplay>();
}

} // namespace plat
