#include "UiWindowTestSupport.h"

#include "platform/gui/Application.h"
#include "platform/gui/Input.h"
#include "ui/DDrawWrapper.h"

#include <thread>

namespace vn::testing {
namespace {

class DDrawWrapperTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        ASSERT_TRUE(directDraw.create());
    }
    CDirectDraw directDraw;
};

TEST_F(DDrawWrapperTest, CreateKeepsTheOneObject)
{
    plat::DirectDraw* first = directDraw.directDraw();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(directDraw.initWindowed(parent, 1024, 768));
    ASSERT_NE(directDraw.primary(), nullptr);
    EXPECT_TRUE(directDraw.create());
    EXPECT_EQ(directDraw.directDraw(), first);
    EXPECT_EQ(directDraw.primary(), nullptr);   // create lets the surfaces go
    EXPECT_EQ(directDraw.lastResult, plat::dd::ok);
}

TEST_F(DDrawWrapperTest, WindowedSetUpMakesClippedPrimaryAndWorkSurface)
{
    ASSERT_TRUE(directDraw.initWindowed(parent, 640, 480));
    EXPECT_FALSE(directDraw.isFullScreen());
    EXPECT_TRUE(directDraw.getFullScreenRect().isEmpty());
    ASSERT_NE(directDraw.work(), nullptr);
    ASSERT_NE(directDraw.clipper(), nullptr);
    EXPECT_EQ(directDraw.clipper()->clipper()->window(), parent);
    EXPECT_EQ(directDraw.work()->description().width, 640);
    EXPECT_EQ(directDraw.work()->description().height, 480);
    EXPECT_EQ(directDraw.work()->getRgbBitCount(), 32);
    uint32_t red = 0, green = 0, blue = 0;
    directDraw.work()->getRgbMasks(red, green, blue);
    EXPECT_EQ(red | green | blue, 0xFFFFFFu);
    EXPECT_FALSE(directDraw.isWorkInSystemMemory);
    EXPECT_FALSE(directDraw.work()->isAttached());
    EXPECT_EQ(directDraw.width(), 640);

    // Draw on the work surface, copy it to the screen through the clipper.
    plat::DeviceContext* dc = directDraw.work()->getDC();
    ASSERT_NE(dc, nullptr);
    dc->fillSolidRect({60, 60, 70, 70}, plat::rgb(250, 0, 0));
    directDraw.work()->releaseDC(dc);
    plat::Rect area{60, 60, 70, 70};
    EXPECT_TRUE(directDraw.primary()->blt(&area, directDraw.work(), &area, plat::ddblt::wait));
    EXPECT_EQ(screenPixel(parent, {15, 15}), plat::rgbPixel(250, 0, 0));

    void* pixels = directDraw.work()->lock();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(directDraw.work()->lock(), nullptr);   // already locked
    EXPECT_NE(directDraw.work()->lastResult, plat::dd::ok);
    directDraw.work()->unlock();
    EXPECT_EQ(directDraw.work()->lastResult, plat::dd::ok);
    EXPECT_EQ(directDraw.primary()->lock(), nullptr);   // the screen cannot be locked
}

TEST_F(DDrawWrapperTest, FullScreenNeedsAMainWindowAndComesBack)
{
    EXPECT_FALSE(directDraw.enterFullScreen(640, 480, 32));   // no application
    plat::Application application;
    plat::WindowObject mainWindow;
    plat::CreateParams params;
    params.style = plat::ws::popup | plat::ws::visible;
    params.rect = {20, 30, 420, 330};
    ASSERT_TRUE(mainWindow.create(params));
    application.setMainWindow(&mainWindow);

    ASSERT_TRUE(directDraw.enterFullScreen(640, 480, 32));
    EXPECT_TRUE(directDraw.isFullScreen());
    EXPECT_EQ(directDraw.getFullScreenRect(), (plat::Rect{0, 0, 640, 480}));
    ASSERT_NE(directDraw.work(), nullptr);
    EXPECT_TRUE(directDraw.work()->isAttached());
    EXPECT_FALSE(directDraw.initWindowed(parent, 640, 480));
    EXPECT_TRUE(directDraw.primary()->flip(plat::ddflip::wait));

    ASSERT_TRUE(directDraw.enterFullScreen(800, 600, 32));   // the popup is replaced
    EXPECT_EQ(directDraw.getFullScreenRect(), (plat::Rect{0, 0, 800, 600}));

    plat::moveWindow(mainWindow.handle(), {0, 0, 10, 10});
    directDraw.leaveFullScreen();
    EXPECT_FALSE(directDraw.isFullScreen());
    EXPECT_TRUE(directDraw.getFullScreenRect().isEmpty());
    plat::Rect rect;
    plat::windowRect(mainWindow.handle(), rect);
    EXPECT_EQ(rect, (plat::Rect{20, 30, 420, 330}));
    directDraw.leaveFullScreen();   // not in full screen: nothing
    EXPECT_TRUE(directDraw.initWindowed(parent, 640, 480));
    application.setMainWindow(nullptr);
}

TEST_F(DDrawWrapperTest, SharedObjectIsHandedOutInTurns)
{
    CDirectDraw* shared = acquireDirectDraw();
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared->directDraw(), nullptr);
    releaseDirectDraw();
    EXPECT_EQ(acquireDirectDraw(), shared);

    // While it is held, another thread waits its second out and gets nothing.
    CDirectDraw* other = shared;
    std::thread waiter([&] { other = acquireDirectDraw(); });
    while (plat::TestClock::timedWaitCount() == 0)
        std::this_thread::yield();
    plat::TestClock::advance(1000);
    waiter.join();
    EXPECT_EQ(other, nullptr);
    releaseDirectDraw();

    // Released, the other thread gets it at once.
    waiter = std::thread([&] {
        other = acquireDirectDraw();
        releaseDirectDraw();
    });
    waiter.join();
    EXPECT_EQ(other, shared);
}

} // namespace
} // namespace vn::testing
