// Modal windows in real windows: a message box or a dialog lies above its owner (whatever the
// owner does meanwhile) and above the program's other windows, has the keyboard, and a click
// sent through the X server onto its button answers it.
#include "WindowTestSupport.h"

#include "platform/gui/FrameWindow.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/gui/controls/DialogFile.h"
#include "platform/gui/controls/MessageBox.h"

#include <algorithm>
#include <csignal>
#include <thread>

namespace window_test {
namespace {

class ModalOnTop : public OnXServer {};

// The tour's three message boxes, played by kestrun: the welcome box while the project opens,
// then the page script's two boxes over the page, the second only once the first is answered, so
// that they are read in their order. Each time, the top window is a box, above the page, with
// the keyboard, and a click on its OK answers it; never were two boxes shown at once.
TEST_F(ModalOnTop, TourMessageBoxesLieAboveThePageAndTakeAClickOnOk)
{
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    MapWatch watch(*m_x);
    WindowedProgram kestrun(*m_x, setting, VN_KESTRUN, {examplePath("tour")});
    ASSERT_TRUE(kestrun.isStarted());
    bool answered = answerMessageBoxes(*m_x, "VBScript", 3, [&](const std::vector<ShownWindow>& stacking, int done,
                                                                 bool hasKeyboard) {
        SCOPED_TRACE("message box " + std::to_string(done + 1));
        // The server's reports are read while the box is shown, so that its name is known: a
        // box that opened over this one before it was answered counts as a second one at once.
        watch.mostMappedAtOnce("VBScript");
        const ShownWindow& top = stacking.back();
        EXPECT_EQ(top.name, "VBScript") << stackingText(stacking);
        EXPECT_EQ(std::count_if(stacking.begin(), stacking.end(), [](const ShownWindow& w) { return w.name == "VBScript"; }), 1)
            << stackingText(stacking);
        if (done > 0) {
            // The page is shown below the top box, and the box lies over it.
            const auto below = stacking.end() - 1;
            auto player = std::find_if(stacking.begin(), below,
                                       [](const ShownWindow& w) { return w.name == "Player Window"; });
            ASSERT_NE(player, below) << stackingText(stacking);
            EXPECT_FALSE(top.rect.intersect(player->rect).isEmpty()) << "the box is not over the page";
        }
        EXPECT_TRUE(hasKeyboard) << "the box has not the keyboard";
    });
    ASSERT_TRUE(answered) << "a box never came, or the click on OK answered none: " << stackingText(*m_x);
    EXPECT_EQ(watch.mapped("VBScript"), 3);
    EXPECT_EQ(watch.mostMappedAtOnce("VBScript"), 1) << "a box opened over one not answered yet";
    // The page is there, and no box waits unseen.
    auto player = m_x->waitForWindow([](const ShownWindow& w) { return w.name == "Player Window"; });
    ASSERT_TRUE(player);
    EXPECT_TRUE(waitFor([&] { return m_x->topWindow()->id == player->id; })) << stackingText(*m_x);
    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

// In this process: a frame of its own, and a modal window over it that a second thread finds
// and answers through the X server while the modal loop runs here.
class InProcess : public ModalOnTop {
protected:
    void SetUp() override
    {
        ModalOnTop::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(useTestDisplay(*m_x));
        ASSERT_TRUE(m_owner.createFrame("Owner", plat::ws::overlappedWindow, {40, 40, 440, 340}));
        plat::showWindow(m_owner.handle(), plat::sw::showNormal);
        plat::updateWindow(m_owner.handle());
        m_ownerShown = waitForNewWindow(*m_x, "Owner");
        ASSERT_TRUE(m_ownerShown);
    }

    // Our own top-level window with that title (read from another thread).
    static plat::WindowHandle ourWindow(const std::string& title)
    {
        for (plat::WindowHandle window : plat::topLevelWindows())
            if (plat::windowText(window) == title)
                return window;
        return {};
    }

    // The root point at the middle of a dialog's child control.
    static plat::Point middleOf(plat::WindowHandle dialog, int32_t id)
    {
        plat::Rect rect;
        plat::windowRect(plat::childFromId(dialog, id), rect);
        return {rect.left + rect.width() / 2, rect.top + rect.height() / 2};
    }

    plat::FrameWindow m_owner;
    std::optional<ShownWindow> m_ownerShown;
};

TEST_F(InProcess, FileDialogLiesAboveItsOwnerAndTakesAClickOnOk)
{
    std::string failure;
    std::thread driver([&] {
        auto dialog = waitForNewWindow(*m_x, "Pick a file");
        if (!dialog)
            return void(failure = "the dialog never showed");
        if (m_x->topWindow()->id != dialog->id || !m_x->isAbove(dialog->id, m_ownerShown->id))
            failure = "the dialog is not the top window";
        else if (!waitFor([&] { return m_x->focusWindow() == dialog->id; }))
            failure = "the dialog has not the keyboard";
        m_x->click(middleOf(ourWindow("Pick a file"), plat::dialogId::ok));
        if (!m_x->waitUntilGone(dialog->id)) {
            failure += " the click on OK did not answer the dialog";
            plat::postMessage(ourWindow("Pick a file"), plat::wm::close); // end the test's loop
        }
    });
    plat::FileDialogOptions options;
    options.title = "Pick a file";
    options.fileName = "picked.txt";
    options.initialDirectory = "C:\\";
    options.owner = m_owner.handle();
    std::string path;
    int32_t answer = plat::runFileDialog(options, path);
    driver.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(answer, plat::dialogId::ok);
    EXPECT_EQ(path, "C:\\picked.txt");
}

// While the box is open its owner is moved, sized and activated, and a second top-level window
// comes up: the box stays above its owner, keeps the keyboard and takes the click.
TEST_F(InProcess, MessageBoxStaysAboveItsOwnerWhileASecondWindowExists)
{
    plat::FrameWindow second;
    ASSERT_TRUE(second.createFrame("Second", plat::ws::overlappedWindow, {300, 200, 700, 500}));
    plat::showWindow(second.handle(), plat::sw::showNormal);
    ASSERT_TRUE(waitForNewWindow(*m_x, "Second"));
    std::string failure;
    std::thread driver([&] {
        auto box = waitForNewWindow(*m_x, "Stacking");
        if (!box)
            return void(failure = "the box never showed");
        plat::WindowHandle owner = m_owner.handle();
        plat::postCall(owner, [owner] {
            plat::moveWindow(owner, {60, 50, 500, 380});
            plat::setActiveWindow(owner);
        });
        // What the owner did reaches the X server before the box is looked at again.
        waitFor([&] {
            auto shown = m_x->shownWindows();
            return std::any_of(shown.begin(), shown.end(), [&](const ShownWindow& w) {
                return w.id == m_ownerShown->id && w.rect != m_ownerShown->rect;
            });
        });
        if (!m_x->isAbove(box->id, m_ownerShown->id))
            failure = "the box went under its owner: " + stackingText(*m_x);
        else if (!waitFor([&] { return m_x->focusWindow() == box->id; }))
            failure = "the box lost the keyboard";
        m_x->click(messageBoxButton(*box, 0, 2));
        if (!m_x->waitUntilGone(box->id)) {
            failure += " the click on OK did not answer the box";
            plat::postMessage(ourWindow("Stacking"), plat::wm::close);
        }
    });
    int32_t answer = plat::messageBox(m_owner.handle(), "Above the owner", "Stacking", plat::mb::okCancel);
    driver.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(answer, plat::dialogId::ok);
}

} // namespace
} // namespace window_test
