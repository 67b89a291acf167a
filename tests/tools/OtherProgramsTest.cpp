// No program waits on another, and the user's files stay theirs, run as users run the programs:
// - /dev/stdout named as a writer's file, vnnet's output redirected to a file or into `| cat`:
//   every line stays, in its order;
// - a size limit (ulimit -f) past which a writer, teskpack or a screenshot would write is "File
//   too large", told once, the old file kept, the program not killed;
// - a fatal log that is a pipe nobody reads holds nothing: the exit time ends the run, as above;
// - a universe file, a proxy's file or a panoramic picture that is a pipe nobody writes or a
//   device (/dev/zero) is refused at once, and the exit time ends the run: within the exit time
//   and a second from the refusal;
// - a registry lock another program holds lets a 5 ms writer tick at its rate;
// - a writer alternating a good file and one in a missing folder says the failure once.
#include "ToolRun.h"
#include "VnnetProcess.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tools_test {
namespace {

using namespace std::chrono_literals;

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::vector<std::string> linesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text))
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

class OtherPrograms : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return m_folder.file(name); }
    std::string script(const std::string& name, const std::string& text) const
    {
        EXPECT_TRUE(writeFile(file(name), text));
        return file(name);
    }
    // The settings of a run that keeps its fatal log and registry in the test's folder.
    std::string settings() const
    {
        return "VN_DISPLAY=headless VN_FATAL_LOG=" + quoted(file("fatal.lst")) + " VN_REGISTRY=" + quoted(file("registry.vnreg"));
    }

    // A run of the script, and how long it went on once its standard error held `answer` (the
    // program launched and answered the read or write that would wait): `ended` false when it
    // still ran after 30 s (the bound of a run that hangs). Its launch, which a busy machine
    // makes last seconds, is not part of the measure.
    struct TimedRun {
        bool ended = false;
        bool answered = false;
        int status = -1;
        std::chrono::milliseconds afterAnswer{};
    };
    static TimedRun runAfterAnswer(const std::string& script, const std::vector<std::string>& settings,
                                   const std::string& errors, const std::string& answer)
    {
        TimedRun timed;
        VnnetProcess run(script, settings, errors);
        if (!run.started())
            return timed;
        const auto bound = std::chrono::steady_clock::now() + 30s;
        auto answeredAt = std::chrono::steady_clock::now();
        while (!(timed.ended = run.waitFor(5ms)) && std::chrono::steady_clock::now() < bound)
            if (!timed.answered && vn::test::readFile(errors).find(answer) != std::string::npos) {
                timed.answered = true;
                answeredAt = std::chrono::steady_clock::now();
            }
        timed.answered = timed.answered || vn::test::readFile(errors).find(answer) != std::string::npos;
        if (timed.ended) {
            timed.afterAnswer =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - answeredAt);
            timed.status = run.status();
        }
        return timed;
    }

    vn::testing::ScratchFolder m_folder{"other-programs"};
};

TEST_F(OtherPrograms, AWriterOfDevStdoutKeepsEveryLineOfTheOutput)
{
    const std::string path = script("stdout.vnnet", "new e TextEcho\n"
                                                    "watch e.out\n"
                                                    "inject e.in before\n"
                                                    "new w TextWriter\n"
                                                    "default w.val written\n"
                                                    "link\n"
                                                    "inject w.fileName /dev/stdout\n"
                                                    "inject e.in after\n");
    for (const char* way : {"", " | cat"}) {
        SCOPED_TRACE(*way ? "into | cat" : "redirected to a file");
        const ToolRun run = runTool(VNNET_PATH, quoted(path) + way, settings());
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        const std::size_t before = run.out.find("e.out before\n");
        const std::size_t written = run.out.find("val<written>");
        const std::size_t after = run.out.find("e.out after\n");
        EXPECT_NE(before, std::string::npos) << run.out;
        EXPECT_NE(written, std::string::npos) << run.out;
        EXPECT_NE(after, std::string::npos) << run.out;
        EXPECT_TRUE(before < written && written < after) << run.out;
    }
}

TEST_F(OtherPrograms, PastTheSizeLimitAFileIsTooLargeAndTheOldOneStays)
{
    // A writer of 2 MB under 1,000 blocks, told once for two writes.
    ASSERT_TRUE(writeFile(file("big.txt"), "old"));
    const std::string writer = script("big.vnnet", "new w TextWriter\n"
                                                   "default w.val " + std::string(2 << 20, 'x') + "\n"
                                                   "link\n"
                                                   "inject w.fileName " + file("big.txt") + "\n"
                                                   "inject w.fileName " + file("big.txt") + "\n");
    ToolRun run = runTool(VNNET_PATH, quoted(writer), "ulimit -f 1000; " + settings());
    EXPECT_EQ(run.status, 0) << "killed: " << run.errors;
    EXPECT_EQ(linesWith(run.errors, "cannot write"),
              std::vector<std::string>{"[fatal log] TextWriter : cannot write " + file("big.txt") + ": File too large"});
    EXPECT_EQ(vn::test::readFile(file("big.txt")), "old");

    // teskpack's document under one block, over the one packed before.
    const std::string pack = quoted(std::string(VN_SOURCE_DIR) + "/examples/calculator/calculator.tesk") + " "
        + quoted(file("calculator.tsk"));
    ASSERT_EQ(runTool(VN_TESKPACK_PATH, pack).status, 0);
    const std::string packed = vn::test::readFile(file("calculator.tsk"));
    run = runTool(VN_TESKPACK_PATH, pack, "ulimit -f 1;");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.status, -1) << "killed";
    EXPECT_NE(run.status, 128 + SIGXFSZ) << "killed";
    EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.errors;
    EXPECT_EQ(vn::test::readFile(file("calculator.tsk")), packed);

    // vnnet's screenshot under one block.
    const std::string page = script("page.vnnet", "new d TextDisplay at 10 10 300 40\n"
                                                  "default d.val " + std::string(40, 'W') + "\n"
                                                  "link\n");
    run = runTool(VNNET_PATH, quoted(page),
                  "ulimit -f 1; VN_SCREENSHOT=" + quoted(file("shot.png")) + " VN_EXIT_AFTER_MS=300 " + settings());
    EXPECT_EQ(run.status, 0) << "killed: " << run.errors;
    EXPECT_NE(run.errors.find("screenshot not written: " + file("shot.png") + ": File too large"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(std::filesystem::exists(file("shot.png")));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        if (entry.path().filename() != "fatal.lst")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.txt", "big.vnnet", "calculator.tsk", "page.vnnet"}))
        << "something was left beside the files";
}

TEST_F(OtherPrograms, AFatalLogThatIsAPipeNobodyReadsHoldsNothing)
{
    ASSERT_EQ(::mkfifo(file("log").c_str(), 0644), 0);
    const std::string path = script("log.vnnet", "new r BooleanReader\n"
                                                 "link\n"
                                                 "inject r.fileName " + file("missing") + "\n"
                                                 "inject r.fileName " + file("missing too") + "\n"
                                                 "wait 600000\n");
    const TimedRun run = runAfterAnswer(path, {"VN_FATAL_LOG=" + file("log"), "VN_EXIT_AFTER_MS=800"}, file("errors.txt"),
                                        "fatal log: cannot write");
    ASSERT_TRUE(run.ended) << "vnnet still runs: the fatal log's open waits for a reader";
    EXPECT_TRUE(run.answered) << "the lost line was never told";
    EXPECT_LT(run.afterAnswer, 800ms + 1s) << "the exit time ended the run that late";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << vn::test::readFile(file("errors.txt"));
    EXPECT_EQ(linesWith(vn::test::readFile(file("errors.txt")), "fatal log: cannot write"),
              std::vector<std::string>{"fatal log: cannot write " + file("log") + ": no program reads the pipe"});
}

TEST_F(OtherPrograms, AUniverseProxyOrPanoramicPictureThatIsAPipeOrADeviceIsRefusedAndTheExitTimeEndsTheRun)
{
    ASSERT_TRUE(writeFile(file("house.uni"), "Palette:\nEnd\n"
                                             "Object: CHAIR\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"
                                             "Object: HOUSE\n Shape: BB\n SO:\n"
                                             "  CHAIR ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n End\nEnd\n"));
    struct Case {
        const char* what;
        const char* reader;
        const char* given;
    };
    const Case cases[] = {
        {"a universe", "TovekReader", "given.uni"},
        {"a proxy's file", "TovekReader", "house.uni"},
        {"a panoramic picture", "PanPicReader", "given.dcb"},
    };
    for (bool pipe : {true, false}) {
        const std::string reason = pipe ? "no program writes the pipe" : "not a regular file (a device)";
        for (const char* name : {"given.uni", "CHAIR.obj", "given.dcb"}) {
            std::filesystem::remove(file(name));
            if (pipe)
                ASSERT_EQ(::mkfifo(file(name).c_str(), 0644), 0);
            else
                std::filesystem::create_symlink("/dev/zero", file(name));
        }
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(pipe ? "a pipe" : "/dev/zero") + " as " + each.what);
            const std::string path = script("read.vnnet", std::string("new r ") + each.reader + "\n"
                                                          "link\n"
                                                          "inject r.fileName " + file(each.given) + "\n"
                                                          "wait 600000\n");
            const TimedRun run = runAfterAnswer(path, {"VN_EXIT_AFTER_MS=1000", "VN_FATAL_LOG=" + file("fatal.lst")},
                                                file("errors.txt"), "[fatal log]");
            ASSERT_TRUE(run.ended) << "vnnet still runs: the read waits or goes on without end";
            EXPECT_TRUE(run.answered) << "the read was never refused";
            EXPECT_LT(run.afterAnswer, 1000ms + 1s) << "the exit time ended the run that late";
            const std::string errors = vn::test::readFile(file("errors.txt"));
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << errors;
            const std::string line = std::string(each.given) == "house.uni"
                ? "[fatal log] Universe file " + file("house.uni") + ", line 5: the proxy object CHAIR cannot be loaded: "
                      + file("CHAIR.obj") + " cannot be read (" + reason + ")"
                : std::string("[fatal log] ") + each.reader + " : cannot open " + file(each.given) + ": " + reason;
            EXPECT_EQ(linesWith(errors, "[fatal log]"), std::vector<std::string>{line});
        }
    }
}

TEST_F(OtherPrograms, ARegistryLockHeldElsewhereLetsAFastWriterTickAtItsRate)
{
    const std::string path = script("ticks.vnnet", "new t SimpleTimer\n"
                                                   "default t.Period 0.005\n"
                                                   "new v IntegerEvMaker\n"
                                                   "default v.val 5\n"
                                                   "new s SetRegIntVal\n"
                                                   "default s.path Level\n"
                                                   "connect t.Tic v.send\n"
                                                   "connect v.ev s.setVal\n"
                                                   "watch t.Tic\n"
                                                   "link\n"
                                                   "inject t.Start\n"
                                                   "wait 2000\n");
    // Another program holds the lock, for longer than the run.
    vn::testing::FileLockHolder holder(file("registry.vnreg") + ".lock");
    ASSERT_TRUE(holder.held());
    const ToolRun run = runTool(VNNET_PATH, quoted(path), settings());
    EXPECT_EQ(run.status, 0) << run.errors;
    // 400 ticks in two seconds; a write that waited 3 s for the lock let one tick through.
    EXPECT_GT(linesWith(run.out, "t.Tic").size(), 50u) << run.errors;
    // Said once; at the end, with the lock still held, the kept changes are given up.
    const std::vector<std::string> told = linesWith(run.errors, "registry: ");
    ASSERT_EQ(told.size(), 2u) << run.errors;
    EXPECT_EQ(told[0], "registry: " + file("registry.vnreg") + " is locked by another program: the changes wait for it");
    EXPECT_EQ(told[1].rfind("registry: cannot write " + file("registry.vnreg") + ": the registry is locked by another program", 0),
              0u) << told[1];
}

TEST_F(OtherPrograms, AWriterAlternatingAGoodFileAndAMissingFolderSaysTheFailureOnce)
{
    const std::string path = script("alternating.vnnet", "new w TextWriter\n"
                                                         "default w.val hello\n"
                                                         "new t SimpleTimer\n"
                                                         "default t.Period 0.01\n"
                                                         "new g TextEvMaker\n"
                                                         "default g.val " + file("good.txt") + "\n"
                                                         "new b TextEvMaker\n"
                                                         "default b.val " + file("missing/bad.txt") + "\n"
                                                         "connect t.Tic g.send\n"
                                                         "connect t.Tic b.send\n"
                                                         "connect g.ev w.fileName\n"
                                                         "connect b.ev w.fileName\n"
                                                         "link\n"
                                                         "inject t.Start\n"
                                                         "wait 1000\n");
    const ToolRun run = runTool(VNNET_PATH, quoted(path), settings());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(vn::test::readFile(file("good.txt")).find("hello"), std::string::npos);
    EXPECT_EQ(linesWith(run.errors, "cannot write"),
              std::vector<std::string>{"[fatal log] TextWriter : cannot write " + file("missing/bad.txt")
                                       + ": No such file or directory"});
}

} // namespace
} // namespace tools_test
