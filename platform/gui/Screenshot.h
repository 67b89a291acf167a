// Screenshots of top-level windows as PNG files, asked for by VN_SCREENSHOT.
#pragma once

#include "platform/gui/WindowHandle.h"

#include <string>

namespace plat {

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
