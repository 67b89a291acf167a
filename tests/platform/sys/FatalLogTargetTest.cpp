// The fatal log writes a file only when it surely is a fatal log, whatever program logs and
// whether it looked at the setting when it started: the first line of a run empties a file the
// log made before (marked) or an empty or new one, and leaves any other as it was, saying so
// once on standard error. The program's own internal descriptors are refused; standard error
// and a pipe it was given are taken.
#include "platform/sys/FatalLog.h"
#include "platform/sys/FatalLogTarget.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Outcome {
    std::string file;   // the file's bytes afterwards
    std::string errors; // what was said on standard error
};

// Two lines logged by a run (a child of its own) with the log at that path.
Outcome logTwoLines(const std::string& path, const std::string& errorsPath)
{
    vn::testing::ChildSetting setting;
    setting.errorsPath = errorsPath;
    vn::testing::runInChild(setting, [&] {
        ::setenv("VN_FATAL_LOG", path.c_str(), 1);
        restartFatalLogForTest();
        fatalLog("first");
        fatalLog("second");
        return 0;
    });
    return {vn::test::readFile(path), vn::test::readFile(errorsPath)};
}

TEST(FatalLogTarget, TheFirstLineEmptiesOnlyAFileThatIsSurelyAFatalLog)
{
    const vn::testing::ScratchFolder folder("fatal-target");
    const std::string errors = folder.file("errors.txt");
    struct Case {
        const char* what;
        std::string bytes; // the file before; "-" none
        bool marked;
        bool written;
    };
    const Case cases[] = {
        {"no file", "-", false, true},
        {"an empty file", "", false, true},
        {"a log of an earlier run", "old line\r\n", true, true},
        {"a user's CR LF text", "Shopping list\r\nmilk\r\n", false, false},
        {"a user's LF text", "a note\n", false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string path = folder.file("log.lst");
        ::unlink(path.c_str());
        if (each.bytes != "-")
            writeBytes(path, each.bytes);
        if (each.marked)
            markAsFatalLog(path);
        const Outcome outcome = logTwoLines(path, errors);
        if (each.written) {
            EXPECT_EQ(outcome.file, "first\r\nsecond\r\n");
            EXPECT_EQ(outcome.errors, "");
            EXPECT_TRUE(isMarkedFatalLog(path)) << "the log carries no mark";
            EXPECT_EQ(fatalLogTargetRefusal(path), "") << "its own log is refused at the next run";
        } else {
            EXPECT_EQ(outcome.file, each.bytes) << "the file changed";
            EXPECT_EQ(outcome.errors, "fatal log: cannot write " + path
                                          + ": VN_FATAL_LOG names a file that is no fatal log (it lacks the mark of one "
                                            "this program made): it is left as it is\n");
            EXPECT_FALSE(isMarkedFatalLog(path));
        }
    }
}

TEST(FatalLogTarget, AReadOnlyLogIsRefusedByWhoeverRuns)
{
    const vn::testing::ScratchFolder folder("fatal-readonly");
    const std::string path = folder.file("log.lst");
    writeBytes(path, "old line\r\n");
    markAsFatalLog(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(fatalLogTargetRefusal(path), "names a fatal log nobody may write (mode 444)");
    const Outcome outcome = logTwoLines(path, folder.file("errors.txt"));
    EXPECT_EQ(outcome.file, "old line\r\n");
    EXPECT_NE(outcome.errors.find("nobody may write"), std::string::npos) << outcome.errors;
}

TEST(FatalLogTarget, TheProgramsOwnDescriptorsAreTakenOnlyWhenItWasGivenThem)
{
    EXPECT_EQ(fatalLogTargetRefusal("/dev/stderr"), "");
    EXPECT_EQ(fatalLogTargetRefusal("/dev/fd/2"), "");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string path = "/dev/fd/" + std::to_string(ends[1]);
    EXPECT_EQ(fatalLogTargetRefusal(path),
              "names the program's own internal descriptor " + std::to_string(ends[1]) + ", not one it was given");
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
} // namespace plat
