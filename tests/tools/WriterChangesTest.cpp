// A file changed under a writer at work (a write every millisecond) stays as the user made it:
// made read-only, it is no longer replaced and the writer says why once; replaced by a symbolic
// link, the link stays and the writer writes through it to its target. Several runs, each
// change at a moment of its own.
#include "ToolRun.h"
#include "VnnetProcess.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tools_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class WriterChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An integer writer given the file's name every millisecond.
        ASSERT_TRUE(writeFile(file("ticking.vnnet"),
                              tickingWriterScript("new w IntegerWriter\ndefault w.val 12345\n", file("kept.txt"), "0.001", 600000)));
    }
    std::string file(const std::string& name) const { return m_folder.file(name); }

    // A fresh old file and a writer at work on it: once it has written it, true.
    bool startWriter(std::unique_ptr<VnnetProcess>& run)
    {
        fs::remove(file("kept.txt"));
        fs::remove(file("other.txt"));
        if (!writeFile(file("kept.txt"), "old") || ::chmod(file("kept.txt").c_str(), 0644) != 0)
            return false;
        run = std::make_unique<VnnetProcess>(file("ticking.vnnet"), std::vector<std::string>{}, file("errors.txt"));
        for (int look = 0; look < 3000 && run->started(); ++look) {
            if (vn::test::readFile(file("kept.txt")) != "old")
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    vn::testing::ScratchFolder m_folder{"writer-changes"};
};

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

TEST_F(WriterChanges, AFileMadeReadOnlyIsNoLongerReplaced)
{
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::unique_ptr<VnnetProcess> writer;
        ASSERT_TRUE(startWriter(writer));
        const std::string written = vn::test::readFile(file("kept.txt"));
        // A moment of its own in each run's ticks.
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + run * 1379));
        ASSERT_EQ(::chmod(file("kept.txt").c_str(), 0444), 0);
        const struct stat madeReadOnly = statusOf(file("kept.txt"));
        std::this_thread::sleep_for(300ms);
        writer->signal(SIGTERM);
        ASSERT_TRUE(writer->waitFor(20s));
        const struct stat after = statusOf(file("kept.txt"));
        EXPECT_EQ(after.st_mode & 07777, 0444u) << "the writer undid the change of mode";
        EXPECT_EQ(after.st_ino, madeReadOnly.st_ino) << "the read-only file was replaced";
        EXPECT_EQ(vn::test::readFile(file("kept.txt")), written);
        const std::string line = "[fatal log] IntegerWriter : cannot write " + file("kept.txt") + ": Permission denied";
        int told = 0;
        for (const std::string& each : linesOf(vn::test::readFile(file("errors.txt"))))
            told += each == line;
        EXPECT_EQ(told, 1) << vn::test::readFile(file("errors.txt"));
    }
}

TEST_F(WriterChanges, ALinkPutInTheFilesPlaceStaysAndIsWrittenThrough)
{
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::unique_ptr<VnnetProcess> writer;
        ASSERT_TRUE(startWriter(writer));
        const std::string written = vn::test::readFile(file("kept.txt"));
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + run * 1379));
        // The file's name now names a link to another file, in one step (as ln -sf does it).
        ASSERT_TRUE(writeFile(file("other.txt"), "other"));
        fs::create_symlink("other.txt", file("link"));
        fs::rename(file("link"), file("kept.txt"));
        std::this_thread::sleep_for(300ms);
        writer->signal(SIGTERM);
        ASSERT_TRUE(writer->waitFor(20s));
        EXPECT_TRUE(fs::is_symlink(file("kept.txt"))) << "the link was replaced by a file";
        EXPECT_EQ(vn::test::readFile(file("other.txt")), written) << "the link's target was not written";
    }
}

} // namespace
} // namespace tools_test
