#include "platform/display/HeadlessDisplay.h"

#include "platform/gui/PngWriter.h"
#include "platform/gui/Window.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plat {

void HeadlessDisplay::present()
{
    for (auto window : topLevelWindows()) {
        if (auto surface = windowSurface(window)) {
            std::lock_guard lock(surface->mutex);
            surface->dirty = false;
        }
    }
}

namespace {
Point toScreen(WindowHandle window, Point client)
{
    clientToScreen(window, client);
    return client;
}
} // namespace

void moveMouseTo(WindowHandle window, Point client) { injectMouseMove(toScreen(window, client)); }

void mouseButtonAt(WindowHandle window, Point client, MouseButton button, bool down)
{
    injectMouseButton(button, down, toScreen(window, client));
}

void clickAt(WindowHandle window, Point client, MouseButton button)
{
    Point screen = toScreen(window, client);
    injectMouseMove(screen);
    injectMouseButton(button, true, screen);
    injectMouseButton(button, false, screen);
}

void pressKey(uint8_t virtualKey)
{
    injectKey(virtualKey, true);
    injectKey(virtualKey, false);
}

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
