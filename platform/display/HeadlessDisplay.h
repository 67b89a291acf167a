// The headless backend: top-level surfaces stay in memory, input comes only from calls. With
// it a test creates windows, feeds synthetic input, pumps until idle and reads the pixels. Its
// screen is as large as what is shown on it: the size given, grown to hold every visible
// top-level window (up to the largest surface the direct-drawing object makes), so that what
// draws through the screen (a 3D view's picture) reaches the whole of a large window.
#pragma once

#include "platform/gui/Display.h"
#include "platform/gui/Input.h"
#include "platform/gui/Screenshot.h"

#include <atomic>
#include <cstdint>

namespace plat {

class HeadlessDisplay final : public DisplayBackend {
public:
    explicit HeadlessDisplay(Size screen = {1024, 768}) : m_least(screen), m_width(screen.cx), m_height(screen.cy) {}

    std::string_view name() const override { return "headless"; }
    // Read from any thread (a 3D view presents on a thread of its own).
    Size screenSize() const override { return {m_width.load(), m_height.load()}; }
    void windowChanged(WindowHandle window, DisplayChange change) override;
    void present() override;
    bool pollEvents() override { return false; }
    bool isEventThread() const override { return false; }
    void waitEvents(uint32_t) override {}
    void wake() override {}
    void cursorChanged(const Cursor*, bool) override {}
    void cursorMoved(Point) override {}

private:
    Size m_least;
    std::atomic<int32_t> m_width;
    std::atomic<int32_t> m_height;
};

// Synthetic input in a window's client coordinates: move there, press and release.
void clickAt(WindowHandle window, Point client, MouseButton button = MouseButton::Left);
void moveMouseTo(WindowHandle window, Point client);
void mouseButtonAt(WindowHandle window, Point client, MouseButton button, Press press);
// Press and release of one key.
void pressKey(uint8_t virtualKey);

} // namespace plat
