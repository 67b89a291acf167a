// A file a reader was given is read only when it is a regular file within its limit: a pipe nobody
// writes, one somebody writes, a device (/dev/zero, also through a link), a folder and a file
// larger than the limit are refused at once with their reasons, and once the program is ending a
// read under way ends.
#include "platform/sys/EndingWaits.h"
#include "platform/sys/RegularFileRead.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

class RegularFileRead : public ::testing::Test {
protected:
    void TearDown() override { resumeWaitsForTesting(); }
    std::string file(const std::string& name) const { return m_folder.file(name); }

    vn::testing::ScratchFolder m_folder{"regular-file-read"};
};

TEST_F(RegularFileRead, OnlyARegularFileWithinTheLimitIsRead)
{
    std::ofstream(file("small.txt")) << "0123456789";
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(file("written pipe").c_str(), 0644), 0);
    // A writer that writes nothing: a read would wait for it.
    const int writer = ::open(file("written pipe").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    std::filesystem::create_symlink("/dev/zero", file("zero"));
    std::filesystem::create_directory(file("folder"));
    struct Case {
        std::string path;
        uint64_t limit;
        const char* reason; // null: read
    };
    const Case cases[] = {
        {file("small.txt"), 10, nullptr},
        {file("small.txt"), 9, "larger than 9 bytes"},
        {file("missing"), 100, "No such file or directory"},
        {file("folder"), 100, "Is a directory"},
        {file("pipe"), 100, "no program writes the pipe"},
        {file("written pipe"), 100, "not a regular file"},
        {"/dev/zero", 100, "not a regular file"},
        {file("zero"), 100, "not a regular file"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path);
        std::string content, reason;
        EXPECT_EQ(readRegularFile(each.path, each.limit, content, reason), !each.reason);
        EXPECT_EQ(reason, each.reason ? each.reason : "");
        EXPECT_EQ(content, each.reason ? "" : "0123456789");
        std::string streamReason;
        std::FILE* stream = openRegularFile(each.path, each.limit, streamReason);
        EXPECT_EQ(stream != nullptr, !each.reason);
        EXPECT_EQ(streamReason, each.reason ? each.reason : "");
        if (stream) {
            char bytes[32] = {};
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream), 10u);
            std::fclose(stream);
        }
    }
    ::close(writer);
}

TEST_F(RegularFileRead, TheProgramsEndEndsARead)
{
    std::ofstream(file("long.txt")) << std::string(1 << 20, 'x');
    std::string reason;
    std::FILE* stream = openRegularFile(file("long.txt"), 1 << 20, reason);
    ASSERT_NE(stream, nullptr) << reason;
    char bytes[4096];
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, stream), sizeof bytes);
    endWaits();
    std::size_t more = 0;
    while (std::fread(bytes, 1, sizeof bytes, stream) == sizeof bytes)
        more += sizeof bytes;
    EXPECT_LT(more, std::size_t(1 << 20) - 4096) << "the read went on to the end";
    EXPECT_TRUE(std::ferror(stream));
    std::fclose(stream);
    std::string content;
    EXPECT_FALSE(readRegularFile(file("long.txt"), 1 << 20, content, reason));
    EXPECT_EQ(reason, kReadEndedReason);
}

} // namespace
} // namespace plat
