// A writer whose pipe's reader does not read (mkfifo pipe; a reader that holds it open and reads
// nothing) never holds the window: a 300,000-character text written into the pipe every 0.2 s,
// the page of a vnnet script and a kestrun page, each with a button, still paints, counts the
// clock's ticks on screen, and closes at Alt+F4 within a second. The writer says once why its
// text does not go in.
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace window_test {
namespace {

constexpr auto endBound = std::chrono::seconds(10);

struct WriterCase {
    const char* name;
    bool kestrun;
};

void PrintTo(const WriterCase& writerCase, std::ostream* out) { *out << writerCase.name; }

class PipeWriterWindow : public OnXServerWithSetting, public ::testing::WithParamInterface<WriterCase> {};

// The vnnet script of the page that tests/window/projects/pipewriter.tesk holds for kestrun.
std::string vnnetScript(const std::string& pipe)
{
    return "new b Button at 10 10 120 30\n"
           "new c IntCounter\n"
           "new d IntegerDisplay at 10 50 120 24\n"
           "new w TextWriter\n"
           "default w.val " + std::string(300000, 'x') + "\n"
           "new t SimpleTimer\n"
           "default t.Period 0.2\n"
           "new n TextEvMaker\n"
           "default n.val " + pipe + "\n"
           "connect t.Tic n.send\n"
           "connect n.ev w.fileName\n"
           "connect t.Tic c.inc\n"
           "connect c.val d.val\n"
           "link\n"
           "inject t.Start\n";
}

TEST_P(PipeWriterWindow, AWriterIntoAPipeNobodyReadsLeavesTheWindowToItsUser)
{
    const WriterCase& test = GetParam();
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could be started";
    // Drive C's "c:\pipe", which the kestrun page names.
    const std::string pipe = m_setting.folder() + "/drive-c/pipe";
    ::unlink(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The reader that reads nothing.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string script = m_setting.folder() + "/pipe.vnnet";
    std::ofstream(script, std::ios::binary) << vnnetScript(pipe);
    const std::string errors = m_setting.folder() + "/errors.txt";
    const char* windowName = test.kestrun ? "Player Window" : "vnnet";
    WindowedProgram program(*m_x, m_setting, test.kestrun ? VN_KESTRUN : VN_VNNET,
                            {test.kestrun ? testProjectPath("pipewriter") : script}, {}, {"", errors});
    ASSERT_TRUE(program.isStarted());
    auto page = waitForNewWindow(*m_x, windowName);
    ASSERT_TRUE(page) << "the program never showed its window " << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == page->id; })) << "the manager never focused the window";
    // The count moves on screen while the writes wait for the reader: the window paints.
    plat::Surface shown = m_x->picture(page->rect);
    for (int change = 0; change < 3; ++change) {
        ASSERT_TRUE(waitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            plat::Surface now = m_x->picture(page->rect);
            if (pictureDifferences(now, shown).empty())
                return false;
            shown = std::move(now);
            return true;
        }, endBound)) << "the page showed the same picture (change " << change << ")";
    }
    // The next writes are refused while the first one's rest waits, said once.
    const std::string line = "[fatal log] TextWriter : cannot write " + pipe + ": the last write still waits for the reader\n";
    ASSERT_TRUE(waitFor([&] { return vn::test::readFile(errors).find(line) != std::string::npos; }, endBound))
        << vn::test::readFile(errors);
    m_x->keyDown("Alt_L");
    m_x->pressKey("F4");
    m_x->keyUp("Alt_L");
    auto end = program.waitForEnd(endBound);
    ::close(reader);
    ASSERT_TRUE(end) << "still running after Alt+F4";
    EXPECT_LT(end->after, std::chrono::seconds(1) * buildSlowness) << "Alt+F4 took that long";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << vn::test::readFile(errors);
    const std::string told = vn::test::readFile(errors);
    EXPECT_EQ(told.find(line), told.rfind(line)) << "told more than once: " << told;
}

INSTANTIATE_TEST_SUITE_P(Programs, PipeWriterWindow,
                         ::testing::Values(WriterCase{"Vnnet", false}, WriterCase{"KestrunPage", true}),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace window_test
