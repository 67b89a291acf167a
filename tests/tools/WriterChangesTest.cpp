// A file changed under a writer at work (a write every millisecond) stays as the user made it:
// made read-only, it is no longer replaced and the writer says why once; replaced by a symbolic
// link, the link stays and the writer writes through it to its target. Each change is made ten
// times in one run, each time once the writer has just replaced the file and at a moment of its
// own after that.
#include "ToolRun.h"
#include "VnnetProcess.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tools_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kChanges = 10;

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

class WriterChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writer of a long text given the file's name every millisecond: it is at work most of
        // the time.
        ASSERT_TRUE(writeFile(file("ticking.vnnet"), tickingWriterScript("new w TextWriter\ndefault w.val " + std::string(256 * 1024, 'w') + "\n",
                                                                         file("kept.txt"), "0.001", 600000)));
        ASSERT_TRUE(writeFile(file("kept.txt"), "old"));
        m_writer = std::make_unique<VnnetProcess>(file("ticking.vnnet"), std::vector<std::string>{}, file("errors.txt"));
        ASSERT_TRUE(m_writer->started());
        ASSERT_TRUE(replacedAgain(statusOf(file("kept.txt")).st_ino)) << "the writer never wrote";
        m_written = vn::test::readFile(file("kept.txt"));
    }
    void TearDown() override
    {
        m_writer->signal(SIGTERM);
        EXPECT_TRUE(m_writer->waitFor(20s));
    }
    std::string file(const std::string& name) const { return m_folder.file(name); }
    // Whether the writer replaced the file (a plain one, another than `before`) within a while.
    bool replacedAgain(ino_t before) const
    {
        for (int look = 0; look < 20000; ++look) {
            const struct stat now = statusOf(file("kept.txt"));
            if (S_ISREG(now.st_mode) && now.st_ino != before && now.st_ino != 0)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Once the writer has just replaced the file, a moment of the change's own after that.
    void waitForAMoment(int change) const
    {
        ASSERT_TRUE(replacedAgain(statusOf(file("kept.txt")).st_ino));
        std::this_thread::sleep_for(std::chrono::microseconds(change * 1531 % 15000));
    }

    vn::testing::ScratchFolder m_folder{"writer-changes"};
    std::unique_ptr<VnnetProcess> m_writer;
    std::string m_written;
};

TEST_F(WriterChanges, AFileMadeReadOnlyIsNoLongerReplaced)
{
    for (int change = 0; change < kChanges; ++change) {
        SCOPED_TRACE("change " + std::to_string(change));
        waitForAMoment(change);
        ASSERT_EQ(::chmod(file("kept.txt").c_str(), 0444), 0);
        const struct stat madeReadOnly = statusOf(file("kept.txt"));
        std::this_thread::sleep_for(100ms);
        const struct stat after = statusOf(file("kept.txt"));
        EXPECT_EQ(after.st_mode & 07777, 0444u) << "the writer undid the change of mode";
        EXPECT_EQ(after.st_ino, madeReadOnly.st_ino) << "the read-only file was replaced";
        EXPECT_EQ(vn::test::readFile(file("kept.txt")), m_written);
        ASSERT_EQ(::chmod(file("kept.txt").c_str(), 0644), 0);
    }
    m_writer->signal(SIGTERM);
    ASSERT_TRUE(m_writer->waitFor(20s));
    // Once, though writes succeeded between the times it was read-only.
    const std::string line = "[fatal log] TextWriter : cannot write " + file("kept.txt") + ": Permission denied";
    int told = 0;
    for (const std::string& each : linesOf(vn::test::readFile(file("errors.txt"))))
        told += each == line;
    EXPECT_EQ(told, 1);
}

TEST_F(WriterChanges, ALinkPutInTheFilesPlaceStaysAndIsWrittenThrough)
{
    for (int change = 0; change < kChanges; ++change) {
        SCOPED_TRACE("change " + std::to_string(change));
        waitForAMoment(change);
        // The file's name now names a link to another file, in one step (as ln -sf does it).
        const std::string target = "other-" + std::to_string(change) + ".txt";
        ASSERT_TRUE(writeFile(file(target), "other"));
        fs::create_symlink(target, file("link"));
        fs::rename(file("link"), file("kept.txt"));
        // The writer's next writes go through the link (a busy machine may hold it a while).
        bool writtenThrough = false;
        for (int look = 0; look < 20000 && !writtenThrough; ++look) {
            writtenThrough = vn::test::readFile(file(target)) == m_written;
            if (!writtenThrough)
                std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(fs::is_symlink(file("kept.txt"))) << "the link was replaced by a file";
        EXPECT_TRUE(writtenThrough) << "the link's target was not written: " << vn::test::readFile(file(target)).substr(0, 40);
        // The link goes: the writer makes the file anew.
        fs::remove(file("kept.txt"));
    }
}

} // namespace
} // namespace tools_test
