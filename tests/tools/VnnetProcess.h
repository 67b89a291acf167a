// vnnet run as a process of the test's own, headless: started on a script file with settings of
// its own besides the test's environment, its standard output and error kept in files (or
// dropped), signalled, and waited for with a bound, so that a run that would never end fails a
// test instead of holding it.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tools_test {

// A script in which a writer "w" (made and given its token by `writer`'s lines) is given the
// file's name at every tick of a timer of that period (a real's text, in seconds), and which then
// waits that many milliseconds.
std::string tickingWriterScript(const std::string& writer, const std::string& file, const std::string& period,
                                int waitMilliseconds);

class VnnetProcess {
public:
    // `settings`: "NAME=VALUE" each; `errorsPath` empty drops standard error.
    VnnetProcess(const std::string& scriptPath, const std::vector<std::string>& settings = {},
                 const std::string& errorsPath = "");
    // Kills a run that has not ended.
    ~VnnetProcess();
    VnnetProcess(const VnnetProcess&) = delete;
    VnnetProcess& operator=(const VnnetProcess&) = delete;

    bool started() const { return m_process > 0; }
    pid_t id() const { return m_process; }
    void signal(int signal) const;
    // Waits up to `within` for the end: true when it ended.
    bool waitFor(std::chrono::milliseconds within);
    // The wait status once it ended.
    int status() const { return m_status; }

private:
    pid_t m_process = -1;
    bool m_ended = false;
    int m_status = -1;
};

} // namespace tools_test
