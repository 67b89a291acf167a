// The fatal log's first line of a run empties its file, so VN_FATAL_LOG is written only where it
// surely is a fatal log: a file this program made as its log (it carries the log's mark), an
// empty or new file, standard error, appended or not. Any other existing file (a user's CR LF
// text, also through a link, the vnnet script being run, a packed document) and a log that may
// not be written (0444, root's too; another user's) are refused with status 2 and one line
// before anything plays, the file byte for byte as it was.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tools_test {
namespace {

namespace fs = std::filesystem;

// A script that logs one line: a text reader given a file that is not there. Its lines end in
// CR LF, as a log's do.
const std::string kScript = "new r TextReader\r\nlink\r\ninject r.fileName c:\\nothere\\gone.txt\r\n";

class FatalLogTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Others may pass through to the files (the cases of another user).
        ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
        fs::create_directories(file("drive-c"));
        ASSERT_EQ(::chmod(file("drive-c").c_str(), 0777), 0);
        ASSERT_TRUE(writeFile(file("script.vnnet"), kScript));
        ASSERT_EQ(::chmod(file("script.vnnet").c_str(), 0644), 0);
    }
    std::string file(const std::string& name) const { return m_folder.file(name); }
    std::string settings() const
    {
        return "VN_DISPLAY=headless VN_DRIVE_C='" + file("drive-c") + "' VN_REGISTRY='" + file("registry.vnreg") + "'";
    }
    // vnnet running the script with that log; `words` go before the program (another user's),
    // `errors` is the shell's redirection of standard error.
    ToolRun vnnet(const std::string& log, const std::string& words = "", const std::string& errors = "") const
    {
        const std::string errorsFile = file("errors.txt");
        const std::string redirection = errors.empty() ? "2>'" + errorsFile + "'" : errors;
        ToolRun run;
        run.status = vn::test::runCommand(settings() + " VN_FATAL_LOG='" + log + "' " + words + " '" + VNNET_PATH + "' '"
                                          + file("script.vnnet") + "' >/dev/null " + redirection);
        run.errors = errors.empty() ? vn::test::readFile(errorsFile) : "";
        return run;
    }
    // The lines the script logs, as the log holds them.
    static bool holdsTheLine(const std::string& text)
    {
        return text.find("TextReader : ") != std::string::npos && text.find("gone.txt") != std::string::npos;
    }

    vn::testing::ScratchFolder m_folder{"fatal-log-target"};
};

TEST_F(FatalLogTarget, AFileThatIsNoFatalLogIsRefusedAndLeftByteForByte)
{
    struct Case {
        const char* what;
        std::function<std::string()> make; // the path VN_FATAL_LOG names
    };
    const Case cases[] = {
        {"a text with CR LF line ends",
         [&] {
             writeFile(file("notes.txt"), "Shopping list\r\nmilk\r\n");
             return file("notes.txt");
         }},
        {"the same through a symbolic link",
         [&] {
             writeFile(file("notes.txt"), "Shopping list\r\nmilk\r\n");
             fs::remove(file("notes-link.txt"));
             fs::create_symlink(file("notes.txt"), file("notes-link.txt"));
             return file("notes-link.txt");
         }},
        {"the vnnet script being run", [&] { return file("script.vnnet"); }},
#if defined(VN_TESKPACK_PATH)
        {"a packed document",
         [&] {
             writeFile(file("doc.tesk"), "document \"Doc\"\npage \"One\" start\nend page\n");
             runTool(VN_TESKPACK_PATH, "'" + file("doc.tesk") + "' '" + file("doc.tsk") + "'");
             return file("doc.tsk");
         }},
#endif
        {"its own log made read-only (0444), as whoever runs the test",
         [&] {
             fs::remove(file("readonly.lst"));
             vnnet(file("readonly.lst"));
             ::chmod(file("readonly.lst").c_str(), 0444);
             return file("readonly.lst");
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string path = each.make();
        const std::string before = vn::test::readFile(path);
        ASSERT_FALSE(before.empty()) << "the case cannot be made here";
        const ToolRun run = vnnet(path);
        EXPECT_EQ(run.status, 2);
        const std::vector<std::string> lines = linesOf(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_EQ(lines[0].rfind("vnnet: VN_FATAL_LOG=\"" + path + "\" names ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(": it is left as it is"), std::string::npos) << lines[0];
        EXPECT_FALSE(holdsTheLine(run.errors)) << "the script ran";
        EXPECT_EQ(vn::test::readFile(path), before) << "the file changed";
    }
}

TEST_F(FatalLogTarget, ANewFileItsOwnEarlierLogAndStandardErrorAreWritten)
{
    // A new file, then the same file as the log of that earlier run: emptied and written again.
    fs::remove(file("fatal.lst"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "a new file" : "its own earlier log");
        const ToolRun ran = vnnet(file("fatal.lst"));
        EXPECT_EQ(ran.status, 0) << ran.errors;
        const std::vector<std::string> lines = linesOf(vn::test::readFile(file("fatal.lst")));
        ASSERT_EQ(lines.size(), 1u) << "the first line of a run empties the log";
        EXPECT_TRUE(holdsTheLine(lines[0])) << lines[0];
    }
    // An empty file holds nothing to lose.
    ASSERT_TRUE(writeFile(file("empty.lst"), ""));
    EXPECT_EQ(vnnet(file("empty.lst")).status, 0);
    EXPECT_TRUE(holdsTheLine(vn::test::readFile(file("empty.lst"))));

    // Standard error itself, redirected to a file that holds lines already: appended, or cut by
    // the shell, the line goes once after what is there.
    for (const char* redirection : {"2>>", "2>"}) {
        SCOPED_TRACE(std::string("standard error ") + redirection + " a file");
        ASSERT_TRUE(writeFile(file("err.txt"), "an earlier line\n"));
        const ToolRun ran = vnnet("/dev/stderr", "", std::string(redirection) + "'" + file("err.txt") + "'");
        EXPECT_EQ(ran.status, 0);
        const std::vector<std::string> lines = linesOf(vn::test::readFile(file("err.txt")));
        const bool appended = std::string(redirection) == "2>>";
        ASSERT_EQ(lines.size(), appended ? 2u : 1u) << vn::test::readFile(file("err.txt"));
        if (appended) {
            EXPECT_EQ(lines[0], "an earlier line");
        }
        EXPECT_TRUE(holdsTheLine(lines.back())) << lines.back();
        EXPECT_EQ(lines.back().rfind("[fatal log] ", 0), 0u) << lines.back();
    }
}

// Another user whose log may not be written (root's 0644 file, made by root's run) is refused
// with one line; the log stays as it was.
TEST_F(FatalLogTarget, ALogAnotherUserMayNotWriteIsRefusedWithOneLine)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the case of another user needs the tests to run as root";
    if (vn::test::runCommand("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
        GTEST_SKIP() << "no other user to run as here";
    fs::remove(file("root.lst"));
    ASSERT_EQ(vnnet(file("root.lst")).status, 0);
    ASSERT_EQ(::chmod(file("root.lst").c_str(), 0644), 0);
    const std::string before = vn::test::readFile(file("root.lst"));
    const ToolRun run = vnnet(file("root.lst"), "setpriv --reuid=65534 --regid=65534 --clear-groups");
    EXPECT_EQ(run.status, 2);
    const std::vector<std::string> lines = linesOf(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_EQ(lines[0], "vnnet: VN_FATAL_LOG=\"" + file("root.lst")
                            + "\" names a fatal log this user may not write (Permission denied): it is left as it is");
    EXPECT_EQ(vn::test::readFile(file("root.lst")), before);
}

} // namespace
} // namespace tools_test
