#include "VnnetProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace tools_test {

std::string tickingWriterScript(const std::string& writer, const std::string& file, const std::string& period,
                                int waitMilliseconds)
{
    return writer + "new t SimpleTimer\n"
                    "default t.Period " + period + "\n"
                    "new n TextEvMaker\n"
                    "default n.val " + file + "\n"
                    "connect t.Tic n.send\n"
                    "connect n.ev w.fileName\n"
                    "link\n"
                    "inject t.Start\n"
                    "wait " + std::to_string(waitMilliseconds) + "\n";
}

VnnetProcess::VnnetProcess(const std::string& scriptPath, const std::vector<std::string>& settings,
                           const std::string& errorsPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.empty() ? "/dev/null" : errorsPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {VNNET_PATH, scriptPath};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    // The run's own settings first: a name given twice takes its first value.
    std::vector<std::string> environment = settings;
    environment.push_back("VN_DISPLAY=headless");
    for (char** each = environ; *each; ++each)
        environment.push_back(*each);
    std::vector<char*> variables;
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    if (posix_spawn(&m_process, VNNET_PATH, &actions, nullptr, arguments.data(), variables.data()) != 0)
        m_process = -1;
    posix_spawn_file_actions_destroy(&actions);
}

VnnetProcess::~VnnetProcess()
{
    if (m_process > 0 && !m_ended) {
        ::kill(m_process, SIGKILL);
        ::waitpid(m_process, nullptr, 0);
    }
}

void VnnetProcess::signal(int signal) const
{
    if (m_process > 0 && !m_ended)
        ::kill(m_process, signal);
}

bool VnnetProcess::waitFor(std::chrono::milliseconds within)
{
    const auto until = std::chrono::steady_clock::now() + within;
    while (m_process > 0 && !m_ended) {
        const pid_t ended = ::waitpid(m_process, &m_status, WNOHANG);
        if (ended == m_process || (ended < 0 && errno != EINTR))
            m_ended = true;
        else if (std::chrono::steady_clock::now() >= until)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_ended;
}

} // namespace tools_test
