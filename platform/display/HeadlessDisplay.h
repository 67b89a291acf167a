// The headless backend: top-level surfaces stay in memory, input comes only from calls. With
// it a test creates windows, feeds synthetic input, pumps until idle and reads the pixels.
#pragma once

#include "platform/display/Display.h"
#include "platform/gui/Input.h"

#include <string>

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
void mouseButtonAt(WindowHandle window, Point client, MouseButton button, bool down);
// Press and release of one key.
void pressKey(uint8_t virtualKey);

// A PNG of the top-level window's surface; false for no window or a file that cannot be written.
bool writeScreenshot(WindowHandle window, const std::string& path);
// When VN_SCREENSHOT names a file: writes the window (or, for no window, the topmost visible
// top-level window) there. Answers whether a file was written.
bool writeScreenshotIfAsked(WindowHandle window = {});
// Run at program exit once a display has started: the screenshot, unless it was marked taken
// (the application object takes it when its loop ends and marks it).
void writeScreenshotAtExit();
void setScreenshotTaken(bool taken);

} // namespace plat
