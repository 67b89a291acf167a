// The display backend: what shows the top-level windows' surfaces and brings input in. One
// backend per process, chosen on first use by VN_DISPLAY (DisplaySetting.h): "headless"
// (surfaces in memory, input only from calls; the default of tests) or "sdl" (a native window
// per top-level window); unset, "sdl" when a display exists, else "headless"; another value
// starts none.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace plat {

struct Cursor;
class DesktopClipboard;

// What happened to a top-level window. Stacking: it moved up the z-order (the windows it owns,
// and topmost ones, stay above it). Activated: it became the active window, which takes the
// keyboard.
enum class DisplayChange { Created, Shown, Hidden, Geometry, Title, Destroyed, Stacking, Activated };

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual std::string_view name() const = 0;
    virtual Size screenSize() const = 0;
    // A top-level window was made, shown, hidden, moved or sized, retitled or destroyed;
    // called on the window's thread.
    virtual void windowChanged(WindowHandle window, DisplayChange change) = 0;
    // Shows what was drawn on top-level surfaces since the last call.
    virtual void present() = 0;
    // Turns waiting native events into raw input; answers whether any came.
    virtual bool pollEvents() = 0;
    // While the event thread runs something long outside its loops (a script): gathers the
    // native events and takes out a request to close the program's main window (without one, a
    // window no window owns) or the whole program;
    // answers whether one came. Every other event stays for the loop.
    virtual bool takeCloseRequest() { return false; }
    // True on the thread that must wait through waitEvents (native events arrive there).
    virtual bool isEventThread() const = 0;
    // Waits until a native event arrives, wake() is called or the time passes (never, for
    // waitForever).
    static constexpr uint32_t waitForever = UINT32_MAX;
    virtual void waitEvents(uint32_t timeoutMs) = 0;
    // Ends a waitEvents from any thread.
    virtual void wake() = 0;
    virtual void cursorChanged(const Cursor* cursor, bool visible) = 0;
    virtual void cursorMoved(Point screen) = 0;
    // Whether typed characters come from the window system's text input (injectCharacter, under
    // the user's keyboard layout) rather than from the keys (translateMessage).
    virtual bool bringsTypedText() const { return false; }
    // A full-screen display mode of that size is in force (none: the desktop's again); a
    // shown popup covering the mode's whole screen is then shown over the whole display.
    virtual void setDisplayMode(std::optional<Size> mode) { (void)mode; }
    // The clipboard shared with the window system's other programs; null when the backend has
    // none (the clipboard then lives in the process alone).
    virtual DesktopClipboard* desktopClipboard() { return nullptr; }
};

// Starts the backend VN_DISPLAY asks for unless one has started. False when the display it
// asks for cannot be opened: standard error then has one line that names the display and
// says what to do, and no backend starts. Programs call it first, to end at once (status 1).
bool startDisplay();
// The backend, started on first use; a program whose display cannot be opened ends there
// with status 1 after the line of startDisplay.
DisplayBackend& display();
// The backend if one has started, else null.
DisplayBackend* activeDisplay();
// The screen size (1024 x 768 until a backend answers otherwise).
Size displayScreenSize();
// Installs a backend before any window exists (tests of the backends); answers false once
// windows exist.
bool setDisplay(std::unique_ptr<DisplayBackend> backend);
// The backend VN_DISPLAY asks for; defined beside the backends (platform/display), which
// include this interface and are linked into the same library. Null, after the line on
// standard error, when its display cannot be opened.
std::unique_ptr<DisplayBackend> chooseDisplayBackend();

} // namespace plat
