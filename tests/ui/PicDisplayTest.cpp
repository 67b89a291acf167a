// The picture display base: its buffer, pictures shown plain and zoomed with a tint, the
// picture at the pane's top-left on white, and the "Auto Sizing" command of its context menu
// resizing the control through the processor's own view on a work screen.
#include "ui/PicDisplay.h"

#include "core/ColorMath.h"
#include "core/Exceptions.h"
#include "tests/ide/IdeTestSupport.h"
#include "tests/ui/UiWindowTestSupport.h"
#include "ui/PopupMenu.h"

#include <gtest/gtest.h>

namespace vn::testing {
namespace {

class TestPicDisplay : public PicDisplay {
    VN_OBJ(TestPicDisplay)
    TestPicDisplay() = default;
    void redraw() override
    {
        ++redraws;
        PicDisplay::redraw();
    }
    int redraws = 0;
};

VN_REGISTER_PROCESSOR(TestPicDisplay, "UiTest", "picture display");

// A picture whose pixel (x, y) has red 10 x, green 10 y and blue 7.
class GradientPic : public ColorPicToken {
    VN_ABSTRACT_OBJ(GradientPic)
    explicit GradientPic(Dims dims) : size(dims) {}
    Dims getSize() override { return size; }
    void getPixel(PicPoint point, Col24& out) override { out = Col24(uint8_t(10 * point.x), uint8_t(10 * point.y), 7); }
    Dims size;
};

Col24 bufferPixel(WinPicture24* picture, int16_t x, int16_t y)
{
    Col24 color;
    picture->getPixel(Point16{x, y}, color);
    return color;
}

class PicDisplayTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        host = plat::testing::makeWindow(nullptr, plat::ws::child | plat::ws::visible, {20, 20, 120, 70}, parent);
        display = makeObj<TestPicDisplay>();
        display->createWindow(host, nullptr);
        pump();
        display->redraws = 0;
    }
    void TearDown() override
    {
        display.release();
        UiWindowTest::TearDown();
    }
    plat::Pixel at(int32_t x, int32_t y) { return screenPixel(display->getPane(), {x, y}); }

    plat::WindowHandle host;
    Ref<TestPicDisplay> display;
};

const plat::Pixel kWhite = plat::rgbPixel(255, 255, 255);

TEST_F(PicDisplayTest, PictureAtTheTopLeftOnWhite)
{
    display->redraw();
    EXPECT_EQ(at(0, 0), kWhite);
    EXPECT_EQ(at(99, 49), kWhite);
    WinPicture24* buffer = display->getBuffer(Dims{10, 5});
    ASSERT_NE(buffer, nullptr);
    buffer->fillRect(PosDims{0, 0, 10, 5}, Col24(200, 0, 0));
    display->redraw();
    EXPECT_EQ(at(0, 0), plat::rgbPixel(200, 0, 0));
    EXPECT_EQ(at(9, 4), plat::rgbPixel(200, 0, 0));
    EXPECT_EQ(at(10, 0), kWhite);
    EXPECT_EQ(at(0, 5), kWhite);
    EXPECT_EQ(at(60, 30), kWhite);
    // A paint message redraws the same.
    int before = display->redraws;
    plat::invalidateRect(display->getPane(), nullptr);
    pump();
    EXPECT_EQ(display->redraws, before + 1);
    EXPECT_EQ(at(5, 2), plat::rgbPixel(200, 0, 0));
}

TEST_F(PicDisplayTest, BufferRemadeOnlyForAnotherSize)
{
    WinPicture24* first = display->getBuffer(Dims{4, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(display->redraws, 0);
    first->setPixel(Point16{1, 1}, Col24(1, 2, 3));
    EXPECT_EQ(display->getBuffer(Dims{4, 3}), first);
    EXPECT_EQ(bufferPixel(first, 1, 1), Col24(1, 2, 3));   // kept, not cleared
    WinPicture24* second = display->getBuffer(Dims{5, 3});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getDims(), (Dims{5, 3}));
    EXPECT_EQ(bufferPixel(second, 1, 1), Col24(0, 0, 0));
    // A size no picture can have leaves no buffer.
    EXPECT_EQ(display->getBuffer(Dims{-1, 3}), nullptr);
    EXPECT_EQ(display->buffer(), nullptr);
    auto* given = new WinPicture24(Dims{2, 2});
    display->setBuffer(given);
    EXPECT_EQ(display->buffer(), given);
    EXPECT_EQ(display->redraws, 1);
}

TEST_F(PicDisplayTest, ShowColorPicCopiesThePixels)
{
    display->showColorPic(Ref<ColorPicToken>(makeObj<GradientPic>(Dims{6, 4}).get()));
    WinPicture24* buffer = display->buffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getDims(), (Dims{6, 4}));
    EXPECT_EQ(bufferPixel(buffer, 5, 3), Col24(50, 30, 7));
    EXPECT_EQ(bufferPixel(buffer, 0, 2), Col24(0, 20, 7));
    EXPECT_EQ(display->redraws, 1);
    EXPECT_THROW(display->showColorPic(Ref<ColorPicToken>()), ConcreteUndefinedExcep);
    EXPECT_THROW(display->showColorPicZoomed(Ref<ColorPicToken>(), Col24(), 0.5f, 2), ConcreteUndefinedExcep);
}

TEST_F(PicDisplayTest, ZoomedPictureIsBlendedWithTheTintInBlocks)
{
    Ref<ColorPicToken> picture(makeObj<GradientPic>(Dims{20, 10}).get());
    const Col24 tint(0, 0, 255);
    display->showColorPicZoomed(picture, tint, 0.25f, 3);
    WinPicture24* buffer = display->buffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getDims(), (Dims{60, 30}));
    Col24 expected;
    mixCol24(&expected, tint, Col24(40, 50, 7), 0.25f);
    for (int16_t y = 15; y < 18; ++y)
        for (int16_t x = 12; x < 15; ++x)
            EXPECT_EQ(bufferPixel(buffer, x, y), expected) << x << "," << y;
    EXPECT_NE(bufferPixel(buffer, 15, 15), expected);
    display->showColorPicZoomed(picture, tint, 0.25f, 3);
    EXPECT_EQ(display->buffer(), buffer);   // same size: same buffer
    display->showColorPicZoomed(picture, tint, 0.25f, 0);
    ASSERT_NE(display->buffer(), nullptr);
    EXPECT_EQ(display->buffer()->getDims(), (Dims{0, 0}));
    display->showColorPicZoomed(picture, tint, 0.25f, 5000);   // beyond 16 bits: no buffer
    EXPECT_EQ(display->buffer(), nullptr);
}

TEST_F(PicDisplayTest, AutoSizingItemOnlyWithABuffer)
{
    struct Case {
        bool withBuffer;
        Dims size;
        bool filled;
        bool greyed;
    };
    for (const Case& c : {Case{false, {}, false, false}, Case{true, {0, 0}, true, true}, Case{true, {0, 4}, true, true},
                          Case{true, {10, 5}, true, false}}) {
        Ref<TestPicDisplay> other = makeObj<TestPicDisplay>();
        if (c.withBuffer) {
            ASSERT_NE(other->getBuffer(c.size), nullptr);
        }
        PopupMenu menu;
        EXPECT_EQ(other->fillContextMenu(&menu), c.filled);
        ASSERT_EQ(menu.itemCount(), c.filled ? 1 : 0);
        if (!c.filled)
            continue;
        std::vector<plat::MenuItemView> items = plat::menuItems(menu.handle());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].text, "Auto Sizing");
        EXPECT_EQ(items[0].id, PicDisplay::kAutoSizingCommand);
        EXPECT_EQ(items[0].greyed, c.greyed);
        int32_t state = plat::menuState(menu.handle(), PicDisplay::kAutoSizingCommand, plat::mf::byCommand);
        EXPECT_EQ((state & plat::mf::grayed) != 0, c.greyed);
    }
}

// On a work screen: the command resizes the control through the processor's view.
class PicDisplayViewTest : public ide_test::IdeFixture {
protected:
    void SetUp() override
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
        IdeFixture::SetUp();
    }
};

TEST_F(PicDisplayViewTest, AutoSizingGivesTheControlThePictureSize)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> view = newView(screen, "TestPicDisplay", {10, 10, 90, 50});
    Ref<TestPicDisplay> display = refCast<TestPicDisplay>(view->getProcessor());
    ASSERT_TRUE(display);
    EXPECT_TRUE(plat::isWindow(display->getPane()));
    Ref<IRefreshable> asView(view.get());
    plat::Rect place;
    display->onContextCommand(asView, PicDisplay::kAutoSizingCommand);   // no buffer: nothing
    plat::windowPlacement(view->getControlWindow(), place);
    EXPECT_EQ(place, (plat::Rect{10, 10, 90, 50}));
    ASSERT_NE(display->getBuffer(Dims{30, 20}), nullptr);
    display->onContextCommand(asView, PicDisplay::kAutoSizingCommand + 1);
    plat::windowPlacement(view->getControlWindow(), place);
    EXPECT_EQ(place, (plat::Rect{10, 10, 90, 50}));
    display->onContextCommand(asView, PicDisplay::kAutoSizingCommand);
    plat::windowPlacement(view->getControlWindow(), place);
    EXPECT_EQ(place, (plat::Rect{10, 10, 40, 30}));
}

} // namespace
} // namespace vn::testing
