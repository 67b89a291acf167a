#include "platform/gui/DirectDraw.h"
#include "tests/platform/gui/WindowTestSupport.h"

#include <thread>

namespace plat::testing {
namespace {

constexpr Pixel red = 0xFF0000;
constexpr Pixel blue = 0x0000FF;

class DirectDrawTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_EQ(dd::ok, DirectDraw::create(draw));
    }
    // A frameless top-level window filled with one colour.
    WindowHandle filledWindow(Rect rect, Pixel color, WindowHandle parent = {}, uint32_t extra = 0)
    {
        WindowHandle w = makeWindow(nullptr, (parent ? ws::child : ws::popup) | ws::visible | extra, rect, parent);
        WindowContext context(w, WindowContext::Area::Window);
        context.dc().fillSolidRect({0, 0, rect.width(), rect.height()}, ColorRef(
            (color >> 16) | (color & 0xFF00) | ((color & 0xFF) << 16)));
        return w;
    }
    Pixel screenPixel(WindowHandle top, int32_t x, int32_t y)
    {
        auto s = windowSurface(top);
        std::lock_guard lock(s->mutex);
        return s->surface.pixel(x - s->origin.x, y - s->origin.y);
    }
    std::shared_ptr<DirectDrawSurface> workSurface(int32_t w, int32_t h)
    {
        SurfaceDescription d;
        d.flags = ddsd::caps | ddsd::width | ddsd::height;
        d.width = w;
        d.height = h;
        d.caps = ddscaps::offscreenPlain | ddscaps::threeDDevice;
        std::shared_ptr<DirectDrawSurface> s;
        EXPECT_EQ(dd::ok, draw->createSurface(d, s));
        return s;
    }
    std::shared_ptr<DirectDrawSurface> primarySurface()
    {
        SurfaceDescription d;
        d.flags = ddsd::caps;
        d.caps = ddscaps::primarySurface;
        std::shared_ptr<DirectDrawSurface> s;
        EXPECT_EQ(dd::ok, draw->createSurface(d, s));
        return s;
    }

    std::shared_ptr<DirectDraw> draw;
};

TEST_F(DirectDrawTest, SurfacesNeedACooperativeLevelAndDescribeThemselves)
{
    SurfaceDescription d;
    d.flags = ddsd::caps;
    d.caps = ddscaps::primarySurface;
    std::shared_ptr<DirectDrawSurface> s;
    EXPECT_EQ(dd::noCooperativeLevelSet, draw->createSurface(d, s));
    EXPECT_EQ(dd::invalidParams, draw->setCooperativeLevel({}, ddscl::fullScreen));
    EXPECT_EQ(dd::noWindow, draw->setCooperativeLevel({}, ddscl::fullScreen | ddscl::exclusive));
    ASSERT_EQ(dd::ok, draw->setCooperativeLevel({}, ddscl::normal));
    EXPECT_EQ(dd::noExclusiveMode, draw->setDisplayMode(640, 480, 32));

    auto primary = primarySurface();
    ASSERT_TRUE(primary);
    EXPECT_EQ(dd::primarySurfaceAlreadyExists, draw->createSurface(d, s));
    SurfaceDescription pd;
    primary->getSurfaceDescription(pd);
    EXPECT_EQ(displayScreenSize().cx, pd.width);
    EXPECT_EQ(displayScreenSize().cy, pd.height);
    EXPECT_TRUE(pd.caps & ddscaps::primarySurface);

    auto work = workSurface(300, 200);
    ASSERT_TRUE(work);
    SurfaceDescription wd;
    work->getSurfaceDescription(wd);
    EXPECT_TRUE(wd.flags & ddsd::pitch);
    EXPECT_EQ(1200, wd.pitch);
    EXPECT_TRUE(wd.caps & ddscaps::videoMemory);
    EXPECT_TRUE(wd.pixelFormat.flags & ddpf::rgb);
    EXPECT_EQ(32u, wd.pixelFormat.rgbBitCount);
    EXPECT_EQ(0xFF0000u, wd.pixelFormat.redMask);
    EXPECT_EQ(0xFF00u, wd.pixelFormat.greenMask);
    EXPECT_EQ(0xFFu, wd.pixelFormat.blueMask);

    struct Bad {
        int32_t w, h;
        uint32_t flags;
        DirectDrawResult result;
    };
    const Bad bad[] = {
        {0, 10, ddsd::caps | ddsd::width | ddsd::height, dd::invalidParams},
        {-5, 10, ddsd::caps | ddsd::width | ddsd::height, dd::invalidParams},
        {100000, 100000, ddsd::caps | ddsd::width | ddsd::height, dd::invalidParams},
        {10, 10, ddsd::caps | ddsd::width, dd::invalidParams},
        {10, 10, ddsd::width | ddsd::height, dd::invalidParams},
    };
    for (const Bad& b : bad) {
        SurfaceDescription bd;
        bd.flags = b.flags;
        bd.width = b.w;
        bd.height = b.h;
        bd.caps = ddscaps::offscreenPlain;
        EXPECT_EQ(b.result, draw->createSurface(bd, s)) << b.w << "x" << b.h;
        EXPECT_FALSE(s);
    }
}

TEST_F(DirectDrawTest, LockGivesPixelsAndPitchAndDeviceContextsDrawOnTheSameMemory)
{
    draw->setCooperativeLevel({}, ddscl::normal);
    auto work = workSurface(16, 8);
    SurfaceDescription d;
    ASSERT_EQ(dd::ok, work->lock(nullptr, d, ddlock::wait));
    ASSERT_TRUE(d.surface);
    EXPECT_TRUE(d.flags & ddsd::surface);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.surface) + y * d.pitch)[x] = uint32_t(y * 256 + x);
    SurfaceDescription again;
    EXPECT_EQ(dd::surfaceBusy, work->lock(nullptr, again, 0));
    DeviceContext* dc = nullptr;
    EXPECT_EQ(dd::surfaceBusy, work->getDC(dc));
    EXPECT_EQ(dd::ok, work->unlock());
    EXPECT_EQ(dd::notLocked, work->unlock());
    EXPECT_EQ(Pixel(7 * 256 + 15), work->pixels().pixel(15, 7));

    // A part: the pointer names its top-left pixel.
    Rect part{2, 3, 6, 5};
    ASSERT_EQ(dd::ok, work->lock(&part, d, 0));
    EXPECT_EQ(uint32_t(3 * 256 + 2), *static_cast<uint32_t*>(d.surface));
    work->unlock();
    Rect outside{10, 0, 17, 2};
    EXPECT_EQ(dd::invalidRect, work->lock(&outside, d, 0));

    ASSERT_EQ(dd::ok, work->getDC(dc));
    ASSERT_TRUE(dc);
    dc->fillSolidRect({1, 1, 4, 3}, rgb(0, 128, 255));
    EXPECT_EQ(dd::surfaceBusy, work->lock(nullptr, d, 0));
    EXPECT_EQ(dd::invalidParams, work->releaseDC(nullptr));
    EXPECT_EQ(dd::ok, work->releaseDC(dc));
    EXPECT_EQ(rgbPixel(0, 128, 255), work->pixels().pixel(3, 2));
    EXPECT_EQ(Pixel(2 * 256 + 4), work->pixels().pixel(4, 2));

    auto primary = primarySurface();
    EXPECT_EQ(dd::unsupported, primary->lock(nullptr, d, 0));
    EXPECT_EQ(dd::unsupported, primary->getDC(dc));
}

// The windowed pattern: copy the window's screen rectangle to a screen-sized work surface,
// draw there, copy it back to the primary with a clipper on the window.
TEST_F(DirectDrawTest, WindowedBlitsReadTheScreenAndWriteOnlyTheClippedWindow)
{
    WindowHandle top = filledWindow({100, 80, 300, 230}, blue);
    WindowHandle child = filledWindow({20, 10, 120, 60}, red, top); // screen 120,90 .. 220,140
    WindowHandle other = filledWindow({500, 500, 600, 600}, 0x00FF00);
    ASSERT_EQ(dd::ok, draw->setCooperativeLevel(top, ddscl::normal));
    auto primary = primarySurface();
    Size screen = displayScreenSize();
    auto work = workSurface(screen.cx, screen.cy);
    std::shared_ptr<DirectDrawClipper> clipper;
    ASSERT_EQ(dd::ok, draw->createClipper(clipper));
    EXPECT_EQ(dd::noClipList, (primary->setClipper(clipper), primary->blt(nullptr, work.get(), nullptr, ddblt::wait)));
    ASSERT_EQ(dd::ok, clipper->setWindow(child));

    // Read back: the screen's pixels, black where no window is.
    Rect area{90, 70, 320, 240};
    ASSERT_EQ(dd::ok, work->blt(&area, primary.get(), &area, ddblt::wait));
    EXPECT_EQ(blue, work->pixels().pixel(100, 80));
    EXPECT_EQ(red, work->pixels().pixel(120, 90));
    EXPECT_EQ(red, work->pixels().pixel(219, 139));
    EXPECT_EQ(blue, work->pixels().pixel(220, 140));
    EXPECT_EQ(0u, work->pixels().pixel(95, 75));

    // Draw a pattern over everything and copy the whole screen back: only the child changes.
    SurfaceDescription d;
    ASSERT_EQ(dd::ok, work->lock(nullptr, d, ddlock::wait));
    for (int32_t y = 0; y < screen.cy; ++y)
        for (int32_t x = 0; x < screen.cx; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.surface) + y * d.pitch)[x] = uint32_t((x * 7 + y * 13) & 0xFFFFFF);
    work->unlock();
    ASSERT_EQ(dd::ok, primary->blt(nullptr, work.get(), nullptr, ddblt::wait));
    for (Point p : {Point{120, 90}, Point{219, 139}, Point{150, 100}})
        EXPECT_EQ(Pixel((p.x * 7 + p.y * 13) & 0xFFFFFF), screenPixel(top, p.x, p.y)) << p.x << "," << p.y;
    for (Point p : {Point{119, 90}, Point{220, 139}, Point{120, 140}, Point{100, 80}})
        EXPECT_EQ(blue, screenPixel(top, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(0x00FF00u, screenPixel(other, 550, 550));

    // And read back pixel-exact through the primary.
    auto check = workSurface(100, 50);
    Rect childRect{120, 90, 220, 140};
    ASSERT_EQ(dd::ok, check->blt(nullptr, primary.get(), &childRect, ddblt::wait));
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(Pixel(((x + 120) * 7 + (y + 90) * 13) & 0xFFFFFF), check->pixels().pixel(x, y));

    // A hidden window takes nothing.
    showWindow(child, sw::hide);
    DeviceContext* dc = nullptr;
    ASSERT_EQ(dd::ok, work->getDC(dc));
    dc->fillSolidRect({0, 0, screen.cx, screen.cy}, rgb(9, 9, 9));
    work->releaseDC(dc);
    ASSERT_EQ(dd::ok, primary->blt(nullptr, work.get(), nullptr, ddblt::wait));
    EXPECT_EQ(Pixel((150 * 7 + 100 * 13) & 0xFFFFFF), screenPixel(top, 150, 100));
    EXPECT_EQ(dd::invalidParams, primary->blt(nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(dd::invalidParams, clipper->setWindow(WindowHandle(999999)));
}

TEST_F(DirectDrawTest, WithoutClipperTheTopmostWindowGetsEachPixel)
{
    WindowHandle lower = filledWindow({0, 0, 100, 100}, blue);
    WindowHandle upper = filledWindow({50, 50, 150, 150}, red);
    bringWindowToTop(upper);
    draw->setCooperativeLevel({}, ddscl::normal);
    auto primary = primarySurface();
    auto work = workSurface(4, 4);
    DeviceContext* dc = nullptr;
    work->getDC(dc);
    dc->fillSolidRect({0, 0, 4, 4}, rgb(1, 2, 3));
    work->releaseDC(dc);
    Rect to{40, 40, 80, 80}; // scaled 4 x 4 -> 40 x 40
    ASSERT_EQ(dd::ok, primary->blt(&to, work.get(), nullptr, ddblt::wait));
    EXPECT_EQ(rgbPixel(1, 2, 3), screenPixel(lower, 45, 45));
    EXPECT_EQ(blue, screenPixel(lower, 60, 60)); // under the upper window: left alone
    EXPECT_EQ(rgbPixel(1, 2, 3), screenPixel(upper, 60, 60));
    EXPECT_EQ(red, screenPixel(upper, 80, 80));
    EXPECT_EQ(blue, screenPixel(lower, 39, 39));
}

TEST_F(DirectDrawTest, BlitsBetweenWorkSurfacesScaleAndCheckRectangles)
{
    draw->setCooperativeLevel({}, ddscl::normal);
    auto a = workSurface(2, 2);
    auto b = workSurface(4, 4);
    SurfaceDescription d;
    a->lock(nullptr, d, 0);
    auto* p = static_cast<uint32_t*>(d.surface);
    p[0] = 1, p[1] = 2, p[2] = 3, p[3] = 4;
    a->unlock();
    ASSERT_EQ(dd::ok, b->blt(nullptr, a.get(), nullptr, ddblt::wait));
    const Pixel expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(expected[y][x], b->pixels().pixel(x, y));
    // Overlapping copy inside one surface.
    Rect from{0, 0, 3, 4}, to{1, 0, 4, 4};
    ASSERT_EQ(dd::ok, b->blt(&to, b.get(), &from, 0));
    EXPECT_EQ(1u, b->pixels().pixel(2, 0));
    EXPECT_EQ(2u, b->pixels().pixel(3, 0));

    Rect beyond{0, 0, 5, 4}, empty{2, 2, 2, 3};
    EXPECT_EQ(dd::invalidRect, b->blt(&beyond, a.get(), nullptr, 0));
    EXPECT_EQ(dd::invalidRect, b->blt(nullptr, a.get(), &beyond, 0));
    EXPECT_EQ(dd::invalidRect, b->blt(&empty, a.get(), nullptr, 0));
    a->lock(nullptr, d, 0);
    EXPECT_EQ(dd::surfaceBusy, b->blt(nullptr, a.get(), nullptr, 0));
    a->unlock();
}

TEST_F(DirectDrawTest, FullScreenFlipShowsTheBackBuffer)
{
    WindowHandle main = filledWindow({0, 0, 800, 600}, blue);
    WindowHandle popup = filledWindow({0, 0, 640, 480}, red);
    ASSERT_EQ(dd::ok, draw->setCooperativeLevel(main, ddscl::fullScreen | ddscl::exclusive));
    EXPECT_EQ(dd::invalidMode, draw->setDisplayMode(640, 480, 16));
    ASSERT_EQ(dd::ok, draw->setDisplayMode(640, 480, 32));
    SurfaceDescription d;
    d.flags = ddsd::caps | ddsd::backBufferCount;
    d.caps = 0x2218;
    d.backBufferCount = 1;
    std::shared_ptr<DirectDrawSurface> primary, back, none;
    ASSERT_EQ(dd::ok, draw->createSurface(d, primary));
    ASSERT_EQ(dd::ok, primary->getAttachedSurface(ddscaps::backBuffer, back));
    EXPECT_EQ(dd::notFound, back->getAttachedSurface(ddscaps::backBuffer, none));
    SurfaceDescription bd;
    back->getSurfaceDescription(bd);
    EXPECT_EQ(640, bd.width);
    EXPECT_EQ(480, bd.height);
    EXPECT_EQ(dd::notFlippable, back->flip(nullptr, ddflip::wait));

    DeviceContext* dc = nullptr;
    back->getDC(dc);
    dc->fillSolidRect({0, 0, 640, 480}, rgb(0, 255, 0));
    back->releaseDC(dc);
    ASSERT_EQ(dd::ok, primary->flip(nullptr, ddflip::wait));
    EXPECT_EQ(0x00FF00u, screenPixel(popup, 639, 479));
    EXPECT_EQ(blue, screenPixel(main, 700, 500)); // outside the mode's screen
    EXPECT_EQ(red, back->pixels().pixel(10, 10)); // what was shown before

    ASSERT_EQ(dd::ok, draw->restoreDisplayMode());
    EXPECT_EQ(displayScreenSize(), draw->screenSize());
}

// The presentation threads draw while the window's own thread keeps handling messages.
TEST_F(DirectDrawTest, WorkerThreadsBlitToTheWindowTheUiThreadOwns)
{
    WindowHandle top = filledWindow({0, 0, 200, 100}, blue);
    ASSERT_EQ(dd::ok, draw->setCooperativeLevel(top, ddscl::normal));
    auto primary = primarySurface();
    auto work = workSurface(200, 100);
    std::shared_ptr<DirectDrawClipper> clipper;
    draw->createClipper(clipper);
    clipper->setWindow(top);
    primary->setClipper(clipper);
    DirectDrawResult results[2] = {dd::generic, dd::generic};
    std::thread worker([&] {
        DeviceContext* dc = nullptr;
        work->getDC(dc);
        dc->fillSolidRect({0, 0, 200, 100}, rgb(10, 20, 30));
        work->releaseDC(dc);
        results[0] = draw->waitForVerticalBlank(ddwaitvb::blockBegin);
        Rect half{0, 0, 100, 100};
        results[1] = primary->blt(&half, work.get(), &half, ddblt::wait);
    });
    worker.join();
    pump();
    EXPECT_EQ(dd::ok, results[0]);
    EXPECT_EQ(dd::ok, results[1]);
    EXPECT_EQ(rgbPixel(10, 20, 30), screenPixel(top, 99, 50));
    EXPECT_EQ(blue, screenPixel(top, 100, 50));
}

TEST_F(DirectDrawTest, VerticalBlankWaitAdvancesTheTestClockToTheNextSixtiethOfASecond)
{
    // The test clock stands at 100 s, a tick boundary itself: the wait goes to the next one.
    uint64_t start = clockNanoseconds();
    ASSERT_EQ(100000000000ull, start);
    ASSERT_EQ(dd::ok, draw->waitForVerticalBlank(ddwaitvb::blockBegin));
    EXPECT_EQ(start + 16666667, clockNanoseconds());
    ASSERT_EQ(dd::ok, draw->waitForVerticalBlank(ddwaitvb::blockBegin));
    EXPECT_EQ(start + 33333334, clockNanoseconds());
    TestClock::advance(5); // mid-frame: the wait ends at the next boundary, not a frame later
    ASSERT_EQ(dd::ok, draw->waitForVerticalBlank(ddwaitvb::blockEnd));
    EXPECT_EQ(start + 50000000, clockNanoseconds());
    EXPECT_EQ(dd::invalidParams, draw->waitForVerticalBlank(ddwaitvb::blockBeginEvent));
    EXPECT_EQ(start + 50000000, clockNanoseconds());
}

} // namespace
} // namespace plat::testing
