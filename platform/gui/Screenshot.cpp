#include "platform/gui/Screenshot.h"

#include "platform/draw/PngWriter.h"
#include "platform/gui/Window.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plat {

bool writeScreenshot(WindowHandle window, const std::string& path)
{
    auto surface = windowSurface(window);
    if (!surface)
        return false;
    Surface copy;
    {
        std::lock_guard lock(surface->mutex);
        copy = surface->surface;
    }
    return writePng(copy, path);
}

namespace {
std::atomic<bool> s_screenshotTaken{false};
} // namespace

void setScreenshotTaken(bool taken) { s_screenshotTaken = taken; }

void writeScreenshotAtExit()
{
    if (!s_screenshotTaken.load())
        writeScreenshotIfAsked();
}

bool writeScreenshotIfAsked(WindowHandle window)
{
    const char* path = std::getenv("VN_SCREENSHOT");
    if (!path || !*path)
        return false;
    if (!window) {
        for (auto top : topLevelWindows()) {
            if (isWindowVisible(top)) {
                window = top;
                break;
            }
        }
    }
    if (!writeScreenshot(window, path)) {
        std::fprintf(stderr, "screenshot not written: %s\n", path);
        return false;
    }
    return true;
}

} // namespace plat
