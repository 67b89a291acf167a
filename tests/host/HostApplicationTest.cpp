// The host's application object in-process: the empty command line's message box, the start
// with the fake player (project opened, frame shown), and the end when the frame is closed.
#include "HostTestSupport.h"

#include "host/CPlayerHostApp.h"
#include "host/PlayerControlIds.h"
#include "platform/com/DispatchTable.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/controls/MessageBox.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Window.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/PathMapping.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plat;
using namespace host_test;

namespace {

class PlayerHostApp : public HostRegistry {
protected:
    void SetUp() override
    {
        HostRegistry::SetUp();
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
    }
};

TEST_F(PlayerHostApp, EmptyCommandLineShowsTheMessageBoxAndDoesNotStart)
{
    registerFakePlayer();
    std::vector<DialogRequest> requests;
    ResponderScope responder([&](const DialogRequest& request) -> std::optional<DialogAnswer> {
        requests.push_back(request);
        return DialogAnswer::button(dialogId::ok);
    });
    vn::CPlayerHostApp application;
    application.setCommandLine(" \t ");
    EXPECT_FALSE(application.initInstance());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, DialogKind::MessageBox);
    EXPECT_EQ(requests[0].caption, "Kestrun");
    EXPECT_EQ(requests[0].text, "No project specified in command line");
    EXPECT_EQ(requests[0].flags & mb::typeMask, mb::ok);
    EXPECT_EQ(application.frame(), nullptr);
    EXPECT_EQ(application.exitInstance(), 1);
}

TEST_F(PlayerHostApp, StartOpensTheProjectShowsTheFrameAndClosingEndsTheProgram)
{
    registerFakePlayer();
    std::string project = writeProject("start.tsk", "300 120");
    vn::CPlayerHostApp application;
    application.setCommandLine("  " + project + "  ");
    ASSERT_TRUE(application.initInstance());
    vn::CPlayerFrame* frame = application.frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(application.mainWindow(), frame);
    EXPECT_TRUE(isWindowVisible(frame->handle()));
    WindowHandle control = frame->control()->window();
    EXPECT_TRUE(isWindowVisible(control));

    Variant url;
    ASSERT_EQ(getDispatchProperty(frame->control()->dispatch().get(), vn::playerDispatch::documentUrl, url), S_OK);
    EXPECT_EQ(std::u16string(url.text()), utf16FromAnsi(platformPathFromHost(project)));
    Rect client;
    ASSERT_TRUE(clientRect(frame->handle(), client));
    EXPECT_EQ(client, (Rect { 0, 0, 300, 120 }));

    // Closing the frame destroys the control and ends the loop.
    ASSERT_TRUE(frame->post(wm::close));
    EXPECT_EQ(application.run(), 0);
    EXPECT_FALSE(isWindow(control));
    EXPECT_EQ(frame->control(), nullptr);
    EXPECT_EQ(application.exitInstance(), 0);
}

TEST_F(PlayerHostApp, UnregisteredPlayerIsReportedAndDoesNotStart)
{
    std::vector<DialogRequest> requests;
    ResponderScope responder([&](const DialogRequest& request) -> std::optional<DialogAnswer> {
        requests.push_back(request);
        return DialogAnswer::button(dialogId::ok);
    });
    vn::CPlayerHostApp application;
    application.setCommandLine(writeProject("project.tsk", "320 200"));
    EXPECT_FALSE(application.initInstance());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].caption, "Kestrun");
    EXPECT_EQ(requests[0].text, "Unable to create the player control (error 0x80040154)");
    EXPECT_EQ(application.frame(), nullptr);
    EXPECT_TRUE(topLevelWindows().empty());
    EXPECT_EQ(application.exitInstance(), 1);
}

TEST_F(PlayerHostApp, ProjectThePlayerRefusesIsReportedAndLeavesNoWindow)
{
    registerFakePlayer();
    const std::string project = folder() + "/missing.tsk";
    vn::CPlayerHostApp application;
    application.setCommandLine(project);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(application.initInstance());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kestrun: cannot open " + project + ": No such file or directory\n");
    EXPECT_EQ(application.frame(), nullptr);
    EXPECT_EQ(application.mainWindow(), nullptr);
    EXPECT_TRUE(topLevelWindows().empty());
    EXPECT_EQ(application.exitInstance(), 1);
}

} // namespace
