#include "WindowedProgram.h"

#include "support/ProgramRun.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace window_test {

ProgramSetting::ProgramSetting()
{
    char pattern[] = "/tmp/window-test-XXXXXX";
    if (!mkdtemp(pattern))
        return;
    m_folder = pattern;
    std::filesystem::create_directories(m_folder + "/drive-c");
    std::istringstream servers(VN_SERVER_LIBRARIES);
    std::string server;
    m_ready = true;
    while (servers >> server)
        m_ready = m_ready &&
                  vn::test::runCommand("VN_REGISTRY=" + registryFile() + " " + VN_REGSVR + " -s " + server) == 0;
}

ProgramSetting::~ProgramSetting()
{
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

WindowedProgram::WindowedProgram(const XServer& server, const ProgramSetting& setting, const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& environment, const Outputs& outputs,
                                 const std::vector<int>& ignored)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    variables["DISPLAY"] = server.displayName();
    variables["VN_DISPLAY"] = "sdl";
    variables["VN_REGISTRY"] = setting.registryFile();
    variables["VN_DRIVE_C"] = setting.folder() + "/drive-c";
    variables.erase("VN_EXIT_AFTER_MS");
    variables.erase("VN_SCREENSHOT");
    for (auto& [name, value] : environment)
        variables[name] = value;
    std::vector<std::string> texts;
    for (auto& [name, value] : variables)
        texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The program itself, no shell before it: a signal sent at once reaches the program.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputs.output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputs.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!outputs.errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, outputs.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int quit : {SIGINT, SIGTERM, SIGHUP})
        if (std::find(ignored.begin(), ignored.end(), quit) == ignored.end())
            sigaddset(&defaults, quit);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // The ignoring passes on to the program: the test ignores them while it starts it.
    std::vector<std::pair<int, struct sigaction>> before;
    for (int signal : ignored) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction old = {};
        sigaction(signal, &ignore, &old);
        before.emplace_back(signal, old);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0)
        m_pid = pid;
    for (const auto& [signal, old] : before)
        sigaction(signal, &old, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

WindowedProgram::~WindowedProgram()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        int status;
        waitpid(m_pid, &status, 0);
    }
}

bool WindowedProgram::signal(int number) const { return m_pid > 0 && kill(m_pid, number) == 0; }

std::optional<WindowedProgram::End> WindowedProgram::waitForEnd(Clock::duration within)
{
    if (m_pid <= 0)
        return std::nullopt;
    auto start = Clock::now();
    for (;;) {
        int status = 0;
        pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            return End{status, Clock::now() - start};
        }
        if (Clock::now() - start > within)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace window_test
