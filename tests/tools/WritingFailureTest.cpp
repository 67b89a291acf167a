// What vnnet writes and cannot, played headless: an output that cannot be written (a full disk,
// a closed standard output) ends it with status 1 and one line with the system's reason; a
// screenshot that cannot be written says where and why, and the run's status stays its own.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tools_test;

const std::string scripts = std::string(VN_SOURCE_DIR) + "/tests/tools/scripts/";

struct OutputCase {
    const char* name;
    const char* arguments; // after the program, as the shell reads them
    const char* redirection;
    const char* reason;
};

TEST(VnnetOutput, ThatCannotBeWrittenEndsWithStatusOneAndTheSystemsReason)
{
    const std::string script = "'" + scripts + "two_processors.vnnet'";
    const OutputCase cases[] = {
        {"full disk", script.c_str(), ">/dev/full", "No space left on device"},
        {"closed output", script.c_str(), ">&-", "Bad file descriptor"},
        {"palette on a full disk", "--palette", ">/dev/full", "No space left on device"},
        {"usage on a closed output", "--help", ">&-", "Bad file descriptor"},
    };
    vn::testing::ScratchFolder folder;
    const std::string errors = folder.path().string() + "/errors.txt";
    for (const OutputCase& test : cases) {
        SCOPED_TRACE(test.name);
        const int status = vn::test::runCommand("VN_DISPLAY=headless '" + std::string(VNNET_PATH) + "' " + test.arguments + " "
                                                + test.redirection + " 2>'" + errors + "'");
        EXPECT_EQ(status, 1);
        EXPECT_EQ(vn::test::readFile(errors), std::string("vnnet: cannot write the output: ") + test.reason + "\n");
    }
}

// An output that goes during a long wait ends the wait there: a line printed during it that
// fails, or a reader that went away while nothing was printed. The wait would last ten minutes;
// the shell's timeout ends a vnnet that does not notice, and the case fails then.
TEST(VnnetOutput, ThatGoesDuringAWaitEndsItThere)
{
    struct WaitCase {
        const char* name;
        const char* script;
        const char* redirection; // of vnnet's output
        const char* reason;
    };
    const WaitCase cases[] = {
        {"closed output, a line printed during the wait",
         "new t SimpleTimer\ndefault t.Period 0.05\nwatch t.Tic\nlink\ninject t.Start\nwait 600000\n", ">&-",
         "Bad file descriptor"},
        {"a pipe whose reader went, nothing printed",
         "new shown TextDisplay at 10 10 200 24\nlink\nwait 600000\n", "| true", "Broken pipe"},
    };
    vn::testing::ScratchFolder folder;
    for (const WaitCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string script = folder.path().string() + "/waiting.vnnet";
        ASSERT_TRUE(writeFile(script, test.script));
        const std::string errors = folder.path().string() + "/errors.txt";
        const std::string status = folder.path().string() + "/status.txt";
        vn::test::runCommand("{ VN_DISPLAY=headless timeout 60 '" + std::string(VNNET_PATH) + "' '" + script + "' 2>'" + errors
                             + "'; echo $? >'" + status + "'; } " + test.redirection);
        EXPECT_EQ(vn::test::readFile(status), "1\n") << "124: the wait ran on";
        EXPECT_EQ(vn::test::readFile(errors), std::string("vnnet: cannot write the output: ") + test.reason + "\n");
    }
}

struct ScreenshotCase {
    const char* name;
    std::string path;
    const char* reason;
};

TEST(VnnetScreenshot, ThatCannotBeWrittenSaysWhereAndWhy)
{
    vn::testing::ScratchFolder folder;
    const std::string plainFile = folder.path().string() + "/plain.txt";
    ASSERT_TRUE(writeFile(plainFile, "text"));
    const std::string locked = folder.path().string() + "/locked";
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    std::vector<ScreenshotCase> cases = {
        {"missing folder", folder.path().string() + "/missing/page.png", "No such file or directory"},
        {"under a file", plainFile + "/page.png", "Not a directory"},
        {"a folder", folder.path().string(), "Is a directory"},
        {"full disk", "/dev/full", "No space left on device"},
    };
    // Root writes into a folder without write permission all the same.
    if (::geteuid() != 0)
        cases.push_back({"read-only folder", locked + "/page.png", "Permission denied"});
    for (const ScreenshotCase& test : cases) {
        SCOPED_TRACE(test.name);
        ToolRun run = runTool(VNNET_PATH, "'" + scripts + "widgets_on_the_page.vnnet'",
                              "VN_DISPLAY=headless VN_SCREENSHOT='" + test.path + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "screenshot not written: " + test.path + ": " + test.reason + "\n");
    }
    struct stat device {};
    EXPECT_TRUE(::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode)) << "the device is left where it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2) << "no file left beside";
    ::chmod(locked.c_str(), 0755);
}

} // namespace
