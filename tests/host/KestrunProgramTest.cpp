// The kestrun program run headless: its command line, its message boxes on standard error,
// its exit status, the DocumentURL the player receives and the size of the window it shows.
#include "HostTestSupport.h"

#include "platform/draw/Geometry.h"
#include "platform/sys/PathMapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

using namespace plat;
using namespace host_test;
using vn::test::pngSize;
using vn::test::readFile;

namespace {

class KestrunProgram : public HostRegistry {
protected:
    struct Run {
        int status = -1;
        std::string errors;     // standard error
        std::string playerLog;  // what the fake player received
    };

    // Runs kestrun in the test's folder with the arguments given (already quoted for the shell),
    // ending its loop at once, and with `picture` taking a screenshot of its window.
    Run runKestrun(const std::string& arguments, bool picture = false)
    {
        std::string errors = folder() + "/stderr.txt";
        std::string log = folder() + "/player.log";
        std::remove(log.c_str());
        std::string command = "cd '" + folder() + "' && VN_DISPLAY=headless VN_EXIT_AFTER_MS=1 "
            + (picture ? "VN_SCREENSHOT='" + screenshot() + "' " : std::string()) + "FAKE_PLAYER_LOG='" + log + "' " + KESTRUN_PROGRAM + " " + arguments + " 2>'" + errors + "'";
        Run run;
        run.status = runCommand(command);
        run.errors = readFile(errors);
        run.playerLog = readFile(log);
        return run;
    }
    std::string screenshot() const { return folder() + "/shot.png"; }
};

TEST_F(KestrunProgram, EmptyCommandLineIsReportedAndEndsTheProgram)
{
    registerFakePlayer();
    for (const char* arguments : { "", "'   '", "'' ''" }) {
        SCOPED_TRACE(arguments);
        Run run = runKestrun(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "[message box] Kestrun | No project specified in command line\n");
        // No player was made.
        EXPECT_EQ(run.playerLog, "");
    }
}

TEST_F(KestrunProgram, UnregisteredPlayerIsReportedAndEndsTheProgram)
{
    writeProject("project.tsk", "320 200");
    Run run = runKestrun("project.tsk");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "[message box] Kestrun | Unable to create the player control (error 0x80040154)\n");
}

TEST_F(KestrunProgram, PlayerGetsTheProjectPathAndTheWindowFitsTheProjectSize)
{
    registerFakePlayer();
    struct Case {
        const char* arguments; // as the shell passes them
        const char* file;      // the project file the fake reads
        const char* content;
        const char* url;       // the DocumentURL the player receives; null: the file's platform path
        int32_t width;
        int32_t height;
    };
    const std::string absolute = folder() + "/absolute.tsk";
    const std::string absoluteArgument = "'" + absolute + "'";
    const Case cases[] = {
        { "project.tsk", "project.tsk", "320 200", "project.tsk", 320, 200 },
        // Arguments are joined by single spaces; white space around the whole line goes.
        { "my project.tsk", "my project.tsk", "400 300", "my project.tsk", 400, 300 },
        { "'  spaced.tsk  '", "spaced.tsk", "200 100", "spaced.tsk", 200, 100 },
        // Quotes stay: there is no such file, so the player keeps its default size.
        { "'\"project.tsk\"'", "project.tsk", "320 200", "\"project.tsk\"", 640, 480 },
        { "missing.tsk", "other.tsk", "", "missing.tsk", 640, 480 },
        { absoluteArgument.c_str(), "absolute.tsk", "500 250", nullptr, 500, 250 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        writeProject(test.file, test.content);
        std::remove(screenshot().c_str());
        Run run = runKestrun(test.arguments, true);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        std::string url = test.url ? test.url : platformPathFromHost(absolute);
        EXPECT_EQ(run.playerLog, "DocumentURL " + url + "\n");
        // The picture is the frame's client area (the desktop draws the frame around it).
        EXPECT_EQ(pngSize(screenshot()), (Size { test.width, test.height }));
    }
}

} // namespace
