// kestrun with the real player, headless, on a page that logs a line a tick (a 2 ms timer into a
// text reader of missing files), every line copied to standard error. Standard error is a pipe
// nobody reads, full from the start: the copies never hold the program (they are left out, which
// the log's file tells once), so its exit time and SIGTERM end it at once, status 0, the picture
// written. Standard error and output into "| head -2", which goes after two lines: the program
// plays on and ends at its exit time, status 0, the picture written, no SIGPIPE. (Blocking copies
// froze the program once the pipe was full, past its exit time and deaf to SIGTERM, and the
// reader's going killed it by SIGPIPE.)
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

#include "tests/support/UnreadPipe.h"

using namespace host_test;
using vn::test::readFile;

namespace {

// The exit time counts from the program's start, its libraries' loading included: the page
// logs long before it. A checking build on a busy machine took over 7.5 s to log its first line.
constexpr int kExitAfter = VN_BUILD_SLOWNESS == 1 ? 1500 : 15000;
constexpr const char* kLeftOutLine = "standard error takes no more";

class KestrunUnreadErrors : public KestrunPageRun {
protected:
    std::string pageSource() const override { return vn::test::loggingPageSource(); }
    // The fatal log's file, where the drive folder maps "c:\Fatal.lst".
    std::string logFile() const { return folder() + "/Fatal.lst"; }
    size_t loggedReads() const
    {
        const std::string log = readFile(logFile());
        size_t count = 0;
        for (size_t at = log.find("TextReader"); at != std::string::npos; at = log.find("TextReader", at + 1))
            ++count;
        return count;
    }
    // Until the page has logged `count` reads.
    bool waitForReads(size_t count) const
    {
        const Clock::time_point giveUp = Clock::now() + kHangGuard;
        while (loggedReads() < count) {
            if (Clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // kestrun on the page, its standard error the pipe.
    pid_t startIntoPipe(int exitAfter, const vn::test::UnreadPipe& pipe)
    {
        std::remove(logFile().c_str());
        return startCommand(exitAfter, "exec " + std::string(KESTRUN_PROGRAM) + " page.tsk 2>'" + pipe.path() + "'");
    }
    void expectLeftOutToldOnce() const
    {
        const std::string log = readFile(logFile());
        const size_t first = log.find(kLeftOutLine);
        EXPECT_NE(first, std::string::npos) << log.substr(0, 2000);
        EXPECT_EQ(log.find(kLeftOutLine, first + 1), std::string::npos) << "told more than once";
    }
};

TEST_F(KestrunUnreadErrors, TheExitTimeEndsItAtOnce)
{
    const vn::test::UnreadPipe pipe(folder() + "/unread");
    ASSERT_TRUE(pipe.isReady());
    const pid_t child = startIntoPipe(kExitAfter, pipe);
    ASSERT_GT(child, 0);
    // The page plays once its lines come: the loop, and its exit time, began just before.
    ASSERT_TRUE(waitForReads(1)) << readFile(logFile()).substr(0, 2000);
    expectEndWithin(child, Clock::now() + std::chrono::milliseconds(kExitAfter), kEndBound, "its exit time");
    EXPECT_GT(loggedReads(), 20u) << "the page stopped logging";
    expectLeftOutToldOnce();
}

TEST_F(KestrunUnreadErrors, SigtermEndsItAtOnce)
{
    const vn::test::UnreadPipe pipe(folder() + "/unread");
    ASSERT_TRUE(pipe.isReady());
    const pid_t child = startIntoPipe(0, pipe);
    ASSERT_GT(child, 0);
    // Long past the first line that the full pipe could not take.
    ASSERT_TRUE(waitForReads(200)) << readFile(logFile()).substr(0, 2000);
    const Clock::time_point signalled = Clock::now();
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    expectEndWithin(child, signalled, kEndBound, "SIGTERM");
    expectLeftOutToldOnce();
}

TEST_F(KestrunUnreadErrors, AReaderThatGoesEndsNothing)
{
    const std::string status = folder() + "/status.txt";
    const std::string taken = folder() + "/taken.txt";
    const pid_t child = startCommand(kExitAfter, "( " + std::string(KESTRUN_PROGRAM) + " page.tsk 2>&1; echo $? >'" + status
                                                     + "' ) | head -2 >'" + taken + "'");
    ASSERT_GT(child, 0);
    const Clock::time_point started = Clock::now();
    EXPECT_EQ(waitForEnd(child), 0);
    EXPECT_LT(Clock::now() - started, kHangGuard);
    EXPECT_EQ(readFile(status), "0\n") << "kestrun's status (141: SIGPIPE)";
    const std::string lines = readFile(taken);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_EQ(lines.rfind("[fatal log] TextReader", 0), 0u) << lines;
    EXPECT_EQ(vn::test::pngSize(screenshot()), (plat::Size{640, 480}));
    // It played on to its exit time, logging all the while.
    EXPECT_GT(loggedReads(), 20u);
}

} // namespace

#endif
