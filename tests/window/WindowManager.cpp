#include "WindowManager.h"

#include <X11/Xlib.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace window_test {

WindowManager::WindowManager(const XServer& server) : m_server(server)
{
    if (server.hasWindowManager())
        return;
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).substr(0, 8) != "DISPLAY=")
            variables.emplace_back(*entry);
    variables.push_back("DISPLAY=" + server.displayName());
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    // No session manager, and quiet: its complaints about a desktop it does not have are no
    // part of the test.
    const char* arguments[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, "openbox", &actions, nullptr, const_cast<char* const*>(arguments),
                                    environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return;
    m_pid = pid;
    m_running = waitFor([&] {
        int status;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1; // it could not start (another manager, or no display)
            return true;
        }
        return server.hasWindowManager();
    }) && m_pid > 0 && managesWindows();
}

bool WindowManager::managesWindows() const
{
    // It announces itself before it is through its start, and a window mapped in between may
    // never be managed: a probe window is mapped until one is (it gets the manager's state
    // property); from then on the manager takes windows.
    Display* display = XOpenDisplay(m_server.displayName().c_str());
    if (!display)
        return false;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const auto managed = [&](Window window) {
        Atom type = None;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        return type != None;
    };
    const bool taken = waitFor([&] {
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display, probe);
        XSync(display, False);
        const bool done = waitFor([&] { return managed(probe); }, std::chrono::seconds(1));
        XDestroyWindow(display, probe);
        XSync(display, False);
        return done;
    });
    XCloseDisplay(display);
    return taken;
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status;
    waitpid(m_pid, &status, 0);
    waitFor([&] { return !m_server.hasWindowManager(); });
}

} // namespace window_test
