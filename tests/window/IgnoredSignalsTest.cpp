// A quit signal that kestrun or vnnet was started to ignore (SIGHUP under nohup, SIGINT for a
// shell's background job) stays ignored: sent while the program loads and twice once it runs
// (a second signal of a kind it takes would take the default action), it neither ends nor
// kills it, and the program ends by its exit time, through its own end: status 0, the
// screenshot written.
#include "QuitSignals.h"
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <fstream>
#include <ostream>
#include <sys/wait.h>
#include <thread>

namespace window_test {
namespace {

constexpr auto exitTime = std::chrono::milliseconds(3000) * buildSlowness;
// Only against a program that never ends.
constexpr auto endBound = std::chrono::seconds(20) * buildSlowness;

struct IgnoredCase {
    std::string name;
    bool kestrun; // else vnnet
    int signal;
};

void PrintTo(const IgnoredCase& ignored, std::ostream* out) { *out << ignored.name; }

std::vector<IgnoredCase> ignoredCases()
{
    std::vector<IgnoredCase> cases;
    for (bool kestrun : {true, false})
        for (const auto& [signal, word] : quitSignals)
            cases.push_back({std::string(kestrun ? "Kestrun" : "Vnnet") + word, kestrun, signal});
    return cases;
}

class IgnoredAtTheStart : public OnXServerWithSetting, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredAtTheStart, StaysIgnoredAndTheProgramEndsByItsExitTime)
{
    const IgnoredCase& test = GetParam();
    const std::string picture = m_setting.folder() + "/end.png";
    const std::string output = m_setting.folder() + "/out.txt";
    const std::string errors = m_setting.folder() + "/errors.txt";
    const std::string script = m_setting.folder() + "/page.vnnet";
    std::ofstream(script, std::ios::binary) << stayingScript;
    const auto started = Clock::now();
    WindowedProgram program(*m_x, m_setting, test.kestrun ? VN_KESTRUN : VN_VNNET,
                            {test.kestrun ? testProjectPath("loadbox") : script},
                            {{"VN_DISPLAY", "headless"}, {"VN_SCREENSHOT", picture},
                             {"VN_EXIT_AFTER_MS", std::to_string(exitTime.count())}},
                            WindowedProgram::Outputs{output, errors}, {test.signal});
    ASSERT_TRUE(program.isStarted());
    // While it loads (a signal sent before the program runs at all is ignored as well).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(program.signal(test.signal));
    // Once it runs: the start page's box told, the script run to its end.
    ASSERT_TRUE(waitFor([&] {
        return test.kestrun ? vn::test::readFile(errors).find("[message box] VBScript | entered") != std::string::npos
                            : vn::test::readFile(output) == "e.out ready\n";
    })) << "the program never got under way; errors: " << vn::test::readFile(errors);
    for (int again = 0; again < 2; ++again)
        ASSERT_TRUE(program.signal(test.signal));
    const auto end = program.waitForEnd(exitTime + endBound);
    const auto lasted = Clock::now() - started;
    const std::string told = vn::test::readFile(errors);
    ASSERT_TRUE(end) << "still running long after its exit time; errors: " << told;
    ASSERT_TRUE(WIFEXITED(end->status)) << "killed by the signal " << WTERMSIG(end->status) << "; errors: " << told;
    EXPECT_EQ(WEXITSTATUS(end->status), 0) << told;
    // Ended by the exit time, which cannot come sooner: not by the signal.
    EXPECT_GE(lasted, exitTime) << told;
    EXPECT_EQ(told.find("stopped by a quit request"), std::string::npos) << told;
    EXPECT_GT(vn::test::pngSize(picture).cx, 0) << "no screenshot; errors: " << told;
}

INSTANTIATE_TEST_SUITE_P(Programs, IgnoredAtTheStart, ::testing::ValuesIn(ignoredCases()),
                         [](const ::testing::TestParamInfo<IgnoredCase>& info) { return info.param.name; });

} // namespace
} // namespace window_test
