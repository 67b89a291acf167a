// vnnet ended while it runs a large script: a chain of 16,000 adders linked (the link once took
// minutes, N * N / 2 deliveries, and held a signal and the exit time for all of them), and 16,000
// editors placed on a page that stays for the exit time (which once counted from the script's
// end, not from its start). A signal and the exit time end each within about a second: for a
// signal with status 1 and its line, for the exit time with status 0 and its line.
#include "ToolRun.h"
#include "VnnetProcess.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace tools_test;
using Clock = std::chrono::steady_clock;

// A checking build is that many times slower: its networks are shorter, its bounds longer.
constexpr int kCount = VN_BUILD_SLOWNESS == 1 ? 16000 : 4000;
// "Within about a second", with slack for a loaded machine.
constexpr auto kEndBound = std::chrono::milliseconds(3000) * VN_BUILD_SLOWNESS;
constexpr auto kHangGuard = std::chrono::seconds(120) * VN_BUILD_SLOWNESS;

// The chain, linked, then a long wait.
std::string chainScript()
{
    std::string script;
    for (int i = 0; i < kCount; ++i)
        script += "new A" + std::to_string(i) + " IntAdd\n";
    for (int i = 0; i + 1 < kCount; ++i)
        script += "connect A" + std::to_string(i) + ".res A" + std::to_string(i + 1) + ".a\n";
    return script + "link\nwait 600000\n";
}

// Editors placed on the page's grid: the page stays after the script.
std::string editorsScript()
{
    std::string script;
    for (int i = 0; i < kCount; ++i)
        script += "new E" + std::to_string(i) + " IntegerEdit at " + std::to_string((i % 40) * 16) + " "
            + std::to_string((i / 40) * 16 % 480) + " 14 14\n";
    return script + "link\n";
}

class VnnetLargeEnd : public testing::Test {
protected:
    std::string write(const std::string& script)
    {
        const std::string path = m_folder.file("large.vnnet");
        EXPECT_TRUE(writeFile(path, script));
        return path;
    }
    std::string errorsPath() const { return m_folder.file("errors.txt"); }
    std::string errors() const { return vn::test::readFile(errorsPath()); }
    // That the run ends within the bound of `due`, with `status` and the line that says why.
    void expectEnd(VnnetProcess& run, Clock::time_point due, int status, const std::string& line)
    {
        const auto guard = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(due - Clock::now(), Clock::duration::zero()) + kHangGuard);
        ASSERT_TRUE(run.waitFor(guard)) << "never ended; " << errors().substr(0, 2000);
        const auto late = Clock::now() - due;
        EXPECT_LT(late, kEndBound) << "ended " << std::chrono::duration<double>(late).count() << " s late";
        ASSERT_TRUE(WIFEXITED(run.status())) << "ended by signal " << WTERMSIG(run.status());
        EXPECT_EQ(WEXITSTATUS(run.status()), status) << errors().substr(0, 2000);
        EXPECT_NE(errors().find(line), std::string::npos) << errors().substr(0, 2000);
    }

    const vn::testing::ScratchFolder m_folder{"vnnet-large-end"};
};

TEST_F(VnnetLargeEnd, SigtermTwoSecondsIntoALongChainEndsItWithinASecond)
{
    VnnetProcess run(write(chainScript()), {}, errorsPath());
    ASSERT_TRUE(run.started());
    std::this_thread::sleep_for(std::chrono::seconds(2) * VN_BUILD_SLOWNESS);
    const Clock::time_point signalled = Clock::now();
    run.signal(SIGTERM);
    expectEnd(run, signalled, 1, "stopped by a quit request");
}

TEST_F(VnnetLargeEnd, TheExitTimeEndsALongChainWithinASecond)
{
    const auto exitAfter = std::chrono::milliseconds(2000) * VN_BUILD_SLOWNESS;
    const Clock::time_point started = Clock::now();
    VnnetProcess run(write(chainScript()), {"VN_EXIT_AFTER_MS=" + std::to_string(exitAfter.count())}, errorsPath());
    ASSERT_TRUE(run.started());
    expectEnd(run, started + exitAfter, 0, "ended by VN_EXIT_AFTER_MS");
}

// The page stays until the exit time, counted from the start: the placing is part of it.
TEST_F(VnnetLargeEnd, APageOfEditorsThatStaysEndsAtTheExitTime)
{
    const auto exitAfter = std::chrono::milliseconds(12000) * VN_BUILD_SLOWNESS;
    const Clock::time_point started = Clock::now();
    VnnetProcess run(write(editorsScript()), {"VN_EXIT_AFTER_MS=" + std::to_string(exitAfter.count())}, errorsPath());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(exitAfter + kHangGuard)));
    const auto late = Clock::now() - (started + exitAfter);
    EXPECT_LT(late, kEndBound) << "ended " << std::chrono::duration<double>(late).count() << " s late";
    EXPECT_GT(late, -kEndBound) << "the page did not stay";
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by signal " << WTERMSIG(run.status());
    EXPECT_EQ(WEXITSTATUS(run.status()), 0) << errors().substr(0, 2000);
}

} // namespace
