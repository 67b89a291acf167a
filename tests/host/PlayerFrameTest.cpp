// The host's frame driven in-process with the fake player control: the control as its child,
// the project's window size applied to the client area placed at (20, 40), the DocumentURL handed
// on, resizing, destruction, and a player class that is not registered.
#include "HostTestSupport.h"

#include "host/CPlayerFrame.h"
#include "host/CPlayerHostApp.h"
#include "host/PlayerControlIds.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchTable.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Window.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/PathMapping.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace host_test;

namespace {

class PlayerFrame : public HostRegistry {
protected:
    void SetUp() override
    {
        HostRegistry::SetUp();
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
    }

    std::u16string documentUrl(vn::CPlayerFrame& frame)
    {
        Variant value;
        EXPECT_EQ(getDispatchProperty(frame.control()->dispatch().get(), vn::playerDispatch::documentUrl, value), S_OK);
        return std::u16string(value.text());
    }

    MessageLoop m_loop;
};

TEST_F(PlayerFrame, ClientAreaTakesTheProjectWindowSizeWhereTheFrameWasPlaced)
{
    registerFakePlayer();
    struct Case {
        const char* content;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        { "320 200", 320, 200 },
        { "1024 700", 1024, 700 },
        { "1 1", 1, 1 },
        { "an old project without size", 640, 480 },
        { "no-size", 640, 480 }, // the size properties fail: the player's default size
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content);
        std::string project = writeProject("project.tsk", test.content);
        vn::CPlayerFrame frame;
        ASSERT_TRUE(frame.createFrame());
        ASSERT_NE(frame.control(), nullptr);
        std::string platformPath = platformPathFromHost(project);
        ASSERT_TRUE(frame.openProject(platformPath));
        EXPECT_EQ(documentUrl(frame), utf16FromAnsi(platformPath));

        Rect client;
        ASSERT_TRUE(clientRect(frame.handle(), client));
        EXPECT_EQ(client, (Rect { 0, 0, test.width, test.height }));
        // The client area's top-left is at (20, 40) on the screen.
        Point clientCorner;
        ASSERT_TRUE(clientToScreen(frame.handle(), clientCorner));
        EXPECT_EQ(clientCorner, (Point { 20, 40 }));
        // The control fills the client area.
        Rect placed;
        ASSERT_TRUE(windowPlacement(frame.control()->window(), placed));
        EXPECT_EQ(placed, (Rect { 0, 0, test.width, test.height }));
        frame.destroy();
    }
}

TEST_F(PlayerFrame, SizesOutsideTheWindowRangeAreCutByTheWindowLayer)
{
    registerFakePlayer();
    struct Case {
        const char* content;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        { "0 0", 0, 0 },
        { "-50 -1", 0, 0 },
        { "100000 2147483647", maxWindowSide, maxWindowSide },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content);
        vn::CPlayerFrame frame;
        ASSERT_TRUE(frame.createFrame());
        ASSERT_TRUE(frame.openProject(platformPathFromHost(writeProject("odd.tsk", test.content))));
        Rect client;
        ASSERT_TRUE(clientRect(frame.handle(), client));
        EXPECT_LE(client.width(), test.width);
        EXPECT_LE(client.height(), test.height);
        EXPECT_GE(client.width(), 0);
        EXPECT_GE(client.height(), 0);
        frame.destroy();
    }
}

TEST_F(PlayerFrame, ControlIsTheFramesVisibleBorderedChild998)
{
    registerFakePlayer();
    vn::CPlayerFrame frame;
    ASSERT_TRUE(frame.createFrame());
    EXPECT_EQ(windowText(frame.handle()), "Player Window");
    EXPECT_EQ(windowStyle(frame.handle()) & ws::overlappedWindow, ws::overlappedWindow);
    EXPECT_EQ(frame.controlStatus(), S_OK);
    ASSERT_NE(frame.control(), nullptr);
    WindowHandle control = frame.control()->window();
    ASSERT_TRUE(control);
    EXPECT_EQ(childFromId(frame.handle(), vn::CPlayerFrame::controlId), control);
    EXPECT_EQ(vn::CPlayerFrame::controlId, 998);
    EXPECT_EQ(windowStyle(control) & (ws::child | ws::visible | ws::border), ws::child | ws::visible | ws::border);
    // Before any project it already fills the client area.
    Rect client, placed;
    ASSERT_TRUE(clientRect(frame.handle(), client));
    ASSERT_TRUE(windowPlacement(control, placed));
    EXPECT_EQ(placed, client);
}

TEST_F(PlayerFrame, LaterResizeStretchesTheControlToTheNewClientArea)
{
    registerFakePlayer();
    vn::CPlayerFrame frame;
    ASSERT_TRUE(frame.createFrame());
    ASSERT_TRUE(frame.openProject(platformPathFromHost(writeProject("p.tsk", "300 200"))));
    Rect outer = frame.calcWindowRect({ 0, 0, 500, 260 });
    ASSERT_TRUE(moveWindow(frame.handle(), outer.offset(100, 100)));
    Rect placed;
    ASSERT_TRUE(windowPlacement(frame.control()->window(), placed));
    EXPECT_EQ(placed, (Rect { 0, 0, 500, 260 }));
}

// A frame shown while its project opens (a long opening shows it at its first turn) and moved
// there by a window manager or the user keeps that place when it is fitted to the project again
// at the opening's end: only its size follows the project.
TEST_F(PlayerFrame, AShownFrameKeepsItsPlaceWhenFittedToTheProject)
{
    registerFakePlayer();
    vn::CPlayerFrame frame;
    ASSERT_TRUE(frame.createFrame());
    ASSERT_TRUE(frame.openProject(platformPathFromHost(writeProject("p.tsk", "300 200"))));
    showWindow(frame.handle(), sw::showNormal);
    ASSERT_TRUE(moveWindow(frame.handle(), frame.calcWindowRect({ 0, 0, 500, 260 }).offset(80, 90)));
    Rect moved;
    ASSERT_TRUE(windowRect(frame.handle(), moved));
    frame.fitToProject();
    Rect after, client;
    ASSERT_TRUE(windowRect(frame.handle(), after));
    EXPECT_EQ(after.left, moved.left);
    EXPECT_EQ(after.top, moved.top);
    ASSERT_TRUE(clientRect(frame.handle(), client));
    EXPECT_EQ(client, (Rect { 0, 0, 300, 200 }));
}

TEST_F(PlayerFrame, DestroyingTheFrameDestroysTheControl)
{
    registerFakePlayer();
    vn::CPlayerFrame frame;
    ASSERT_TRUE(frame.createFrame());
    WindowHandle control = frame.control()->window();
    ASSERT_TRUE(isWindow(control));
    frame.destroy();
    EXPECT_FALSE(isWindow(control));
    EXPECT_EQ(frame.control(), nullptr);
    EXPECT_FALSE(frame.openProject("anything"));
}

TEST_F(PlayerFrame, UnregisteredPlayerLeavesTheFrameWithoutControl)
{
    vn::CPlayerFrame frame;
    ASSERT_TRUE(frame.createFrame());
    EXPECT_EQ(frame.control(), nullptr);
    EXPECT_EQ(frame.controlStatus(), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(childFromId(frame.handle(), vn::CPlayerFrame::controlId));
    Rect before, after;
    ASSERT_TRUE(windowRect(frame.handle(), before));
    EXPECT_FALSE(frame.openProject("project.tsk"));
    ASSERT_TRUE(windowRect(frame.handle(), after));
    EXPECT_EQ(before, after);
}

TEST(PlayerHostCommandLine, ProjectPathIsTheCommandLineWithoutSurroundingWhiteSpace)
{
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "     ", "" },
        { "\t \r\n\v\f", "" },
        { "project.tsk", "project.tsk" },
        { "  my project.tsk  ", "my project.tsk" },
        { "\tC:\\Projects\\demo.tsk\n", "C:\\Projects\\demo.tsk" },
        { "\"quoted path.tsk\"", "\"quoted path.tsk\"" },
        { "two  spaces  inside", "two  spaces  inside" },
    };
    vn::CPlayerHostApp application;
    for (const auto& [line, path] : cases) {
        SCOPED_TRACE(line);
        application.setCommandLine(line);
        EXPECT_EQ(application.getProjectPath(), path);
    }
}

} // namespace
