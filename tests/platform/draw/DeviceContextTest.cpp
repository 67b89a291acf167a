#include "platform/draw/DeviceContext.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(DeviceContextTest, StartsWithThePlatformDefaults)
{
    Surface surface(4, 4);
    DeviceContext dc(surface);
    EXPECT_EQ(dc.pen(), Pen::solid(rgb(0, 0, 0)));
    EXPECT_EQ(dc.brush(), Brush::solid(rgb(255, 255, 255)));
    EXPECT_EQ(dc.textColor(), rgb(0, 0, 0));
    EXPECT_EQ(dc.backgroundColor(), rgb(255, 255, 255));
    EXPECT_EQ(dc.backgroundMode(), BackgroundMode::Opaque);
    EXPECT_EQ(dc.mixMode(), MixMode::CopyPen);
    EXPECT_FALSE(dc.font().isNull());
    EXPECT_EQ(dc.clipBox(), (Rect{0, 0, 4, 4}));
}

TEST(DeviceContextTest, SelectAnswersThePreviousObject)
{
    Surface surface(4, 4);
    DeviceContext dc(surface);
    Pen red = Pen::solid(rgb(255, 0, 0), 3);
    Pen old = dc.selectPen(red);
    EXPECT_EQ(dc.selectPen(old), red);
    Brush hollow = Brush::hollow();
    Brush oldBrush = dc.selectBrush(hollow);
    EXPECT_EQ(dc.selectBrush(oldBrush), hollow);
    Font before = dc.font();
    EXPECT_TRUE(dc.selectFont(Font()).isNull()) << "a null font is refused";
    EXPECT_EQ(dc.font(), before);
    EXPECT_EQ(dc.setTextColor(rgb(1, 2, 3)), rgb(0, 0, 0));
    EXPECT_EQ(dc.setBackgroundMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(dc.setBackgroundMode(BackgroundMode(7)), BackgroundMode::Transparent);
}

TEST(DeviceContextTest, SaveAndRestoreTheWholeState)
{
    Surface surface(10, 10);
    DeviceContext dc(surface);
    int32_t first = dc.save();
    EXPECT_EQ(first, 1);
    dc.selectPen(Pen::solid(rgb(9, 9, 9), 2));
    dc.setMixMode(MixMode::XorPen);
    dc.moveTo(3, 4);
    dc.excludeClipRect({0, 0, 5, 10});
    int32_t second = dc.save();
    EXPECT_EQ(second, 2);
    dc.selectBrush(Brush::hollow());
    dc.intersectClipRect({6, 0, 8, 2});
    EXPECT_EQ(dc.clipBox(), (Rect{6, 0, 8, 2}));

    EXPECT_TRUE(dc.restore());
    EXPECT_EQ(dc.saveDepth(), 1);
    EXPECT_EQ(dc.brush(), Brush::solid(rgb(255, 255, 255)));
    EXPECT_EQ(dc.clipBox(), (Rect{5, 0, 10, 10}));
    EXPECT_EQ(dc.mixMode(), MixMode::XorPen);

    EXPECT_TRUE(dc.restore(first));
    EXPECT_EQ(dc.saveDepth(), 0);
    EXPECT_EQ(dc.pen(), Pen::solid(rgb(0, 0, 0)));
    EXPECT_EQ(dc.currentPosition(), (Point{0, 0}));
    EXPECT_EQ(dc.mixMode(), MixMode::CopyPen);
    EXPECT_EQ(dc.clipBox(), (Rect{0, 0, 10, 10}));

    EXPECT_FALSE(dc.restore());
    EXPECT_FALSE(dc.restore(5));
    EXPECT_FALSE(dc.restore(0));
}

TEST(DeviceContextTest, SaverRestoresOnScopeExitEvenAfterInnerSaves)
{
    Surface surface(4, 4);
    DeviceContext dc(surface);
    {
        DeviceContextSaver saver(dc);
        dc.setTextColor(rgb(200, 0, 0));
        dc.save();
        dc.setTextColor(rgb(0, 200, 0));
        dc.excludeClipRect({0, 0, 2, 2});
    }
    EXPECT_EQ(dc.saveDepth(), 0);
    EXPECT_EQ(dc.textColor(), rgb(0, 0, 0));
    EXPECT_EQ(dc.pixel(0, 0), rgb(0, 0, 0));
}

TEST(DeviceContextTest, MemoryContextDrawsOnTheSelectedBitmap)
{
    DeviceContext memory = DeviceContext::createMemory();
    EXPECT_EQ(memory.clipBox(), (Rect{0, 0, 1, 1}));
    Bitmap bitmap = Bitmap::create(5, 3, 0);
    Bitmap previous = memory.selectBitmap(bitmap);
    EXPECT_FALSE(previous.isNull());
    EXPECT_EQ(memory.clipBox(), (Rect{0, 0, 5, 3}));
    memory.fillSolidRect({1, 1, 3, 2}, rgb(10, 20, 30));
    EXPECT_EQ(bitmap.surface()->pixel(2, 1), rgbPixel(10, 20, 30));
    EXPECT_EQ(bitmap.surface()->pixel(3, 1), 0u);
    EXPECT_TRUE(memory.selectBitmap(Bitmap()).isNull());
    EXPECT_EQ(memory.selectBitmap(previous), bitmap);

    Surface surface(2, 2);
    DeviceContext window(surface);
    EXPECT_TRUE(window.selectBitmap(bitmap).isNull()) << "only memory contexts take bitmaps";
    EXPECT_TRUE(Bitmap::create(0, 5).isNull());
    EXPECT_TRUE(Bitmap::create(1 << 20, 1 << 20).isNull());
}

} // namespace
} // namespace plat
