// Painting: each window keeps an invalid region (client coordinates); a visible window with
// one gets wm::paint when its thread's queue holds nothing else. Invalidating a window reaches
// its children too unless it clips them. Windows not visible (hidden, or redraw off through
// wm::setRedraw) collect no invalid area and get no wm::paint; showing invalidates them whole.
//
// PaintContext is the scope of one wm::paint: it takes and clears the invalid region, has the
// background erased when asked, and draws clipped to that region and to what the window may
// draw on (its parent's client area, minus the children with ws::clipChildren and the siblings
// above with ws::clipSiblings). WindowContext draws at any time, from any thread, clipped to the
// window's visible part; both hold the top-level surface's lock while they live.
#pragma once

#include "platform/draw/DeviceContext.h"
#include "platform/draw/Region.h"
#include "platform/gui/Window.h"

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

// A null rectangle means the whole client area.
bool invalidateRect(WindowHandle window, const Rect* rect, Erase erase = Erase::Yes);
bool invalidateRegion(WindowHandle window, const Region& region, Erase erase = Erase::Yes);
bool validateRect(WindowHandle window, const Rect* rect);
bool validateRegion(WindowHandle window, const Region& region);
// The box of the invalid region; false when there is none (or no window).
bool updateRect(WindowHandle window, Rect& rect);
Region updateRegion(WindowHandle window);
// Sends wm::paint at once to the window and its descendants that have an invalid region.
bool updateWindow(WindowHandle window);
// rdw:: flags: invalidate/validate the rectangle, region or whole window (children as the
// flags and ws::clipChildren say), then with updateNow paint at once.
bool redrawWindow(WindowHandle window, const Rect* rect, const Region* region, uint32_t flags);

class PaintContext {
public:
    explicit PaintContext(WindowHandle window);
    ~PaintContext();
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    // False for no window; the context then draws nowhere.
    bool isValid() const { return m_valid; }
    DeviceContext& dc() { return *m_dc; }
    // The box of the area being painted, client coordinates.
    const Rect& paintRect() const { return m_paintRect; }
    // Whether the background still needs erasing (wm::eraseBackground answered 0).
    bool erase() const { return m_erase; }

private:
    std::shared_ptr<WindowSurface> m_surface;
    std::unique_lock<std::recursive_mutex> m_lock;
    Surface m_nowhere;
    std::optional<DeviceContext> m_dc;
    Rect m_paintRect;
    WindowHandle m_window;
    bool m_erase = false;
    bool m_valid = false;
};

class WindowContext {
public:
    enum class Area { Client, Window };
    explicit WindowContext(WindowHandle window, Area area = Area::Client);
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    bool isValid() const { return m_valid; }
    DeviceContext& dc() { return *m_dc; }

private:
    std::shared_ptr<WindowSurface> m_surface;
    std::unique_lock<std::recursive_mutex> m_lock;
    Surface m_nowhere;
    std::optional<DeviceContext> m_dc;
    std::thread::id m_owner;
    bool m_valid = false;
};

// The colour of a pixel of the window's client area as it stands on its surface; 0 outside.
Pixel windowPixel(WindowHandle window, Point client);

} // namespace plat
