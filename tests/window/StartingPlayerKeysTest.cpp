// Keys typed while a player starts, under a window manager (openbox), with the project "keys" (a
// button, then two editors; the first editor's value is the window's title): the user types on
// from the terminal the player was started from, and no key is lost: those typed before the
// player's window takes the keyboard reach the terminal, all the others its first editor,
// which nobody clicked. A click into another program 100 to 150 ms after the launch (and after
// the program's first instant, which a loaded machine may put later) is the user's choice: the
// player never takes the keyboard from there, and every key typed reaches that program.
// Alt+Tab to a freshly started player whose editor was never clicked: the keys typed then
// reach that editor.
#include "TypingPlayers.h"
#include "WindowManager.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <thread>

namespace window_test {
namespace {

class StartingPlayerKeys : public OnXServerWithSetting {
protected:
    void SetUp() override
    {
        OnXServerWithSetting::SetUp();
        if (IsSkipped())
            return;
        m_manager = std::make_unique<WindowManager>(*m_x);
        if (!m_manager->isRunning())
            GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
    }

    void TearDown() override { m_manager.reset(); }

    // The user works in a terminal (a window of another program with the keyboard).
    void inTheTerminal(OtherProgram& terminal)
    {
        ASSERT_TRUE(terminal.isOpen());
        ASSERT_TRUE(m_x->waitForWindow([&](const ShownWindow& shown) { return shown.id == terminal.window(); }));
        terminal.activate(terminal.window());
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == terminal.window(); })) << stackingText(*m_x);
    }

    // The player's window, by being none of the others (its name follows the editor).
    std::optional<ShownWindow> playerWindow(const std::vector<unsigned long>& others, Clock::duration within = patience)
    {
        // The window manager's own (a 1 x 1 window off the screen) is none of the program's.
        return m_x->waitForWindow([&](const ShownWindow& shown) {
            return std::find(others.begin(), others.end(), shown.id) == others.end() && shown.rect.width() > 1 &&
                   shown.name != "Openbox";
        }, within);
    }

    std::string nameOf(unsigned long id) const
    {
        for (const ShownWindow& shown : m_x->shownWindows())
            if (shown.id == id)
                return shown.name;
        return "(not shown)";
    }

    std::unique_ptr<WindowManager> m_manager;
};

// Waits until the program's first instant has passed: its launcher noted where the keyboard was
// and ran the program itself (the process's file is the launcher's no longer). On a loaded
// machine the system may start running the launcher only a while after the launch.
bool pastFirstInstant(const WindowedProgram& program)
{
    const std::string exe = "/proc/" + std::to_string(program.pid()) + "/exe";
    const std::filesystem::path launcher = std::filesystem::canonical(VN_KESTRUN);
    return waitFor([&] {
        std::error_code error;
        const std::filesystem::path running = std::filesystem::read_symlink(exe, error);
        return !error && running != launcher;
    });
}

// The letter of the n-th key typed.
std::string letter(int n) { return std::string(1, char('a' + n % 26)); }

TEST_F(StartingPlayerKeys, KeysTypedWhileThePlayerStartsReachTheTerminalOrItsFirstEditor)
{
    OtherProgram terminal(*m_x);
    ASSERT_NO_FATAL_FAILURE(inTheTerminal(terminal));
    WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath("keys")});
    ASSERT_TRUE(kestrun.isStarted());
    // A key every 40 ms from the launch on, for three seconds (the player's window takes the
    // keyboard meanwhile).
    std::string typed;
    int toTerminal = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(3) * buildSlowness;
    while (Clock::now() < end) {
        m_x->pressKey(letter(int(typed.size())));
        typed += letter(int(typed.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        toTerminal += terminal.keysTaken();
    }
    const std::optional<ShownWindow> player = playerWindow({terminal.window()});
    ASSERT_TRUE(player) << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == player->id; })) << "the player never took the keyboard";
    // Every key once: the first ones in the terminal, the rest in the editor, in order.
    std::string shown;
    waitFor([&] {
        toTerminal += terminal.keysTaken();
        shown = nameOf(player->id);
        return toTerminal + int(shown.size()) >= int(typed.size()) && shown != "Player Window";
    });
    ASSERT_LE(toTerminal, int(typed.size()));
    EXPECT_EQ(shown, typed.substr(size_t(toTerminal))) << toTerminal << " of " << typed << " reached the terminal";
    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

TEST_F(StartingPlayerKeys, AClickIntoAnotherProgramSoonAfterTheLaunchKeepsTheKeyboardThere)
{
    for (const int after : {100, 125, 150}) {
        SCOPED_TRACE("a click " + std::to_string(after) + " ms after the launch");
        // The program clicked into first: it keeps the place asked for, in the screen's corner,
        // away from where the player's window comes (the window manager places the terminal
        // elsewhere), so the click lands on it even once the player's window is up. (Placed by
        // the manager's rules, it was seen under the player's window.)
        OtherProgram other(*m_x, true);
        OtherProgram terminal(*m_x);
        ASSERT_TRUE(other.isOpen());
        ASSERT_NO_FATAL_FAILURE(inTheTerminal(terminal));
        ASSERT_TRUE(m_x->waitForWindow([&](const ShownWindow& shown) { return shown.id == other.window(); }));
        plat::Rect otherPlace;
        for (const ShownWindow& shown : m_x->shownWindows())
            if (shown.id == other.window())
                otherPlace = shown.rect;
        const Clock::time_point launch = Clock::now();
        WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath("keys")});
        ASSERT_TRUE(kestrun.isStarted());
        // The click comes that long after the launch, and after the program's first instant
        // (before it the program cannot tell the click from where it was started).
        ASSERT_TRUE(pastFirstInstant(kestrun));
        std::this_thread::sleep_until(launch + std::chrono::milliseconds(after));
        m_x->click({(otherPlace.left + otherPlace.right) / 2, (otherPlace.top + otherPlace.bottom) / 2});
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == other.window(); })) << stackingText(*m_x);
        // Three seconds of keys, a look at the keyboard every 40 ms: the player's window comes
        // up meanwhile.
        int typed = 0;
        int taken = 0;
        int takenAway = 0;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(3) * buildSlowness;
        while (Clock::now() < end) {
            m_x->pressKey(letter(typed));
            ++typed;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            takenAway += m_x->focusWindow() != other.window() ? 1 : 0;
            taken += other.keysTaken();
        }
        ASSERT_TRUE(playerWindow({terminal.window(), other.window()})) << "the player never showed its window";
        waitFor([&] { return (taken += other.keysTaken()) >= typed; }, std::chrono::seconds(2));
        EXPECT_EQ(takenAway, 0) << "the keyboard left the other program: " << stackingText(*m_x);
        EXPECT_EQ(taken, typed) << "keys went elsewhere: " << stackingText(*m_x);
        kestrun.signal(SIGTERM);
        EXPECT_TRUE(kestrun.waitForEnd(patience));
    }
}

TEST_F(StartingPlayerKeys, AltTabToAFreshPlayerGivesItsFirstEditorTheKeys)
{
    OtherProgram terminal(*m_x);
    ASSERT_NO_FATAL_FAILURE(inTheTerminal(terminal));
    WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath("keys")});
    ASSERT_TRUE(kestrun.isStarted());
    const std::optional<ShownWindow> player = playerWindow({terminal.window()});
    ASSERT_TRUE(player) << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == player->id; }))
        << "the player (" << player->id << ") never took the keyboard (on " << m_x->focusWindow()
        << "): " << stackingText(*m_x);
    // Away to the terminal and back by the window manager's Alt+Tab (to the window that had the
    // keyboard before), the editor never clicked.
    const auto altTab = [&] {
        std::vector<unsigned long> before;
        for (const ShownWindow& shown : m_x->shownWindows())
            before.push_back(shown.id);
        m_x->keyDown("Alt_L");
        m_x->keyDown("Tab");
        // Released once the manager shows its cycling popup (it holds the keyboard then).
        m_x->waitForWindow([&](const ShownWindow& shown) {
            return shown.name.empty() && std::find(before.begin(), before.end(), shown.id) == before.end();
        }, std::chrono::seconds(5));
        m_x->keyUp("Tab");
        m_x->keyUp("Alt_L");
    };
    altTab();
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == terminal.window(); })) << stackingText(*m_x);
    m_x->pressKey("x");
    ASSERT_TRUE(waitFor([&] { return terminal.tookAKey(); })) << "the terminal never had the keyboard";
    altTab();
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == player->id; })) << stackingText(*m_x);
    for (const char* key : {"1", "3", "5"})
        m_x->pressKey(key);
    EXPECT_TRUE(waitFor([&] { return nameOf(player->id) == "135"; })) << "the editor shows " << nameOf(player->id);
    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

} // namespace
} // namespace window_test
