// A script or a source read from a FIFO waits for its writer only until the program's end: vnnet
// on a FIFO that nobody writes ends at its exit time (status 0, with the line that says so) and
// at the first SIGTERM (status 0, as a signal that comes before the script starts), and a writer
// that comes in time has its script read and run; teskpack on such a source ends at the first
// SIGINT, SIGTERM or SIGHUP, with its line, no document written. (vnnet waited for ever: its exit time did not apply and only a
// second signal ended it.)
#include "VnnetProcess.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tools_test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long past its time (the exit time, a signal) a run may end on a loaded machine; a
// sanitizer build is that many times slower.
constexpr auto kEndBound = std::chrono::milliseconds(3000) * VN_BUILD_SLOWNESS;
constexpr auto kExitAfter = std::chrono::milliseconds(1500) * VN_BUILD_SLOWNESS;
// Only against a program that never gets as far as its read.
constexpr auto kHangGuard = std::chrono::seconds(60);

// Until the process holds the file open (it waits in its read then); false when it ended or
// never did.
bool waitUntilItHolds(pid_t process, const std::string& path)
{
    const std::string folder = "/proc/" + std::to_string(process) + "/fd";
    const auto giveUp = Clock::now() + kHangGuard;
    while (Clock::now() < giveUp) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::error_code unread;
            if (std::filesystem::read_symlink(entry.path(), unread) == path)
                return true;
        }
        if (error)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

class ScriptFromFifo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(fifo().c_str(), 0600), 0) << std::strerror(errno); }
    std::string fifo() const { return m_folder.file("script.fifo"); }
    std::string errors() const { return m_folder.file("errors.txt"); }

    vn::testing::ScratchFolder m_folder{"script-fifo"};
};

TEST_F(ScriptFromFifo, VnnetEndsAtItsExitTime)
{
    const auto started = Clock::now();
    VnnetProcess run(fifo(), {"VN_EXIT_AFTER_MS=" + std::to_string(kExitAfter.count())}, errors());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kExitAfter + kEndBound)))
        << "still waiting for its script " << std::chrono::duration<double>(kEndBound).count() << " s after its exit time";
    EXPECT_GE(Clock::now() - started, kExitAfter);
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by the signal " << WTERMSIG(run.status());
    EXPECT_EQ(WEXITSTATUS(run.status()), 0) << vn::test::readFile(errors());
    EXPECT_EQ(vn::test::readFile(errors()), "vnnet: ended by VN_EXIT_AFTER_MS while the script was awaited\n");
}

TEST_F(ScriptFromFifo, VnnetEndsAtTheFirstSigterm)
{
    VnnetProcess run(fifo(), {}, errors());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(waitUntilItHolds(run.id(), fifo())) << "it never opened its script";
    const auto signalled = Clock::now();
    run.signal(SIGTERM);
    ASSERT_TRUE(run.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kEndBound)))
        << "still waiting for its script " << std::chrono::duration<double>(kEndBound).count() << " s after SIGTERM";
    EXPECT_LT(Clock::now() - signalled, kEndBound);
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by the signal " << WTERMSIG(run.status());
    EXPECT_EQ(WEXITSTATUS(run.status()), 0) << vn::test::readFile(errors());
    EXPECT_EQ(vn::test::readFile(errors()), "");
}

TEST_F(ScriptFromFifo, VnnetRunsTheScriptOfAWriterThatComes)
{
    VnnetProcess run(fifo(), {"VN_EXIT_AFTER_MS=" + std::to_string((kExitAfter + kHangGuard).count())}, errors());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(waitUntilItHolds(run.id(), fifo())) << "it never opened its script";
    // The writer comes late, and sends its script in two pieces.
    std::this_thread::sleep_for(200ms);
    const int writer = ::open(fifo().c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0) << std::strerror(errno);
    const std::string first = "new e TextEcho\n";
    const std::string second = "bogus\n";
    EXPECT_EQ(::write(writer, first.data(), first.size()), ssize_t(first.size()));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(::write(writer, second.data(), second.size()), ssize_t(second.size()));
    ::close(writer);
    ASSERT_TRUE(run.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kHangGuard)));
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by the signal " << WTERMSIG(run.status());
    // Its second line was read, and refused.
    EXPECT_EQ(WEXITSTATUS(run.status()), 2) << vn::test::readFile(errors());
    EXPECT_EQ(vn::test::readFile(errors()).rfind("vnnet: line 2: ", 0), 0u) << vn::test::readFile(errors());
}

#if defined(VN_TESKPACK_PATH)

TEST_F(ScriptFromFifo, TeskpackEndsAtTheFirstSignalWithALine)
{
    const struct {
        int number;
        const char* name;
    } signals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& signal : signals) {
        SCOPED_TRACE(signal.name);
        const std::string output = m_folder.file("out.tsk");
        std::string program = VN_TESKPACK_PATH;
        std::string source = fifo();
        std::vector<char*> arguments = {program.data(), source.data(), const_cast<char*>(output.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The signals' default actions, whatever the test's own are.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, signal.number);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t process = -1;
        const int spawned = ::posix_spawn(&process, program.c_str(), &actions, &attributes, arguments.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);
        ASSERT_TRUE(waitUntilItHolds(process, fifo())) << "it never opened its source";
        const auto signalled = Clock::now();
        ASSERT_EQ(::kill(process, signal.number), 0);
        int status = 0;
        while (::waitpid(process, &status, WNOHANG) == 0 && Clock::now() - signalled < kHangGuard)
            std::this_thread::sleep_for(5ms);
        if (Clock::now() - signalled >= kHangGuard) {
            ::kill(process, SIGKILL);
            ::waitpid(process, &status, 0);
        }
        EXPECT_LT(Clock::now() - signalled, kEndBound);
        // Ended by the signal, as a shell expects of a program it interrupts, having said so.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal.number) << "status " << status;
        EXPECT_EQ(vn::test::readFile(errors()), std::string("teskpack: ended by ") + signal.name + ": no document written\n");
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

#endif

} // namespace
} // namespace tools_test
