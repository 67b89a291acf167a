#include "platform/display/HeadlessDisplay.h"

#include "platform/gui/DirectDraw.h"
#include "platform/gui/Window.h"

#include <algorithm>

namespace plat {

void HeadlessDisplay::windowChanged(WindowHandle, DisplayChange change)
{
    if (change == DisplayChange::Title || change == DisplayChange::Stacking || change == DisplayChange::Activated)
        return;
    int32_t right = 0;
    int32_t bottom = 0;
    for (WindowHandle window : topLevelWindows()) {
        Rect placed;
        if (isWindowVisible(window) && windowRect(window, placed)) {
            right = std::max(right, placed.right);
            bottom = std::max(bottom, placed.bottom);
        }
    }
    m_width = std::max(m_least.cx, std::min(right, DirectDraw::maxSurfaceSide));
    m_height = std::max(m_least.cy, std::min(bottom, DirectDraw::maxSurfaceSide));
}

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
