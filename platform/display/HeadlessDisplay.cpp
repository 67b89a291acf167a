#include "platform/display/HeadlessDisplay.h"

#include "platform/gui/Window.h"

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

void mouseButtonAt(WindowHandle window, Point client, MouseButton button, Press press)
{
    injectMouseButton(button, press, toScreen(window, client));
}

void clickAt(WindowHandle window, Point client, MouseButton button)
{
    Point screen = toScreen(window, client);
    injectMouseMove(screen);
    injectMouseButton(button, Press::Down, screen);
    injectMouseButton(button, Press::Up, screen);
}

void pressKey(uint8_t virtualKey)
{
    injectKey(virtualKey, Press::Down);
    injectKey(virtualKey, Press::Up);
}

} // namespace plat
