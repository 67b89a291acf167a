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
