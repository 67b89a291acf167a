// A window manager (openbox) on the test's X server for one test's time, where what a manager
// does is part of what a person meets: which window gets the keyboard, where a window goes.
// Started before the programs of the test, ended with it (the programs' windows stay, without
// frames).
#pragma once

#include "XServer.h"

namespace window_test {

class WindowManager {
public:
    explicit WindowManager(const XServer& server);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it manages the screen (it is installed, started and announced itself).
    bool isRunning() const { return m_running; }

private:
    // Whether a window mapped now is managed (framed) within the time.
    bool managesWindows() const;

    const XServer& m_server;
    int m_pid = -1;
    bool m_running = false;
};

} // namespace window_test
