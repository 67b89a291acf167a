// What the windowed tests share: the X server (a test is skipped, saying why, only when none
// can be started), the SDL backend of the test process on that server, the places of a
// message box's buttons, and the programs and projects the tests play.
#pragma once

#include "WindowedProgram.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace window_test {

class OnXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_x = XServer::shared();
        if (!m_x)
            GTEST_SKIP() << "no X server could be started (Xvfb -displayfd): the windowed tests need one";
    }

    XServer* m_x = nullptr;
};

// On the X server, with a setting of the tests' own (registry, drive, folder) for the programs
// it starts, ready before the test begins.
class OnXServerWithSetting : public OnXServer {
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (!IsSkipped()) {
            ASSERT_TRUE(m_setting.isReady());
        }
    }

    ProgramSetting m_setting;
};

// Points this process's display backend at the test's X server (SDL); false when the backend
// of the process is another one already.
bool useTestDisplay(const XServer& server);

// The root point at the middle of button `index` of `count` in a message box's row, from the
// box window's place on the screen.
plat::Point messageBoxButton(const ShownWindow& box, int index = 0, int count = 1);

// An example project made by the build; a project of these tests made by the build; a file
// of the tests' projects folder.
std::string examplePath(const std::string& name);
std::string testProjectPath(const std::string& name);
std::string projectSource(const std::string& fileName);
// `source` (teskpack's language) packed by teskpack into FOLDER/NAME.tsk, the path; empty when it
// could not be packed.
std::string packProject(const std::string& folder, const std::string& name, const std::string& source);

// Signals a flood project's repeater sends at each tick: tenths of a second of work for a 1 ms
// period. A checking build is slower on that many emissions by far more than its usual slowness
// (unoptimised code, and each emission's bookkeeping is atomic operations, which the thread
// checker intercepts one by one): a tick outlasted the bounds there. Its ticks are a twentieth
// as long, still hundreds of periods of work each.
constexpr int floodSignalsPerTick = buildSlowness == 1 ? 1000000 : 50000;
// A flood project of the tests (stored with 1,000,000 signals a tick) as it is played: in a
// checking build, packed into `folder` with `signalsPerTick`; empty when it could not be.
std::string floodProject(const std::string& folder, const std::string& name, int signalsPerTick = floodSignalsPerTick);

// Answers `count` message boxes of that title with a click on OK of the top one each time;
// `check` looks at the stacking first: one look at the shown windows (lowest first, the top
// window last), the boxes answered so far, and whether the top window has the keyboard.
// False when a box never came, or a click answered none. A box that opens just as the click
// is sent takes it in the top one's place: either way one box is answered. The click that
// answers such a box may be taken late, after the next look found the box on top: a box
// gone before its own click is clicked no more, and the box that is top then comes next.
bool answerMessageBoxes(const XServer& server, const std::string& title, int count,
                        const std::function<void(const std::vector<ShownWindow>& stacking, int answered,
                                                 bool hasKeyboard)>& check = {});

// The shown windows, lowest first, as "name WxH+X+Y" texts for failure messages: the server's
// now, or those of one look taken earlier.
std::string stackingText(const XServer& server);
std::string stackingText(const std::vector<ShownWindow>& shown);

// A bound of a program's own work (a second of one core) on this machine now: as many times
// longer as the machine's cores are busy over (the last minute's load), never shorter. With
// every core busy once, the bound as it stands.
Clock::duration underLoad(Clock::duration bound);

// How many pixels of two pictures differ, and where the first one is; empty when they are the
// same (sizes included).
std::string pictureDifferences(const plat::Surface& one, const plat::Surface& other);

// The first shown window with that name and an id not in `taken`.
std::optional<ShownWindow> waitForNewWindow(const XServer& server, const std::string& name,
                                            const std::vector<unsigned long>& taken = {});

// Asks the window manager to activate a window (and restore it when minimised) as a task bar
// does at its user's click (_NET_ACTIVE_WINDOW from a pager).
void activateThroughWindowManager(const XServer& server, unsigned long window);

// The tour's first page once its three boxes are answered, with the pointer moved off it (a
// kestrun playing the tour has been started): the player's window, or none.
std::optional<ShownWindow> tourFirstPage(const XServer& server);

} // namespace window_test
