// vnnet and kestrun write every line of the fatal log to standard error too, in UTF-8, where a
// person running them from a terminal looks: here a text reader's missing file.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools_test {
namespace {

// The missing file, as a stored path with a character of the code page's upper half.
const std::string kMissingUtf8 = "c:\\nothere\\café.txt";

// Each line of the log file (Windows-1252) is a line "[fatal log] LINE" (UTF-8) of the errors.
void expectEveryLineCopied(const std::string& logFile, const std::string& errors)
{
    std::vector<std::string> expected;
    for (std::string line : linesOf(vn::test::readFile(logFile))) {
        for (size_t at = line.find('\xE9'); at != std::string::npos; at = line.find('\xE9', at))
            line.replace(at, 1, "é");
        expected.push_back("[fatal log] " + line);
    }
    ASSERT_FALSE(expected.empty()) << "nothing was logged";
    // The line names the file in the host's form, in drive C's folder.
    EXPECT_NE(expected.front().find("/nothere/café.txt"), std::string::npos) << expected.front();
    EXPECT_EQ(linesOf(errors), expected);
}

TEST(FatalLogCopy, VnnetWritesEveryLineToStandardError)
{
    const vn::testing::ScratchFolder folder("vnnet-fatal");
    const std::string script = folder.file("reader.vnnet");
    ASSERT_TRUE(writeFile(script, "new r TextReader\nlink\ninject r.fileName " + kMissingUtf8 + "\n"));
    const std::string log = folder.file("fatal.lst");
    ToolRun run = runTool(VNNET_PATH, "'" + script + "'", "VN_DISPLAY=headless VN_FATAL_LOG='" + log + "'");
    EXPECT_EQ(run.status, 0);
    expectEveryLineCopied(log, run.errors);
}

// A fatal log that is standard error itself ("/dev/stderr", redirected to a file or a pipe)
// gets each line once: the copy is the line.
TEST(FatalLogCopy, AFatalLogOnStandardErrorHoldsEachLineOnce)
{
    const vn::testing::ScratchFolder folder("vnnet-fatal-stderr");
    const std::string script = folder.file("reader.vnnet");
    ASSERT_TRUE(writeFile(script, "new r TextReader\nlink\ninject r.fileName " + kMissingUtf8 + "\n"));
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "standard error into | cat" : "standard error redirected to a file");
        ToolRun run = runTool(VNNET_PATH, "'" + script + "'" + (pipe ? " 2>&1 | cat" : ""),
                              "VN_DISPLAY=headless VN_FATAL_LOG=/dev/stderr");
        EXPECT_EQ(run.status, 0);
        const std::string errors = pipe ? run.out : run.errors;
        std::vector<std::string> told;
        for (const std::string& line : linesOf(errors))
            if (line.find("nothere") != std::string::npos)
                told.push_back(line);
        ASSERT_EQ(told.size(), 1u) << errors;
        EXPECT_EQ(told[0].rfind("[fatal log] TextReader : ", 0), 0u) << told[0];
        EXPECT_NE(told[0].find("/nothere/café.txt"), std::string::npos) << told[0];
    }
}

#if defined(VN_KESTRUN)

TEST(FatalLogCopy, KestrunWritesEveryLineToStandardError)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    // Once the page is linked its starter has the maker send the file name to the reader.
    ToolRun pack = bench.pack("reader", "document \"Reader\"\n"
                                        "page \"One\" start\n"
                                        "  plugcompo Start 8 8 40 20\n"
                                        "    processor Starter\n"
                                        "    connect init -> Maker.send\n"
                                        "  end plugcompo\n"
                                        "  plugcompo Maker 8 40 40 20\n"
                                        "    processor TextEvMaker\n"
                                        "    input val text \"" + kMissingUtf8 + "\"\n"
                                        "    connect ev -> Reader.fileName\n"
                                        "  end plugcompo\n"
                                        "  plugcompo Reader 8 72 40 20\n"
                                        "    processor TextReader\n"
                                        "  end plugcompo\n"
                                        "end page\n");
    ASSERT_EQ(pack.status, 0) << pack.errors;
    ToolRun play = bench.play("reader");
    EXPECT_EQ(play.status, 0);
    expectEveryLineCopied(bench.file("fatal.lst"), play.errors);
}

#endif

} // namespace
} // namespace tools_test
