// vnnet in a window as a person runs it from a terminal: closing its window ends it at once with
// status 0, whether the script still waits or has ended and left its page on screen; a script
// that placed no widget ends by itself with its last line.
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <fstream>
#include <memory>
#include <sys/wait.h>

namespace window_test {
namespace {

// As in QuitTest: the promise is prompt, the bound is generous so that load never decides.
constexpr auto endBound = std::chrono::seconds(10);

// vnnet on a script of the test's folder, its standard output going to a file there.
class VnnetRun : public OnXServer {
protected:
    void start(const std::string& script)
    {
        ASSERT_TRUE(m_setting.isReady());
        const std::string path = m_setting.folder() + "/script.vnnet";
        std::ofstream(path, std::ios::binary) << script;
        m_program = std::make_unique<WindowedProgram>(*m_x, m_setting, "/bin/sh",
            std::vector<std::string>{"-c", "exec \"$0\" \"$1\" >\"$2\"", VN_VNNET, path, output()});
        ASSERT_TRUE(m_program->isStarted());
    }
    // Waits for the end: a normal exit with status 0, else the test fails.
    void expectEndWithStatusZero(Clock::duration within, const char* after)
    {
        auto end = m_program->waitForEnd(within);
        ASSERT_TRUE(end) << "still running " << std::chrono::duration_cast<std::chrono::seconds>(within).count()
                         << " s " << after;
        ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
        EXPECT_EQ(WEXITSTATUS(end->status), 0);
    }
    std::string output() const { return m_setting.folder() + "/out.txt"; }

    ProgramSetting m_setting;
    std::unique_ptr<WindowedProgram> m_program;
};

struct CloseCase {
    const char* name;
    const char* lastLines; // after "e.out before" was printed and a widget shown
};

void PrintTo(const CloseCase& closeCase, std::ostream* out) { *out << closeCase.name; }

class VnnetWindowCloses : public VnnetRun, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(VnnetWindowCloses, EndsAtOnceWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(start("new e TextEcho\n"
                                  "watch e.out\n"
                                  "inject e.in before\n"
                                  "new shown TextDisplay at 10 10 200 24\n"
                                  "default shown.val close me\n"
                                  "link\n"
                                  + std::string(GetParam().lastLines)));
    auto page = waitForNewWindow(*m_x, "vnnet");
    ASSERT_TRUE(page) << "vnnet never showed its window";
    m_x->closeWindow(page->id);
    ASSERT_NO_FATAL_FAILURE(expectEndWithStatusZero(endBound, "after its window was closed"));
    EXPECT_EQ(vn::test::readFile(output()), "e.out before\n") << "the lines after the wait never ran";
}

INSTANTIATE_TEST_SUITE_P(Vnnet, VnnetWindowCloses,
    ::testing::Values(CloseCase{"DuringAWait", "wait 60000\ninject e.in after\n"},
                      CloseCase{"AfterTheScript", ""}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(VnnetRun, WithoutAWidgetEndsWithItsLastLine)
{
    ASSERT_NO_FATAL_FAILURE(start("new c IntCounter\n"
                                  "new e TextEcho\n"
                                  "watch e.out\n"
                                  "link\n"
                                  "inject e.in done\n"));
    ASSERT_NO_FATAL_FAILURE(expectEndWithStatusZero(patience, "after a script of five lines"));
    EXPECT_EQ(vn::test::readFile(output()), "e.out done\n");
}

} // namespace
} // namespace window_test
