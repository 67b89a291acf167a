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
        std::string output;     // standard output
        std::string errors;     // standard error
        std::string playerLog;  // what the fake player received
    };

    // Runs kestrun in the test's folder with the arguments given (already quoted for the shell),
    // ending its loop at once, and with `picture` taking a screenshot of its window.
    Run runKestrun(const std::string& arguments, bool picture = false)
    {
        std::string output = folder() + "/stdout.txt";
        std::string errors = folder() + "/stderr.txt";
        std::string log = folder() + "/player.log";
        std::remove(log.c_str());
        std::string command = "cd '" + folder() + "' && VN_DISPLAY=headless VN_EXIT_AFTER_MS=1 "
            + (picture ? "VN_SCREENSHOT='" + screenshot() + "' " : std::string()) + "FAKE_PLAYER_LOG='" + log + "' " + KESTRUN_PROGRAM + " " + arguments
            + " >'" + output + "' 2>'" + errors + "'";
        Run run;
        run.status = runCommand(command);
        run.output = readFile(output);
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
        // The usage line for a person at a terminal, then the box.
        EXPECT_EQ(run.errors, "usage: kestrun PROJECT\n[message box] Kestrun | No project specified in command line\n");
        // No player was made.
        EXPECT_EQ(run.playerLog, "");
    }
}

TEST_F(KestrunProgram, UnregisteredPlayerIsReportedAndEndsTheProgram)
{
    writeProject("project.tsk", "320 200");
    Run run = runKestrun("project.tsk");
    EXPECT_EQ(run.status, 1);
    // After the box, which registry file lacks the player and how to play with one that has it.
    const std::string registry = folder() + "/registry.vnreg";
    EXPECT_EQ(run.errors, "[message box] Kestrun | Unable to create the player control (error 0x80040154)\n"
                          "kestrun: the player control is not registered in the registry file " + registry
                              + " (named by VN_REGISTRY; there is no such file): play through ./run kestrun, whose registry "
                                "holds the servers, or set VN_REGISTRY to a registry file into which regsvr -s registered "
                                "them\n");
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

TEST_F(KestrunProgram, ProjectThePlayerCannotOpenIsReportedAndLeavesNoWindow)
{
    registerFakePlayer();
    writeProject("other.tsk", "320 200");
    struct Case {
        const char* arguments; // as the shell passes them
        const char* url;       // the DocumentURL the player receives
        const char* project;   // the project as the message names it
    };
    const Case cases[] = {
        { "missing.tsk", "missing.tsk", "missing.tsk" },
        // Quotes stay: there is no file of that name.
        { "'\"other.tsk\"'", "\"other.tsk\"", "\"other.tsk\"" },
        { "'  no such.tsk '", "no such.tsk", "no such.tsk" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        std::remove(screenshot().c_str());
        Run run = runKestrun(test.arguments, true);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.playerLog, std::string("DocumentURL ") + test.url + "\n");
        // The one line, then the screenshot that found no window to take.
        EXPECT_EQ(run.errors, std::string("kestrun: cannot open ") + test.project + ": No such file or directory\n"
            + "screenshot not written: " + screenshot() + ": no window to take\n");
        EXPECT_EQ(pngSize(screenshot()), (Size {}));
        EXPECT_EQ(run.output, "");
    }
}

TEST_F(KestrunProgram, HelpAndUnknownOptions)
{
    registerFakePlayer();
    writeProject("-h", "320 200");
    struct Case {
        const char* arguments;
        int status;
        bool usageOnOutput; // else on standard error
        const char* firstError;
    };
    const Case cases[] = {
        { "--help", 0, true, nullptr },
        { "-h", 0, true, nullptr },
        { "--version", 2, false, "kestrun: unknown option --version" },
        { "-x project.tsk", 2, false, "kestrun: unknown option -x" },
        { "-h project.tsk", 0, true, nullptr },
        { "-", 2, false, "kestrun: unknown option -" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        Run run = runKestrun(test.arguments);
        EXPECT_EQ(run.status, test.status);
        EXPECT_EQ(run.playerLog, "") << "no player is made";
        const std::string& usage = test.usageOnOutput ? run.output : run.errors;
        EXPECT_EQ(usage.rfind(test.firstError ? std::string(test.firstError) + "\nusage: kestrun PROJECT\n" : "usage: kestrun PROJECT\n", 0), 0u) << usage;
        EXPECT_NE(usage.find("--help"), std::string::npos);
        EXPECT_EQ(test.usageOnOutput ? run.errors : run.output, "");
    }
    // A project whose name starts with '-' is played through a path that does not.
    Run run = runKestrun("./-h", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.playerLog, "DocumentURL -h\n");
    EXPECT_EQ(pngSize(screenshot()), (Size { 320, 200 }));
}

} // namespace
