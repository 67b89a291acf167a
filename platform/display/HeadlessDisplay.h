// The headless backend: top-level surfaces stay in memory, input comes only from calls. With
// it a test creates windows, feeds synthetic input, pumps until idle and reads the pixels.
#pragma once

#include "platform/gui/Display.h"
#include "platform/gui/Input.h"
#include "platform/gui/Screenshot.h"

namespace plat {

class HeadlessDisplay final : public DisplayBackend {
public:
    explicit HeadlessDisplay(Size screen = {1024, 768}) : m_screen(screen) {}

    std::string_view name() const override { return "headless"; }
    Size screenSize() const override { return m_screen; }
    void windowChanged(WindowHandle, DisplayChange) override {}
    void present() override;
    bool pollEvents() override { return false; }
    bool isEventThread() const override { return false; }
    void waitEvents(uint32_t) override {}
    void wake() override {}
    void cursorChanged(const Cursor*, bool) override {}
    void cursorMoved(Point) override {}

private:
    Size m_screen;
};

// Synthetic input in a window's client coordinates: move there, press and release.
void clickAt(WindowHandle window, Point client, MouseButton button = MouseButton::Left);
void moveMouseTo(WindowHandle window, Point client);
void mouseButtonAt(WindowHandle window, Point client, MouseButton button, Press press);
// Press and release of one key.
void pressKey(uint8_t virtualKey);

} // namespace plat
