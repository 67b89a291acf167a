// What a writer waits for never outlives the program's end. A writer pointed at a pipe nobody
// reads fails at once with its reason, once, and vnnet ends at its exit time or at a termination;
// a write into a pipe whose reader takes nothing ends at the exit time; a registry write waiting
// for the lock another program holds ends at the exit time too, not when its wait would have.
#include "ToolRun.h"
#include "VnnetProcess.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tools_test {
namespace {

using namespace std::chrono_literals;

// The lines of the text that contain `part`.
std::vector<std::string> linesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text))
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

// A text writer holding "hello", given the file's name once.
std::string writeOnce(const std::string& file)
{
    return "new T TextConstant\n"
           "new W TextWriter\n"
           "data T str=hello\n"
           "connect T.val W.val\n"
           "link\n"
           "inject W.fileName " + file + "\n"
           "wait 600000\n";
}

// A text writer holding "hello", given the file's name every 10 ms.
std::string writeOnTicks(const std::string& file)
{
    return tickingWriterScript("new T TextConstant\nnew w TextWriter\ndata T str=hello\nconnect T.val w.val\n", file, "0.01",
                               600000);
}

class WriterEnd : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return m_folder.file(name); }
    std::string errors() const { return vn::test::readFile(file("errors.txt")); }

    vn::testing::ScratchFolder m_folder{"writer-end"};
};

TEST_F(WriterEnd, APipeNobodyReadsFailsOnceAndTheExitTimeEndsTheRun)
{
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0644), 0);
    ASSERT_TRUE(writeFile(file("once.vnnet"), writeOnce(file("pipe"))));
    VnnetProcess run(file("once.vnnet"), {"VN_EXIT_AFTER_MS=1000"}, file("errors.txt"));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor(30s)) << "vnnet still runs: the writer waits for a reader";
    EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 0) << errors();
    EXPECT_EQ(linesWith(errors(), "cannot write"),
              std::vector<std::string>{"[fatal log] TextWriter : cannot write " + file("pipe") + ": no program reads the pipe"});
}

TEST_F(WriterEnd, AFileSwappedForAPipeNobodyReadsFailsOnceAndATerminationEndsTheRun)
{
    ASSERT_TRUE(writeFile(file("ticks.vnnet"), writeOnTicks(file("kept.txt"))));
    VnnetProcess run(file("ticks.vnnet"), {}, file("errors.txt"));
    ASSERT_TRUE(run.started());
    for (int look = 0; look < 3000 && vn::test::readFile(file("kept.txt")).empty(); ++look)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(vn::test::readFile(file("kept.txt")).empty()) << "the writer never wrote";
    // The running writer's file becomes a pipe nobody reads; a few ticks later, a termination.
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0644), 0);
    ASSERT_EQ(::rename(file("pipe").c_str(), file("kept.txt").c_str()), 0);
    std::this_thread::sleep_for(300ms);
    run.signal(SIGTERM);
    ASSERT_TRUE(run.waitFor(10s)) << "vnnet still runs after the termination: the writer waits for a reader";
    EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 1) << errors();
    EXPECT_EQ(linesWith(errors(), "cannot write"),
              std::vector<std::string>{"[fatal log] TextWriter : cannot write " + file("kept.txt") + ": no program reads the pipe"});
    struct stat status {};
    ASSERT_EQ(::lstat(file("kept.txt").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
}

TEST_F(WriterEnd, AWriteIntoAPipeWhoseReaderTakesNothingEndsAtTheExitTime)
{
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0644), 0);
    // A reader that never reads: the text is more than the pipe holds.
    const int reader = ::open(file("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(writeFile(file("large.vnnet"), "new W TextWriter\n"
                                               "default W.val " + std::string(300 * 1024, 'x') + "\n"
                                               "link\n"
                                               "inject W.fileName " + file("pipe") + "\n"
                                               "wait 600000\n"));
    VnnetProcess run(file("large.vnnet"), {"VN_EXIT_AFTER_MS=1000"}, file("errors.txt"));
    ASSERT_TRUE(run.started());
    const bool ended = run.waitFor(30s);
    ::close(reader);
    ASSERT_TRUE(ended) << "vnnet still runs: the write waits for the reader";
    EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 0) << errors();
    EXPECT_EQ(linesWith(errors(), "cannot write"),
              std::vector<std::string>{"[fatal log] TextWriter : cannot write " + file("pipe") + ": the program is ending"});
}

TEST_F(WriterEnd, ARegistryWriteWaitingForAHeldLockEndsAtTheExitTime)
{
    const std::string registry = file("registry.vnreg");
    ASSERT_TRUE(writeFile(file("registry.vnnet"), "new S SetRegIntVal\n"
                                                  "default S.path Level\n"
                                                  "link\n"
                                                  "inject S.setVal 5\n"
                                                  "inject S.setVal 6\n"
                                                  "inject S.setVal 7\n"
                                                  "wait 600000\n"));
    const std::vector<std::string> settings = {"VN_REGISTRY=" + registry, "VN_EXIT_AFTER_MS=1000"};
    // How long the run takes here and now when nothing holds the lock.
    auto start = std::chrono::steady_clock::now();
    {
        VnnetProcess free(file("registry.vnnet"), settings, file("errors.txt"));
        ASSERT_TRUE(free.waitFor(60s));
        ASSERT_TRUE(WIFEXITED(free.status()) && WEXITSTATUS(free.status()) == 0) << errors();
    }
    const auto freeRun = std::chrono::steady_clock::now() - start;

    // Another program holds the lock, for longer than a write waits for it.
    vn::testing::FileLockHolder holder(registry + ".lock");
    ASSERT_TRUE(holder.held());
    start = std::chrono::steady_clock::now();
    VnnetProcess held(file("registry.vnnet"), settings, file("errors.txt"));
    ASSERT_TRUE(held.waitFor(60s));
    const auto heldRun = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(WIFEXITED(held.status()) && WEXITSTATUS(held.status()) == 0) << errors();
    // Three writes that each waited their whole time would end it six seconds later at least: a
    // busy machine's start-up times differ by less.
    EXPECT_LT(heldRun, freeRun + 4s) << "the run took " << std::chrono::duration_cast<std::chrono::milliseconds>(heldRun).count()
                                         << " ms, " << std::chrono::duration_cast<std::chrono::milliseconds>(freeRun).count()
                                         << " ms without the lock held";
    // The changes were kept for the lock, told once, and given up at the exit time.
    EXPECT_EQ(linesWith(errors(), "registry: "),
              (std::vector<std::string>{"registry: " + registry + " is locked by another program: the changes wait for it",
                                        "registry: cannot write " + registry
                                            + ": the registry is locked by another program, and this one is ending"}));
}

} // namespace
} // namespace tools_test
