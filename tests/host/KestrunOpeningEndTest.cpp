// kestrun with the real player, headless, ended while it opens a page of 10,000 controls: the
// exit time and a quit signal end it within a second (status 0, the screenshot of what is shown
// written), as the page's opening runs in slices between which the loop's other work has its
// turn. (Made whole, the page held these ends for the whole opening, many seconds.)
#if defined(HOST_SERVER_LIBRARIES)

#include "HostTestSupport.h"

#include "tools/teskpack/ProjectSource.h"
#include "tools/teskpack/TeskDocumentWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace host_test;
using vn::test::pngSize;
using vn::test::readFile;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kControls = 10000;
// The bound an ending keeps, past its time (a sanitizer build is that many times slower). On an
// idle machine the end comes 0.6 to 0.9 s after its time, most of it the teardown of the controls
// made so far and the picture; beside the rest of the suite that stretches to two seconds and
// more, so the bound is four: still far below the whole opening the end once waited for.
constexpr auto kEndBound = std::chrono::seconds(4) * HOST_BUILD_SLOWNESS;
// A program that never ends fails the test after this long.
constexpr auto kHangGuard = std::chrono::seconds(120);

class KestrunOpening : public HostRegistry {
protected:
    void SetUp() override
    {
        HostRegistry::SetUp();
        std::istringstream servers(HOST_SERVER_LIBRARIES);
        std::string server;
        while (servers >> server)
            ASSERT_EQ(runCommand(std::string(HOST_REGSVR) + " -s " + server), 0) << server;
        // Plain controls, nothing connected, on a grid inside the window.
        std::ostringstream source;
        // The document's load handler says when the start page's opening begins (headless, a
        // box is a line on standard error).
        source << "document \"Big page\"\nwindow 640 480\nhandler OnLoadDocument()\n  MsgBox \"opening\"\n"
                  "end handler\npage \"Big\" start\n";
        for (int i = 0; i < kControls; ++i)
            source << "  plugcompo S" << i << " " << (i % 40) * 16 << " " << (i / 40) * 16 % 480
                   << " 14 14\n    processor IntegerSignaler\n  end plugcompo\n";
        source << "end page\n";
        ASSERT_TRUE(vn::teskpack::TeskDocumentWriter::writeFiles(
            vn::teskpack::ProjectSource::parse(source.str(), "big.tesk"), folder() + "/big.tsk"));
    }

    // Starts kestrun on the big page with `exitAfter` (0: none), its standard error to a file.
    pid_t start(int exitAfter)
    {
        // Neither an earlier run's picture nor its lines (openingBegun reads them) stay.
        std::remove(screenshot().c_str());
        std::remove(errors().c_str());
        const std::string command = "cd '" + folder() + "' && VN_DISPLAY=headless VN_DRIVE_C='" + folder()
            + "' VN_SCREENSHOT='" + screenshot() + "' " + (exitAfter ? "VN_EXIT_AFTER_MS=" + std::to_string(exitAfter) + " " : "")
            + "exec " + KESTRUN_PROGRAM + " big.tsk 2>'" + errors() + "'";
        const pid_t child = ::fork();
        if (child == 0) {
            if (exitAfter == 0)
                ::unsetenv("VN_EXIT_AFTER_MS");
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    }
    // The exit status once the program ended; -1 when it did not end normally or in time.
    static int waitForEnd(pid_t child)
    {
        const Clock::time_point giveUp = Clock::now() + kHangGuard;
        for (;;) {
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
    // When the start page's opening began (the document's load handler said so); after the
    // hang guard when it never did.
    Clock::time_point openingBegun() const
    {
        const Clock::time_point giveUp = Clock::now() + kHangGuard;
        while (readFile(errors()).find("opening") == std::string::npos && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Clock::now();
    }
    std::string screenshot() const { return folder() + "/shot.png"; }
    std::string errors() const { return folder() + "/stderr.txt"; }
};

std::string seconds(Clock::duration duration) { return std::to_string(std::chrono::duration<double>(duration).count()) + " s"; }

TEST_F(KestrunOpening, TheExitTimeEndsTheOpeningWithinSeconds)
{
    // Past the document's reading: the page's 10,000 controls are being made then.
    constexpr auto exitAfter = std::chrono::milliseconds(1000);
    const Clock::time_point started = Clock::now();
    const pid_t child = start(int(exitAfter.count()));
    ASSERT_GT(child, 0);
    const Clock::time_point opening = openingBegun();
    const int status = waitForEnd(child);
    // From the exit time, or from the opening's start when the reading took longer (the end
    // then comes once the step under way, the reading, is done).
    const auto late = Clock::now() - std::max(started + exitAfter, opening);
    EXPECT_EQ(status, 0) << readFile(errors());
    EXPECT_LT(late, kEndBound) << "ended " << seconds(late) << " after its exit time";
    EXPECT_EQ(pngSize(screenshot()), (plat::Size{640, 480})) << readFile(errors());
}

TEST_F(KestrunOpening, AQuitSignalEndsTheOpeningWithinSeconds)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = start(0);
        ASSERT_GT(child, 0);
        // Once the start page's opening is well under way.
        openingBegun();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Clock::time_point signalled = Clock::now();
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = waitForEnd(child);
        const auto took = Clock::now() - signalled;
        EXPECT_EQ(status, 0) << readFile(errors());
        EXPECT_LT(took, kEndBound) << "ended " << seconds(took) << " after the signal";
        EXPECT_EQ(pngSize(screenshot()), (plat::Size{640, 480})) << readFile(errors());
    }
}

} // namespace

#endif
