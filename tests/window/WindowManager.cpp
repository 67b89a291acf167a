#include "WindowManager.h"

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
    }) && m_pid > 0;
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
