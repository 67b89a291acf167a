// kestrun with the real player, headless, on a large page of the test's own: the servers
// registered into the test's registry, the test's document (pageSource) packed into the test's
// folder, the program started with its standard error and picture going to files there, waited
// for, and its end checked (on time, status 0, the picture written).
#pragma once

#include "HostTestSupport.h"
#include "tests/support/LargePages.h"

#include "tools/teskpack/ProjectSource.h"
#include "tools/teskpack/TeskDocumentWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace host_test {

using Clock = std::chrono::steady_clock;

// A program that never ends fails the test after this long.
constexpr auto kHangGuard = std::chrono::seconds(120);

inline std::string seconds(Clock::duration duration)
{
    return std::to_string(std::chrono::duration<double>(duration).count()) + " s";
}

class KestrunPageRun : public HostRegistry {
public:
    // How long past its time (the exit time, a signal) a run may end, its teardown and picture
    // included (a sanitizer build is that many times slower). The end comes within a second on
    // a machine with cores to spare; beside busy loops on every core and the rest of the suite
    // it was seen to take up to 1.8 s.
    static constexpr auto kEndBound = std::chrono::milliseconds(3000) * VN_BUILD_SLOWNESS;

protected:
    void SetUp() override
    {
        HostRegistry::SetUp();
        std::istringstream servers(HOST_SERVER_LIBRARIES);
        std::string server;
        while (servers >> server)
            ASSERT_EQ(runCommand(std::string(HOST_REGSVR) + " -s " + server), 0) << server;
        if (const std::string source = pageSource(); !source.empty())
            writeDocument(source);
    }
    // A program a failed assertion left running goes with the test: one with no exit time would
    // otherwise play on for good, holding the output of the run that started the test.
    void TearDown() override
    {
        for (const pid_t child : m_children) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
            }
        }
        HostRegistry::TearDown();
    }

    // The project source of the document the test plays; none when empty.
    virtual std::string pageSource() const { return {}; }

    // The document of the project source, packed as "page.tsk" in the test's folder.
    void writeDocument(const std::string& source)
    {
        ASSERT_TRUE(vn::teskpack::TeskDocumentWriter::writeFiles(vn::teskpack::ProjectSource::parse(source, "page.tesk"),
                                                                 folder() + "/page.tsk"));
    }

    // Starts kestrun on the document with `exitAfter` milliseconds (0: none), its standard error
    // to a file.
    pid_t start(int exitAfter)
    {
        return startCommand(exitAfter, "exec " + std::string(KESTRUN_PROGRAM) + " page.tsk 2>'" + errors() + "'");
    }
    // The same with `run`, the shell's words that run kestrun on "page.tsk" in the test's folder.
    pid_t startCommand(int exitAfter, const std::string& run)
    {
        // Neither an earlier run's picture nor its lines (waitForLine reads them) stay.
        std::remove(screenshot().c_str());
        std::remove(errors().c_str());
        const std::string command = "cd '" + folder() + "' && export VN_DISPLAY=headless VN_DRIVE_C='" + folder()
            + "' VN_SCREENSHOT='" + screenshot() + "' " + (exitAfter ? "VN_EXIT_AFTER_MS=" + std::to_string(exitAfter) + " " : "")
            + "&& " + run;
        const pid_t child = ::fork();
        if (child == 0) {
            if (exitAfter == 0)
                ::unsetenv("VN_EXIT_AFTER_MS");
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child > 0)
            m_children.push_back(child);
        return child;
    }
    // The exit status once the program ended; -1 when it did not end normally or within `guard`.
    // `eachLook`, when given, runs at every look while the program runs.
    static int waitForEnd(pid_t child, Clock::duration guard = kHangGuard, const std::function<void()>& eachLook = {})
    {
        const Clock::time_point giveUp = Clock::now() + guard;
        for (;;) {
            if (eachLook)
                eachLook();
            int status = 0;
            const pid_t ended = ::waitpid(child, &status, WNOHANG);
            if (ended == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (Clock::now() > giveUp) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Waits until the program's standard error holds `text` `count` times (true), or until
    // `guard` passed.
    bool waitForLine(const std::string& text, Clock::duration guard = kHangGuard, size_t count = 1) const
    {
        const Clock::time_point giveUp = Clock::now() + guard;
        for (;;) {
            const std::string written = vn::test::readFile(errors());
            size_t found = 0;
            for (size_t at = written.find(text); at != std::string::npos && found < count; at = written.find(text, at + 1))
                ++found;
            if (found >= count)
                return true;
            if (Clock::now() >= giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // That the program ends, with status 0 and the picture of its window written, within `bound`
    // of `due` (the exit time, a signal: `what`); `eachLook` as waitForEnd's.
    void expectEndWithin(pid_t child, Clock::time_point due, Clock::duration bound, const std::string& what,
                         const std::function<void()>& eachLook = {}) const
    {
        const int status = waitForEnd(child, std::max(due - Clock::now(), Clock::duration::zero()) + kHangGuard, eachLook);
        const auto late = Clock::now() - due;
        EXPECT_EQ(status, 0) << vn::test::readFile(errors()).substr(0, 2000);
        EXPECT_LT(late, bound) << "ended " << seconds(late) << " after " << what;
        EXPECT_EQ(vn::test::pngSize(screenshot()), (plat::Size{640, 480})) << vn::test::readFile(errors()).substr(0, 2000);
    }
    std::string screenshot() const { return folder() + "/shot.png"; }
    std::string errors() const { return folder() + "/stderr.txt"; }

private:
    std::vector<pid_t> m_children;
};

} // namespace host_test
