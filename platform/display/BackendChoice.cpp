// The backend a process starts with, chosen by VN_DISPLAY; the only place that knows every backend.
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SdlDisplay.h"
#include "platform/gui/DisplaySetting.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The window systems SDL is let try: X where DISPLAY names a display, Wayland where
// WAYLAND_DISPLAY does, never one of SDL's stand-ins (an off-screen window nobody sees). A
// driver list the user gave in SDL_VIDEODRIVER is SDL's to follow. Null when nothing is to try.
std::unique_ptr<DisplayBackend> openWindowSystem(const std::string& x, const std::string& wayland)
{
    if (environment("SDL_VIDEODRIVER").empty()) {
        std::string drivers = x.empty() ? "" : "x11";
        if (!wayland.empty())
            drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty())
            return nullptr;
        // Over an empty SDL_VIDEODRIVER too, which SDL would take for no list.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    }
    return SdlDisplay::create();
}

// The line that says which display cannot be opened and what to do instead.
std::string unopenedDisplayLine(const std::string& x, const std::string& wayland, bool asked)
{
    std::string line = std::string(program_invocation_short_name) + ": ";
    const std::string userDrivers = environment("SDL_VIDEODRIVER");
    if (!userDrivers.empty()) {
        const char* error = SDL_GetError();
        line += "cannot open a window through SDL_VIDEODRIVER=\"" + userDrivers + "\" (" + (error && *error ? error : "no reason given")
            + "); set VN_DISPLAY=headless to play without a window";
        return line;
    }
    if (x.empty() && wayland.empty())
        return line + "VN_DISPLAY=sdl asks for a window, but neither DISPLAY nor WAYLAND_DISPLAY names a display; set DISPLAY, "
                      "or set VN_DISPLAY=headless to play without a window";
    std::string names;
    std::string variables;
    if (!x.empty()) {
        names = "\"" + x + "\" that DISPLAY names";
        variables = "DISPLAY";
    }
    if (!wayland.empty()) {
        names += (names.empty() ? "\"" : " nor \"") + wayland + "\" that WAYLAND_DISPLAY names";
        variables += variables.empty() ? "WAYLAND_DISPLAY" : " and WAYLAND_DISPLAY";
    }
    line += "cannot open the display " + names + " (no window system answers there, or it refuses the connection); ";
    // With VN_DISPLAY=sdl a window is asked for whatever the display variables say.
    line += asked ? "set VN_DISPLAY=headless to play without a window"
                  : "unset " + variables + " or set VN_DISPLAY=headless to play without a window";
    return line;
}

} // namespace

std::unique_ptr<DisplayBackend> chooseDisplayBackend()
{
    const std::string x = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    const DisplaySetting setting = displaySetting();
    // The programs refuse such a value before they start; anything else opens no display.
    if (!setting.refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, setting.refusal.c_str());
        std::fflush(stderr);
        return nullptr;
    }
    const std::string choice = setting.backend.value_or((x.empty() && wayland.empty()) ? "headless" : "sdl");
    if (choice == "sdl") {
        if (auto sdl = openWindowSystem(x, wayland))
            return sdl;
        const std::string line = unopenedDisplayLine(x, wayland, setting.backend.has_value()) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        return nullptr;
    }
    return std::make_unique<HeadlessDisplay>();
}

} // namespace plat
