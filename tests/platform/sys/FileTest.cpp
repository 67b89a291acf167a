#include "platform/sys/File.h"

#include "platform/sys/SysTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace plat;
using FileTest = plat::test::DriveFixture;

namespace {

std::string hostContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(FileTest, TextModeWritesCrLfAndAppends)
{
    auto file = File::open("c:\\Fatal.lst", "wt");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isText());
    EXPECT_TRUE(file->write("first\n"));
    file.reset();
    file = File::open("C:/fatal.LST", "at");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("second\nthird"));
    file.reset();
    EXPECT_EQ(hostContents(m_c + "/Fatal.lst"), "first\r\nsecond\r\nthird");
}

TEST_F(FileTest, TextModeReadsBothLineEnds)
{
    std::ofstream(m_c + "/mixed.txt", std::ios::binary) << "a\r\nb\nc\rd\r\n\r\n";
    auto file = File::open("C:\\mixed.txt", "r");
    ASSERT_TRUE(file);
    char buffer[32];
    std::size_t count = file->read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, count), "a\nb\nc\rd\n\n");
    EXPECT_TRUE(file->atEnd());

    auto lines = File::open("C:\\mixed.txt", "rb");
    std::string line;
    std::vector<std::string> all;
    while (lines->readLine(line))
        all.push_back(line);
    EXPECT_EQ(all, (std::vector<std::string>{"a", "b", "c\rd", ""}));
}

TEST_F(FileTest, BinaryModeKeepsBytesAndSeeks)
{
    auto file = File::open("D:\\data.bin", "w+b");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->isText());
    const char bytes[] = "x\ny\r\nz";
    EXPECT_EQ(file->write(bytes, 6), 6u);
    EXPECT_EQ(file->size(), 6);
    EXPECT_TRUE(file->seek(2, SeekOrigin::begin));
    EXPECT_EQ(file->tell(), 2);
    EXPECT_EQ(file->readCharacter(), 'y');
    EXPECT_TRUE(file->seek(-1, SeekOrigin::end));
    EXPECT_EQ(file->readCharacter(), 'z');
    EXPECT_EQ(file->readCharacter(), -1);
    file.reset();
    EXPECT_EQ(hostContents(m_d + "/data.bin"), std::string(bytes, 6));
}

TEST_F(FileTest, WritingCreatesAMissingDriveFolderOnly)
{
    std::filesystem::remove_all(m_c);
    EXPECT_FALSE(File::open("C:\\x.txt", "r"));
    EXPECT_FALSE(std::filesystem::exists(m_c));
    EXPECT_TRUE(File::open("C:\\x.txt", "w"));
    EXPECT_TRUE(std::filesystem::exists(m_c + "/x.txt"));
    EXPECT_FALSE(File::open("C:\\missing\\x.txt", "w")) << "no folder below the drive is made";
}

TEST_F(FileTest, BadModesAndPaths)
{
    std::ofstream(m_c + "/a.txt") << "x";
    for (const char* mode : {"", "x", "rw", "rbb", "rbt", "r++", "wq", "R"})
        EXPECT_FALSE(File::open("C:\\a.txt", mode)) << mode;
    EXPECT_FALSE(File::open("", "r"));
    EXPECT_FALSE(File::open("\\\\server\\share\\a.txt", "r"));
    EXPECT_FALSE(File::open("C:\\missing.txt", "r"));
    EXPECT_FALSE(File::open("C:\\", "r")) << "a folder is not a file";
    EXPECT_FALSE(File::open("C:\\", "w"));
}

TEST_F(FileTest, ExistsAndRemove)
{
    std::ofstream(m_c + "/Gone.txt") << "x";
    EXPECT_TRUE(fileExists("c:\\gone.txt"));
    EXPECT_TRUE(fileExists("C:\\"));
    EXPECT_TRUE(removeFile("c:\\GONE.TXT"));
    EXPECT_FALSE(fileExists("c:\\gone.txt"));
    EXPECT_FALSE(removeFile("c:\\gone.txt"));
    EXPECT_FALSE(removeFile("C:\\")) << "folders are not removed";
    EXPECT_FALSE(fileExists(""));
}
