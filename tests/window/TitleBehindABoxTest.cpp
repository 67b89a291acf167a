// A title set while a box is open goes to the window it names, played by kestrun under a window
// manager (openbox) with the project "titlebox": its Starter opens a box ("stays open", titled
// "Box") and a 0.5 s clock counts its ticks into MainWindow's title. While the box is open the
// project's window takes the count as its name and the box keeps "Box"; after the answer the
// count goes on in the project's window.
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include <csignal>
#include <thread>

namespace window_test {
namespace {

class TitleBehindABox : public OnXServerWithSetting {};

bool isCount(const std::string& name)
{
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(TitleBehindABox, TheMainWindowTakesTheTitleAndTheBoxKeepsItsOwn)
{
    WindowManager manager(*m_x);
    if (!manager.isRunning())
        GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
    WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath("titlebox")});
    ASSERT_TRUE(kestrun.isStarted());
    const std::optional<ShownWindow> box = waitForNewWindow(*m_x, "Box");
    ASSERT_TRUE(box) << "the box never came: " << stackingText(*m_x);
    // The project's window: the other window of the program, named by the count soon.
    std::optional<ShownWindow> project = m_x->waitForWindow([&](const ShownWindow& shown) { return isCount(shown.name); });
    ASSERT_TRUE(project) << "no window took the count: " << stackingText(*m_x);
    EXPECT_NE(project->id, box->id);
    // Three more ticks with the box open: the project's name follows, the box keeps its own.
    const auto nameOf = [&](unsigned long id) {
        for (const ShownWindow& shown : m_x->shownWindows())
            if (shown.id == id)
                return shown.name;
        return std::string("(not shown)");
    };
    const int first = std::stoi(project->name);
    int last = first;
    const Clock::time_point end = Clock::now() + patience;
    while (last < first + 3 && Clock::now() < end) {
        ASSERT_EQ(nameOf(box->id), "Box") << "the box's title changed: " << stackingText(*m_x);
        const std::string now = nameOf(project->id);
        ASSERT_TRUE(isCount(now)) << stackingText(*m_x);
        last = std::stoi(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(last, first + 3) << "the count stopped behind the box: " << stackingText(*m_x);
    EXPECT_EQ(nameOf(box->id), "Box");
    // Answered: the count goes on in the project's window.
    m_x->click(messageBoxButton(*box));
    ASSERT_TRUE(m_x->waitUntilGone(box->id)) << "OK did not answer the box";
    const int answered = std::stoi(nameOf(project->id));
    EXPECT_TRUE(waitFor([&] {
        const std::string now = nameOf(project->id);
        return isCount(now) && std::stoi(now) >= answered + 2;
    })) << stackingText(*m_x);
    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

} // namespace
} // namespace window_test
