// A program of the build run as a person runs it: in a window on the test's X server with the
// SDL backend, its registry of the test's own (the servers registered into it) and its drive
// folder; the test signals it and sees how it ends.
#pragma once

#include "XServer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

// The test's registry and drive folder, the servers registered once.
class ProgramSetting {
public:
    ProgramSetting();
    ~ProgramSetting();
    ProgramSetting(const ProgramSetting&) = delete;
    ProgramSetting& operator=(const ProgramSetting&) = delete;

    bool isReady() const { return m_ready; }
    const std::string& folder() const { return m_folder; }
    std::string registryFile() const { return m_folder + "/registry.vnreg"; }

private:
    std::string m_folder;
    bool m_ready = false;
};

class WindowedProgram {
public:
    // Where the program's standard output and error go (files made or emptied); empty: where
    // the test's go.
    struct Outputs {
        std::string output;
        std::string errors;
    };

    // Starts `program` with `arguments` on the server's display; `environment` adds to or
    // replaces the test's own variables. The program starts with SIGINT, SIGTERM and SIGHUP at
    // their default action, as a person's shell starts it (whatever the test's own start left
    // them), except the signals `ignored`, which it starts ignoring (as nohup or a shell's
    // background job starts a program).
    WindowedProgram(const XServer& server, const ProgramSetting& setting, const std::string& program,
                    const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment = {},
                    const Outputs& outputs = {}, const std::vector<int>& ignored = {});
    // Ends the program if it still runs.
    ~WindowedProgram();
    WindowedProgram(const WindowedProgram&) = delete;
    WindowedProgram& operator=(const WindowedProgram&) = delete;

    bool isStarted() const { return m_pid > 0; }
    // The process, while it was not waited for; -1 once it ended.
    int pid() const { return m_pid; }
    bool signal(int number) const;

    struct End {
        int status = 0;           // as waitpid gives it
        Clock::duration after{};  // from the call to its end
    };
    // Waits for the program's end; none when it still runs after `within` (it is then killed).
    std::optional<End> waitForEnd(Clock::duration within);

private:
    int m_pid = -1;
};

} // namespace window_test
