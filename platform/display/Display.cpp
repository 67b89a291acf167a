#include "platform/display/Display.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SdlDisplay.h"
#include "platform/gui/Window.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

namespace {

std::mutex s_mutex;
std::atomic<DisplayBackend*> s_active{nullptr};
// Replaced backends are kept: another thread may still hold the pointer it read.
std::vector<std::unique_ptr<DisplayBackend>>* s_backends = new std::vector<std::unique_ptr<DisplayBackend>>;

std::unique_ptr<DisplayBackend> chooseBackend()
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

void registerExitScreenshot()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { std::atexit(writeScreenshotAtExit); });
}

} // namespace

DisplayBackend& display()
{
    if (auto* d = s_active.load())
        return *d;
    std::lock_guard lock(s_mutex);
    if (!s_active.load()) {
        s_backends->push_back(chooseBackend());
        s_active = s_backends->back().get();
        registerExitScreenshot();
    }
    return *s_active.load();
}

DisplayBackend* activeDisplay() { return s_active.load(); }

Size displayScreenSize() { return display().screenSize(); }

bool setDisplay(std::unique_ptr<DisplayBackend> backend)
{
    if (!backend || !topLevelWindows().empty())
        return false;
    std::lock_guard lock(s_mutex);
    s_backends->push_back(std::move(backend));
    s_active = s_backends->back().get();
    registerExitScreenshot();
    return true;
}

} // namespace plat
