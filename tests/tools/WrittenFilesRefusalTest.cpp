// VN_SCREENSHOT and VN_FATAL_LOG never write over a file of the user's: naming the document
// played (kestrun's project, vnnet's script), a universe file or any other existing file that is
// not what they write (a PNG picture, a fatal log), kestrun and vnnet refuse with one line and
// status 2 before anything plays, and the file stays byte for byte. What they write themselves
// is taken again: the picture of an earlier run, the log of an earlier run.
#include "ToolRun.h"

#include "platform/sys/FatalLogTarget.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(VN_KESTRUN)

namespace tools_test {
namespace {

namespace fs = std::filesystem;

const char* const kSource = "document \"Kept\"\n"
                            "page \"One\" start\n"
                            "  plugcompo Shown 10 10 60 30\n"
                            "    processor IntegerDisplay\n"
                            "    input val integer 1\n"
                            "  end plugcompo\n"
                            "end page\n";

const char* const kScript = "new shown IntegerDisplay at 10 10 60 30\nlink\n";

struct Target {
    const char* name;
    std::string kestrunPath; // the file named while kestrun plays
    std::string vnnetPath;   // while vnnet runs
};

struct Setting {
    const char* variable;
    const char* refusal; // the end of the line
};

TEST(WrittenFiles, ThatWouldReplaceAFileOfTheUsersAreRefusedBeforeAnythingPlays)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ASSERT_EQ(bench.pack("doc", kSource).status, 0);
    ASSERT_TRUE(writeFile(bench.file("page.vnnet"), kScript));
    fs::copy_file(std::string(VN_SOURCE_DIR) + "/tests/components/scene3d/fixtures/room.uni", bench.file("room.uni"));
    ASSERT_TRUE(writeFile(bench.file("notes.txt"), "a note of the user's\n"));
    const Target targets[] = {
        {"the document", bench.file("doc.tsk"), bench.file("page.vnnet")},
        {"a universe file", bench.file("room.uni"), bench.file("room.uni")},
        {"another existing file", bench.file("notes.txt"), bench.file("notes.txt")},
    };
    const Setting settings[] = {
        {"VN_SCREENSHOT", "names a file that is no PNG picture: it is left as it is"},
        {"VN_FATAL_LOG", "names a file that is no fatal log (it lacks the mark of one this program made): it is left as it is"},
    };
    const std::string common = "VN_DISPLAY=headless VN_EXIT_AFTER_MS=300 VN_REGISTRY='" + bench.file("registry.vnreg")
        + "' VN_DRIVE_C='" + bench.file("drive-c") + "'";
    for (const Setting& setting : settings) {
        for (const Target& target : targets) {
            for (bool kestrun : {true, false}) {
                const std::string& path = kestrun ? target.kestrunPath : target.vnnetPath;
                SCOPED_TRACE(std::string(setting.variable) + " naming " + target.name + (kestrun ? ", kestrun" : ", vnnet"));
                const std::string before = vn::test::readFile(path);
                const std::string environment = common + " " + setting.variable + "='" + path + "'";
                ToolRun run = kestrun ? runTool(VN_KESTRUN, "'" + bench.file("doc.tsk") + "'", environment)
                                      : runTool(VNNET_PATH, "'" + bench.file("page.vnnet") + "'", environment);
                EXPECT_EQ(run.status, 2);
                EXPECT_EQ(run.errors, std::string(kestrun ? "kestrun: " : "vnnet: ") + setting.variable + "=\"" + path + "\" "
                                          + setting.refusal + "\n");
                EXPECT_EQ(vn::test::readFile(path), before) << "the file changed";
            }
        }
    }
    // What the settings write is theirs to write again.
    for (bool kestrun : {true, false}) {
        SCOPED_TRACE(kestrun ? "kestrun" : "vnnet");
        const std::string environment = common + " VN_SCREENSHOT='" + bench.file("shot.png") + "' VN_FATAL_LOG='"
            + bench.file("fatal.lst") + "'";
        for (int run = 0; run < 2; ++run) {
            ToolRun played = kestrun ? runTool(VN_KESTRUN, "'" + bench.file("doc.tsk") + "'", environment)
                                     : runTool(VNNET_PATH, "'" + bench.file("page.vnnet") + "'", environment);
            EXPECT_EQ(played.status, 0) << "run " << run << ": " << played.errors;
            EXPECT_GT(vn::test::pngSize(bench.file("shot.png")).cx, 0) << "run " << run;
        }
        // A log with lines in it, as an earlier run leaves one, with its mark.
        ASSERT_TRUE(writeFile(bench.file("fatal.lst"), "a line of an earlier run\r\n"));
        plat::markAsFatalLog(bench.file("fatal.lst"));
        ToolRun again = kestrun ? runTool(VN_KESTRUN, "'" + bench.file("doc.tsk") + "'", environment)
                                : runTool(VNNET_PATH, "'" + bench.file("page.vnnet") + "'", environment);
        EXPECT_EQ(again.status, 0) << again.errors;
    }
}

} // namespace
} // namespace tools_test

#endif
