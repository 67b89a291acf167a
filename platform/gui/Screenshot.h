// Screenshots of top-level windows as PNG files, asked for by VN_SCREENSHOT.
#pragma once

#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// A PNG of the top-level window's surface; false for no window or a file that cannot be written.
bool writeScreenshot(WindowHandle window, const std::string& path);
// When VN_SCREENSHOT names a file: writes the window (or, for no window, the topmost visible
// top-level window) there. Answers whether a file was written; when none was, standard error
// has a line that names the file and says why (the system's reason, or no window to take).
bool writeScreenshotIfAsked(WindowHandle window = {});
// Whether VN_SCREENSHOT names a file.
bool screenshotAsked();
// When VN_SCREENSHOT names a file that is not written: the line on standard error that names
// it and says why ("screenshot not written: FILE: REASON").
void tellScreenshotNotWritten(const char* reason);
// Why the programs must not start with VN_SCREENSHOT as it is: it names an existing file that
// is no PNG picture (a document, a universe, a picture of another kind, any other file), which
// the screenshot would replace. Empty when it may be written there: no file yet, an empty file
// or a PNG picture (replaced), a device or a pipe (written into), a folder (the screenshot then
// says it cannot be written). writeScreenshotIfAsked holds to the same rule when it writes.
std::string screenshotRefusal();

// Drawing that a layer above does on passes of its own (the engine redraws stale widgets on
// its refresh ticks) is due before a picture is taken: such a layer registers its pass here.
// Preparers run on the thread that takes the picture. Answers an id for the removal.
int32_t addScreenshotPreparer(std::function<void()> prepare);
void removeScreenshotPreparer(int32_t id);
// Brings the windows' pictures up to date before a screenshot: the posted messages, paints and
// idle passes that are due, the preparers' passes, and the paints these caused. Twice, since a
// pass may show windows whose paints need the next pass to draw what lies on them.
void prepareScreenshot();
// Whether the calling thread is inside prepareScreenshot: work of a layer above that never ends
// by itself (the deliveries of a worker that keeps ticking) waits meanwhile, so that the
// preparation ends and the picture shows the windows as they are.
bool preparingScreenshot();

// The window system asks to close a window (its close button, Alt+F4 through a window
// manager). With VN_SCREENSHOT and one of the program's own windows (its main window, else one
// that no window owns), the picture is written first, while the window still exists, after
// what is due is drawn (at the next message retrieval); then the close goes to the window. A
// picture at the end of the run is then written only if a window is still there to take.
// Anything else gets the close at once.
void postCloseFromWindowSystem(WindowHandle window);

// Run at program exit once a display has started: the screenshot, unless it was marked taken
// (the application object takes it when its loop ends and marks it).
void writeScreenshotAtExit();
void setScreenshotTaken(bool taken);

} // namespace plat
