// A file a reader was given is read only when it is a regular file within its limit: a pipe nobody
// writes, one somebody writes, a device (/dev/zero, also through a link), a folder and a file
// larger than the limit are refused at once with their reasons, and once the program is ending a
// read under way ends.
#include "platform/sys/EndingWaits.h"
#include "platform/sys/RegularFileRead.h"
#include "platform/sys/RegularFileStream.h"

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
        {file("written pipe"), 100, "not a regular file (a FIFO)"},
        {"/dev/zero", 100, "not a regular file (a device)"},
        {file("zero"), 100, "not a regular file (a device)"},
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
    EXPECT_TRUE(readEnded(stream));
    std::fclose(stream);
    std::string content;
    EXPECT_FALSE(readRegularFile(file("long.txt"), 1 << 20, content, reason));
    EXPECT_EQ(reason, kReadEndedReason);
}

// As an input stream, the file is also measured as a reader measures what is left (tellg, a seek
// to the end and back), so that a count in the file beyond its bytes is seen as such.
TEST_F(RegularFileRead, TheStreamReadsAndMeasuresTheFile)
{
    std::ofstream(file("small.txt")) << "0123456789";
    RegularFileStream in(file("small.txt"), 100);
    ASSERT_TRUE(in.isOpen()) << in.reason();
    char first[4] = {};
    ASSERT_TRUE(in.read(first, 3));
    EXPECT_STREQ(first, "012");
    const std::streampos here = in.tellg();
    EXPECT_EQ(here, std::streampos(3));
    in.seekg(0, std::ios::end);
    EXPECT_EQ(in.tellg(), std::streampos(10));
    in.seekg(here);
    std::string rest(7, '\0');
    ASSERT_TRUE(in.read(rest.data(), 7));
    EXPECT_EQ(rest, "3456789");
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());

    RegularFileStream refused(file("missing"), 100);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason(), "No such file or directory");
}

} // namespace
} // namespace plat
