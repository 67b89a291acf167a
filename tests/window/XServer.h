// An X server of the test's own (Xvfb on a display number it picks itself) and what the tests
// ask of it through a client connection: the stacking order of the windows on the screen,
// their names and places, pictures of them, and input sent through the server (XTest), which
// reaches the program under test as a person's would.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/draw/Surface.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

// A window on the screen as the X server has it.
struct ShownWindow {
    unsigned long id = 0;
    std::string name;
    plat::Rect rect; // root coordinates
};

using Clock = std::chrono::steady_clock;
// How many times the normal build's time a program of this build may take to do something
// (the sanitizer builds are several times slower); a time promised to a person holds at 1.
constexpr int buildSlowness = VN_BUILD_SLOWNESS;
// A generous bound for what should take a moment: a loaded machine may be slow, never stuck.
constexpr std::chrono::seconds patience{30 * buildSlowness};

class XServer {
public:
    // The server of this test process (1024 x 768), started on first use; null when none can
    // be started.
    static XServer* shared();
    // A server of the caller's own with a screen of that size, for a test's time; null when
    // none can be started.
    static std::unique_ptr<XServer> startOwn(plat::Size screen);
    ~XServer();

    // ":N", for DISPLAY.
    const std::string& displayName() const { return m_name; }
    plat::Size screenSize() const;

    // The mapped children of the root window, lowest first (the stacking order); under a window
    // manager, the programs' windows in its frames, in the frames' order.
    std::vector<ShownWindow> shownWindows() const;
    // Waits until a shown window passes the test; none when the time runs out.
    std::optional<ShownWindow> waitForWindow(const std::function<bool(const ShownWindow&)>& test,
                                             Clock::duration within = patience) const;
    // Whether a shown window has that id.
    bool isShown(unsigned long id) const;
    // Waits until no shown window has that id.
    bool waitUntilGone(unsigned long id, Clock::duration within = patience) const;
    // The program window at a root point: the client of the highest viewable top-level window
    // there, 0 where none is. A frame that the window manager has not taken down yet after its
    // client went still stands there (and takes the clicks), holding no client.
    unsigned long windowAt(plat::Point at) const;
    // The highest shown window.
    std::optional<ShownWindow> topWindow() const;
    // Whether the window `id` lies above `other` in the stacking order (both shown).
    bool isAbove(unsigned long id, unsigned long other) const;
    // The window that has the keyboard.
    unsigned long focusWindow() const;
    // Whether a window manager runs on the server (WindowManager.h).
    bool hasWindowManager() const;

    // A left click at a root point, and the pointer moved there, through the server.
    void click(plat::Point at) const;
    void movePointer(plat::Point at) const;
    // The left button pressed at one root point, the pointer moved to another and released there.
    void drag(plat::Point from, plat::Point to) const;
    // The left button pressed at a root point (the pointer moved there first), and released
    // where the pointer is, as a person holds it between the two.
    void buttonDown(plat::Point at) const;
    void buttonUp() const;
    // Notches of the mouse wheel at a root point: away from the user (up) for a positive count.
    void wheel(plat::Point at, int notches) const;
    // What a window manager sends when its close button is pressed (WM_DELETE_WINDOW).
    void closeWindow(unsigned long id) const;
    // A window moved (its top-left to a root point) or sized from outside its program, as a
    // user moves it through a window manager or a manager sizes it.
    void moveWindow(unsigned long id, plat::Point at) const;
    void resizeWindow(unsigned long id, plat::Size size) const;
    // The position the window's size hints ask for when they say that its program (or user) chose
    // it (USPosition or PPosition); without them a window manager places it by its own rules.
    std::optional<plat::Point> askedPosition(unsigned long id) const;
    // A key pressed and released, by its X key symbol name ("f", "Return") in the server's
    // keyboard layout; a key pressed or released alone ("Shift_L" held over other keys).
    void pressKey(const std::string& keySymbol) const;
    void keyDown(const std::string& keySymbol) const;
    void keyUp(const std::string& keySymbol) const;
    // Sets the server's keyboard layout ("fr", "us") with setxkbmap; false when that cannot be
    // done (the layout tools missing).
    bool setKeyboardLayout(const std::string& layout) const;
    // What the screen shows in a root rectangle.
    plat::Surface picture(const plat::Rect& rect) const;
    // A property of a window: the name of its type and its bytes (8-bit formats; 32-bit ones
    // as longs); none when the window has no such property.
    struct Property {
        std::string type;
        std::string bytes;
        std::vector<unsigned long> values; // format 32
    };
    std::optional<Property> property(unsigned long id, const std::string& name) const;
    // The name of an atom.
    std::string atomName(unsigned long atom) const;

private:
    XServer() = default;
    bool start(plat::Size screen);

    int m_pid = -1;
    std::string m_name;
    void* m_display = nullptr; // Display*
};

// The server's own reports of windows mapped and unmapped, from a connection of its own: no
// window that came and went between two looks at the screen is missed.
class MapWatch {
public:
    explicit MapWatch(const XServer& server);
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // How many windows of that name were mapped, and unmapped again, so far.
    int mapped(const std::string& name);
    int unmapped(const std::string& name);
    // The most windows of that name that were mapped at one time so far.
    int mostMappedAtOnce(const std::string& name);

private:
    void update();

    void* m_display = nullptr; // Display*
    std::vector<std::pair<unsigned long, std::string>> m_names; // mapped window -> its name
    std::vector<std::string> m_mapped;
    std::vector<std::string> m_unmapped;
    std::map<std::string, int> m_mostAtOnce;
};

// Waits, pumping nothing, until `done` answers true or the time runs out; answers `done`'s last word.
bool waitFor(const std::function<bool()>& done, Clock::duration within = patience);

} // namespace window_test
