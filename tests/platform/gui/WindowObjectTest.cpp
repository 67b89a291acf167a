#include "WindowTestSupport.h"

#include "platform/gui/Application.h"
#include "platform/gui/FrameWindow.h"
#include "platform/gui/WindowObject.h"

namespace plat::testing {
namespace {

using WindowObjectTest = GuiTest;

class Recorder : public WindowObject {
public:
    std::vector<std::string> events;
    int32_t createAnswer = 0;
    bool detached = false;

protected:
    bool preCreateWindow(CreateParams& params) override
    {
        params.style = ws::child | ws::clipSiblings | (params.style & ws::visible);
        return true;
    }
    int32_t onCreate(const CreateParams& params) override
    {
        events.push_back("create " + params.text);
        return createAnswer;
    }
    void onSize(uint32_t, int32_t width, int32_t height) override
    {
        events.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void onLeftButtonDown(uint32_t, Point at) override
    {
        events.push_back("down " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    void onKeyDown(uint32_t key, uint32_t, uint32_t) override { events.push_back("key " + std::to_string(key)); }
    void onDestroy() override
    {
        events.push_back("destroy");
        defaultHandling();
    }
    bool onChildNotify(MessageId, WParam wParam, LParam, LResult& result) override
    {
        events.push_back("notify " + std::to_string(highWord(wParam)));
        result = 77;
        return true;
    }
    bool onCommand(WParam wParam, LParam) override
    {
        events.push_back("command " + std::to_string(lowWord(wParam)));
        return true;
    }
    void onDetached() override { detached = true; }
};

CreateParams childParams(WindowHandle parent, Rect rect, std::string text = "")
{
    CreateParams params;
    params.parent = parent;
    params.style = ws::visible;
    params.rect = rect;
    params.text = std::move(text);
    return params;
}

TEST_F(WindowObjectTest, TypedHooksSeeTheirMessagesAndTheRestGetsDefaultHandling)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    Recorder object;
    ASSERT_TRUE(object.create(childParams(top, {10, 10, 60, 40}, "pane")));
    EXPECT_EQ(WindowObject::fromHandle(object.handle()), &object);
    EXPECT_EQ(windowStyle(object.handle()) & ws::clipSiblings, ws::clipSiblings); // preCreateWindow's style
    EXPECT_EQ(object.events, (std::vector<std::string>{"create pane", "size 50x30"}));
    clickAt(object.handle(), {3, 4});
    setFocus(object.handle());
    pressKey('Z');
    pump(); // wm::paint is not overridden: default handling validates, so this ends
    EXPECT_EQ(object.events.back(), "key 90");
    EXPECT_EQ(object.events[2], "down 3,4");
    Rect r;
    EXPECT_FALSE(updateRect(object.handle(), r));
    WindowHandle handle = object.handle();
    EXPECT_TRUE(object.destroy());
    EXPECT_EQ(object.events.back(), "destroy");
    EXPECT_TRUE(object.detached);
    EXPECT_FALSE(object.handle());
    EXPECT_FALSE(WindowObject::fromHandle(handle));
    EXPECT_FALSE(object.destroy());
}

TEST_F(WindowObjectTest, CreationRefusedByOnCreateFails)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    Recorder object;
    object.createAnswer = -1;
    EXPECT_FALSE(object.create(childParams(top, {0, 0, 10, 10})));
    EXPECT_FALSE(object.handle());
    EXPECT_TRUE(childrenOf(top).empty());
    Recorder orphan;
    EXPECT_FALSE(orphan.create(childParams({}, {0, 0, 10, 10}))); // a child needs a parent
    CreateParams unknown = childParams(top, {0, 0, 10, 10});
    unknown.className = "NoSuchClass";
    EXPECT_FALSE(orphan.create(unknown));
}

TEST_F(WindowObjectTest, ChildNotificationsAreReflectedToTheChildObject)
{
    Recorder parent;
    CreateParams top;
    top.style = ws::popup | ws::visible;
    top.rect = {0, 0, 100, 100};
    // Recorder makes children; a plain top-level object is made through subclassing instead.
    WindowHandle frame = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    ASSERT_TRUE(parent.subclass(frame));
    EXPECT_FALSE(parent.subclass(frame));
    Recorder child;
    ASSERT_TRUE(child.create(childParams(frame, {0, 0, 10, 10})));
    LResult result = sendMessage(frame, wm::command, WParam(makeLParam(1, 0x300)), LParam(handleToParam(child.handle())));
    EXPECT_EQ(result, 77);
    EXPECT_EQ(child.events.back(), "notify 768");
    sendMessage(frame, wm::command, 1002, 0); // a menu command: to the parent itself
    EXPECT_EQ(parent.events.back(), "command 1002");
}

TEST_F(WindowObjectTest, DestroyingTheObjectDestroysItsWindow)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    WindowHandle handle;
    {
        Recorder object;
        ASSERT_TRUE(object.create(childParams(top, {0, 0, 10, 10})));
        handle = object.handle();
    }
    EXPECT_FALSE(isWindow(handle));
    EXPECT_TRUE(childrenOf(top).empty());
}

class SelfOwned : public WindowObject {
public:
    explicit SelfOwned(bool* deleted) : m_deleted(deleted) {}
    ~SelfOwned() override { *m_deleted = true; }

protected:
    void onKeyDown(uint32_t, uint32_t, uint32_t) override { destroy(); }
    void onDetached() override { delete this; }

private:
    bool* m_deleted;
};

TEST_F(WindowObjectTest, AnObjectMayDestroyAndDeleteItselfInItsOwnHandler)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    bool deleted = false;
    auto* editor = new SelfOwned(&deleted);
    ASSERT_TRUE(editor->create(childParams(top, {0, 0, 10, 10})));
    WindowHandle handle = editor->handle();
    setFocus(handle);
    pressKey(vk::escape);
    pump();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(isWindow(handle));
}

TEST_F(WindowObjectTest, FramesTakeTheDefaultPlaceAndSizeTheirClientExactly)
{
    FrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Player Window"));
    EXPECT_EQ(windowText(frame.handle()), "Player Window");
    EXPECT_EQ(windowStyle(frame.handle()) & ws::overlappedWindow, ws::overlappedWindow);
    // Client exactly 320 x 200 with its top-left at screen (20, 40).
    Rect outer = frame.calcWindowRect({20, 40, 340, 240});
    ASSERT_TRUE(moveWindow(frame.handle(), outer));
    Rect client;
    clientRect(frame.handle(), client);
    EXPECT_EQ(client, (Rect{0, 0, 320, 200}));
    Point origin{0, 0};
    clientToScreen(frame.handle(), origin);
    EXPECT_EQ(origin, (Point{20, 40}));
    FrameWindow bad;
    EXPECT_FALSE(bad.createFrame("x", ws::overlappedWindow, {0, 0, 10, 10}, WindowHandle(99)));
}

class CountingApplication : public Application {
public:
    int idles = 0;
    WindowObject frame;
    bool initInstance() override
    {
        CreateParams params;
        params.style = ws::overlappedWindow | ws::visible;
        params.rect = {0, 0, 50, 50};
        params.text = "Player Window";
        if (!frame.create(params))
            return false;
        setMainWindow(&frame);
        return true;
    }
    // Asks for three idle calls, then closes the main window from the last.
    bool onIdle(int32_t count) override
    {
        ++idles;
        if (count == 2)
            frame.post(wm::close);
        return count < 2;
    }
    int32_t exitInstance() override { return 12; }
};

TEST_F(WindowObjectTest, ClosingTheMainWindowEndsTheApplication)
{
    CountingApplication app;
    EXPECT_EQ(Application::current(), &app);
    char name[] = "kestrun";
    char a[] = "  file.tsk ";
    char b[] = "-x";
    char* argv[] = {name, a, b};
    EXPECT_EQ(app.runProgram(3, argv), 12);
    EXPECT_EQ(app.commandLine(), "file.tsk  -x");
    EXPECT_FALSE(app.frame.handle());
    EXPECT_EQ(app.idles, 3);
    app.setCommandLine(std::string(5000, 'a'));
    EXPECT_EQ(app.commandLine().size(), 2047u);
}

} // namespace
} // namespace plat::testing
