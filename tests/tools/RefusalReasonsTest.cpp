// Every refusal names its reason: vnnet's script that is a socket or a device, or that is not
// there; a writer, or the fatal log, given one of the program's own internal descriptors
// (/dev/fd/N of its internal pipe) refuses it with that reason instead of writing into it; and
// teskpack refuses its output appended to a file that is not empty (the document would follow
// another one and not be read), as it writes one redirected to a file of its own.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/SocketFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tools_test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& path) { return "'" + path + "'"; }

TEST(RefusalReasons, VnnetSaysWhyItsScriptCannotBeRead)
{
    const vn::testing::ScratchFolder folder("script-reasons");
    ASSERT_TRUE(vn::test::makeSocketFile(folder.file("sock0")));
    const struct {
        const char* what;
        std::string path;
        std::string line;
    } cases[] = {
        {"a socket", folder.file("sock0"), "vnnet: cannot open '" + folder.file("sock0") + "': not a regular file (a socket)"},
        {"a device", "/dev/zero", "vnnet: '/dev/zero' is not a script (a device)"},
        {"nothing there", folder.file("missing.vnnet"),
         "vnnet: cannot open '" + folder.file("missing.vnnet") + "': No such file or directory"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const ToolRun run = runTool(VNNET_PATH, quoted(each.path), "VN_DISPLAY=headless VN_FATAL_LOG=/dev/null");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(linesOf(run.errors), std::vector<std::string>{each.line});
    }
}

TEST(RefusalReasons, AWriterRefusesTheProgramsOwnInternalDescriptors)
{
    const vn::testing::ScratchFolder folder("internal-descriptors");
    for (int descriptor : {3, 4}) {
        const std::string path = "/dev/fd/" + std::to_string(descriptor);
        SCOPED_TRACE(path);
        ASSERT_TRUE(writeFile(folder.file("writer.vnnet"), "new w TextWriter\ndefault w.val written\nlink\ninject w.fileName "
                                                               + path + "\ninject w.fileName " + folder.file("after.txt")
                                                               + "\n"));
        fs::remove(folder.file("after.txt"));
        // The descriptors closed for vnnet: whatever holds the number then is of its own making.
        const ToolRun run = runTool(VNNET_PATH, quoted(folder.file("writer.vnnet")) + " 3>&- 4>&- 5>&- 6>&-",
                                    "VN_DISPLAY=headless VN_FATAL_LOG=/dev/stderr");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors.find("quit"), std::string::npos) << run.errors;
        EXPECT_NE(vn::test::readFile(folder.file("after.txt")).find("val<written>"), std::string::npos) << "the script did not go on";
        const std::vector<std::string> lines = linesOf(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_EQ(lines[0], "[fatal log] TextWriter : cannot write " + path + ": the program's own internal descriptor "
                                + std::to_string(descriptor) + ", not one it was given");
    }
    // One it was given is written where it stands.
    ASSERT_TRUE(writeFile(folder.file("given.vnnet"), "new w TextWriter\ndefault w.val written\nlink\ninject w.fileName /dev/fd/3\n"));
    const ToolRun given = runTool(VNNET_PATH, quoted(folder.file("given.vnnet")) + " 3>" + quoted(folder.file("three.txt")),
                                  "VN_DISPLAY=headless VN_FATAL_LOG=/dev/stderr");
    EXPECT_EQ(given.status, 0) << given.errors;
    EXPECT_EQ(given.errors, "");
    EXPECT_NE(vn::test::readFile(folder.file("three.txt")).find("val<written>"), std::string::npos);
}

TEST(RefusalReasons, AFatalLogOnAnInternalDescriptorIsRefused)
{
    const vn::testing::ScratchFolder folder("internal-log");
    ASSERT_TRUE(writeFile(folder.file("script.vnnet"), "new r TextReader\nlink\n"));
    const ToolRun run = runTool(VNNET_PATH, quoted(folder.file("script.vnnet")) + " 3>&- 4>&- 5>&- 6>&-",
                                "VN_DISPLAY=headless VN_FATAL_LOG=/dev/fd/4");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(linesOf(run.errors), std::vector<std::string>{"vnnet: VN_FATAL_LOG=\"/dev/fd/4\" names the program's own "
                                                              "internal descriptor 4, not one it was given: it is left as it is"});
}

#if defined(VN_TESKPACK_PATH)

TEST(RefusalReasons, TeskpackRefusesItsOutputAppendedToAFileThatIsNotEmpty)
{
    const vn::testing::ScratchFolder folder("teskpack-append");
    ASSERT_TRUE(writeFile(folder.file("doc.tesk"), "document \"Doc\"\npage \"One\" start\nend page\n"));
    ASSERT_EQ(runTool(VN_TESKPACK_PATH, quoted(folder.file("doc.tesk")) + " " + quoted(folder.file("other.tsk"))).status, 0);
    const std::string other = vn::test::readFile(folder.file("other.tsk"));
    for (const char* output : {"/dev/stdout", "/dev/fd/1"}) {
        SCOPED_TRACE(output);
        const int status = vn::test::runCommand("'" + std::string(VN_TESKPACK_PATH) + "' " + quoted(folder.file("doc.tesk"))
                                                + " " + output + " >> " + quoted(folder.file("other.tsk")) + " 2>"
                                                + quoted(folder.file("errors.txt")));
        EXPECT_EQ(status, 2);
        EXPECT_EQ(linesOf(vn::test::readFile(folder.file("errors.txt"))),
                  std::vector<std::string>{"teskpack: " + std::string(output)
                                           + " is appended to a file that is not empty: the document would follow what it "
                                             "holds and not be read; name the document to make (teskpack SOURCE OUTPUT)"});
        EXPECT_EQ(vn::test::readFile(folder.file("other.tsk")), other) << "the other document changed";
    }
    // Appended to an empty file, or redirected to a file of its own, the document is written.
    for (const char* redirection : {">>", ">"}) {
        SCOPED_TRACE(redirection);
        fs::remove(folder.file("own.tsk"));
        ASSERT_TRUE(writeFile(folder.file("own.tsk"), ""));
        EXPECT_EQ(vn::test::runCommand("'" + std::string(VN_TESKPACK_PATH) + "' " + quoted(folder.file("doc.tesk"))
                                       + " /dev/stdout " + redirection + " " + quoted(folder.file("own.tsk"))),
                  0);
        EXPECT_EQ(vn::test::readFile(folder.file("own.tsk")), other);
    }
}

#endif

} // namespace
} // namespace tools_test
