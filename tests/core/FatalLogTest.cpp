// Where the fatal-message log goes, and how its lines are written.
#include "core/FatalLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(FatalLogTest, DefaultIsTheMappedDriveCPathAndLinesEndInCrLf)
{
    std::string folder = "/tmp/vn-fatal-drive-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    setenv("VN_DRIVE_C", folder.c_str(), 1);
    unsetenv("VN_FATAL_LOG");
    EXPECT_EQ(vn::fatalLogPath(), folder + "/Fatal.lst");

    setenv("VN_FATAL_LOG", "c:\\logs\\Other.lst", 1);
    EXPECT_EQ(vn::fatalLogPath(), folder + "/logs/Other.lst");

    unsetenv("VN_FATAL_LOG");
    vn::restartFatalLogForTest();
    vn::fatalLog("first");
    vn::fatalLog("second");
    EXPECT_EQ(readAll(folder + "/Fatal.lst"), "first\r\nsecond\r\n");
    vn::restartFatalLogForTest();
    vn::fatalLog("again");
    EXPECT_EQ(readAll(folder + "/Fatal.lst"), "again\r\n") << "the first line of a run truncates";

    setenv("VN_FATAL_LOG", "/nonexistent-folder/x/Fatal.lst", 1);
    vn::fatalLog("lost");   // cannot be opened: nothing happens
    unsetenv("VN_FATAL_LOG");
    unsetenv("VN_DRIVE_C");
    std::filesystem::remove_all(folder);
}

} // namespace
