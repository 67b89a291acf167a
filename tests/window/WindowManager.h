// A window manager (openbox) on the test's X server while the object lives, as a person's
// desktop has one: it frames the windows, gives the focus by its own rules and takes its own
// keys (Alt+F4 closes the focused window). The programs' windows are then the manager's
// clients, found by name in its client list.
#pragma once

#include "XServer.h"

#include <optional>
#include <string>

namespace window_test {

class WindowManager {
public:
    // Starts openbox on the server and waits until it manages the screen.
    explicit WindowManager(const XServer& server);
    // Ends the manager; the windows it framed go back to the screen.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it runs and manages the screen; else why not.
    bool isRunning() const { return m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

    // Waits until a client window of that name is shown; its id and its place on the screen
    // (its own area, inside the manager's frame).
    std::optional<ShownWindow> waitForClient(const std::string& name, Clock::duration within = patience) const;
    // Whether the window (or a window inside it) has the keyboard.
    bool hasFocus(unsigned long id) const;

private:
    std::optional<ShownWindow> findClient(const std::string& name) const;

    const XServer& m_server;
    int m_pid = -1;
    void* m_display = nullptr; // Display*
    std::string m_failure;
};

} // namespace window_test
