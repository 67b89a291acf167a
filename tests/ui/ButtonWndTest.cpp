#include "UiWindowTestSupport.h"

#include "core/Exceptions.h"
#include "ui/ButtonWnd.h"

#include <optional>
#include <vector>

namespace vn::testing {
namespace {

class RecordingButtonController : public IButtonController {
    VN_OBJ(RecordingButtonController)
    bool pressed(Point16 point) override
    {
        events.push_back({true, point});
        captured.push_back(plat::captureWindow());
        return true;
    }
    void released(Point16 point) override { events.push_back({false, point}); }

    struct Event {
        bool press;
        Point16 point;
    };
    std::vector<Event> events;
    std::vector<plat::WindowHandle> captured;
};

// The box of the pixels of one colour inside a window's client area.
std::optional<plat::Rect> boxOf(plat::WindowHandle window, plat::Pixel color)
{
    plat::Rect client;
    plat::clientRect(window, client);
    std::optional<plat::Rect> box;
    for (int32_t y = 0; y < client.bottom; ++y)
        for (int32_t x = 0; x < client.right; ++x) {
            plat::Point p{x, y};
            plat::clientToScreen(window, p);
            auto surface = plat::windowSurface(window);
            if (surface->surface.pixel(p.x - surface->origin.x, p.y - surface->origin.y) != color)
                continue;
            if (!box)
                box = plat::Rect{x, y, x + 1, y + 1};
            else
                box = box->unite({x, y, x + 1, y + 1});
        }
    return box;
}

class ButtonWndTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        controller = makeObj<RecordingButtonController>();
        button = std::make_unique<ButtonWind>(parent, Ref<IButtonController>(controller.get()), plat::Rect{10, 10, 90, 40});
        button->setStyle(Ref<IButtonStyle>(makeObj<ButtonStyleTk>(testFont(), kText).get()));
        button->setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
    }
    void TearDown() override
    {
        button.reset();
        UiWindowTest::TearDown();
    }
    void draw()
    {
        plat::WindowContext context(button->handle());
        button->draw(context.dc());
    }
    plat::Pixel at(int32_t x, int32_t y) { return screenPixel(button->handle(), {x, y}); }

    Ref<RecordingButtonController> controller;
    std::unique_ptr<ButtonWind> button;
};

TEST_F(ButtonWndTest, PushedButtonSwapsTheFrameShadesAndMovesTheCaption)
{
    button->setCaption("Go");
    draw();
    EXPECT_EQ(at(0, 0), pixelOf(kHighlight));
    EXPECT_EQ(at(79, 29), pixelOf(kDarkShadow));
    EXPECT_EQ(at(1, 1), pixelOf(kLight));
    EXPECT_EQ(at(78, 28), pixelOf(kShadow));
    EXPECT_EQ(at(2, 2), pixelOf(kFace));
    auto up = boxOf(button->handle(), pixelOf(kText));
    ASSERT_TRUE(up);

    button->setPushed(true);
    draw();
    EXPECT_EQ(at(0, 0), pixelOf(kDarkShadow));
    EXPECT_EQ(at(79, 29), pixelOf(kHighlight));
    EXPECT_EQ(at(1, 1), pixelOf(kShadow));
    EXPECT_EQ(at(78, 28), pixelOf(kLight));
    auto down = boxOf(button->handle(), pixelOf(kText));
    ASSERT_TRUE(down);
    EXPECT_EQ(*down, up->offset(2, 2));
}

TEST_F(ButtonWndTest, CaptionIsCentredOnTheFaceAndShowsItsAmpersand)
{
    button->setCaption("&");
    draw();
    auto box = boxOf(button->handle(), pixelOf(kText));
    ASSERT_TRUE(box);   // no prefix processing: the ampersand itself is drawn
    plat::WindowContext context(button->handle());
    context.dc().selectFont(button->font());
    plat::Size extent = context.dc().textExtent("&");
    int32_t left = 2 + (76 - extent.cx) / 2;
    int32_t top = 2 + (26 - extent.cy) / 2;
    EXPECT_GE(box->left, left);
    EXPECT_LE(box->right, left + extent.cx);
    EXPECT_GE(box->top, top);
    EXPECT_LE(box->bottom, top + extent.cy);
}

TEST_F(ButtonWndTest, SettersClearTheFlagOnlyOnChange)
{
    button->setCaption("A");
    EXPECT_FALSE(button->upToDate);
    EXPECT_TRUE(testAndSetFlag(&button->upToDate));
    button->setCaption("A");
    EXPECT_TRUE(button->upToDate);
    button->setPushed(false);
    EXPECT_TRUE(button->upToDate);
    button->setPushed(true);
    EXPECT_FALSE(button->upToDate);
    button->upToDate = true;
    // The same look again still clears the flag.
    Ref<IWidgetLook> look(makeObj<TestLook>().get());
    button->setLook(look);
    button->upToDate = true;
    button->setLook(look);
    EXPECT_FALSE(button->upToDate);
    // A paint message clears it and draws nothing.
    button->upToDate = true;
    plat::invalidateRect(button->handle(), nullptr, plat::Erase::No);
    pump();
    EXPECT_FALSE(button->upToDate);
}

TEST_F(ButtonWndTest, StyleWithoutFontIsRefused)
{
    EXPECT_THROW(button->setStyle(Ref<IButtonStyle>()), ConcreteUndefinedExcep);
    EXPECT_THROW(button->setStyle(Ref<IButtonStyle>(makeObj<ButtonStyleTk>(Ref<IFontDef>(), kText).get())),
                 ConcreteUndefinedExcep);
}

TEST_F(ButtonWndTest, MouseGoesToTheControllerWithTheCapture)
{
    plat::clickAt(button->handle(), {5, 6});
    pump();
    ASSERT_EQ(controller->events.size(), 2u);
    EXPECT_TRUE(controller->events[0].press);
    EXPECT_EQ(controller->events[0].point, (Point16{5, 6}));
    EXPECT_EQ(controller->captured[0], button->handle());
    EXPECT_FALSE(controller->events[1].press);
    EXPECT_FALSE(plat::captureWindow());

    // The second press of a double click is a press without capture.
    plat::clickAt(button->handle(), {5, 6});
    pump();
    ASSERT_EQ(controller->events.size(), 4u);
    EXPECT_TRUE(controller->events[2].press);
    EXPECT_FALSE(controller->captured[1]);
}

// A box that the press opens takes the mouse: the held button hears of its release then, so
// that the next click is a whole one; its own release and a double click lose nothing by it.
TEST_F(ButtonWndTest, AWindowTakingTheMouseFromAHeldButtonReleasesIt)
{
    plat::WindowHandle box = plat::testing::makeWindow(nullptr, plat::ws::popup | plat::ws::visible, {400, 400, 500, 450});
    plat::sendMessage(button->handle(), plat::wm::leftButtonDown, 0, plat::pointToLParam({5, 6}));
    ASSERT_EQ(controller->events.size(), 1u);
    plat::setCapture(box);
    ASSERT_EQ(controller->events.size(), 2u);
    EXPECT_FALSE(controller->events[1].press);
    // Taken once more, or released, it is released no more.
    plat::setCapture(parent);
    plat::releaseCapture();
    EXPECT_EQ(controller->events.size(), 2u);

    // A whole click and a double click: each release once.
    controller->events.clear();
    nextClick();
    plat::clickAt(button->handle(), {5, 6});
    pump();
    plat::clickAt(button->handle(), {5, 6});
    pump();
    ASSERT_EQ(controller->events.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(controller->events[i].press, i % 2 == 0) << i;

    // A window outliving its controller reports nothing.
    plat::sendMessage(button->handle(), plat::wm::leftButtonDown, 0, plat::pointToLParam({5, 6}));
    controller.destroySupplier();
    EXPECT_NO_THROW(plat::setCapture(box));
    plat::releaseCapture();
    plat::destroyWindow(box);
}

TEST_F(ButtonWndTest, FacePictureIsClearedAndDrawnInsteadOfTheCaption)
{
    WinPicture24* picture = button->getFacePicture({10, 8});
    ASSERT_NE(picture, nullptr);
    picture->fillRect({0, 0, 10, 8}, Col24(255, 0, 0));
    EXPECT_EQ(button->getFacePicture({10, 8}), picture);
    Col24 pixel;
    picture->getPixel(Point16{3, 3}, pixel);
    EXPECT_EQ(pixel, Col24());   // cleared again
    picture->fillRect({0, 0, 10, 8}, Col24(255, 0, 0));
    button->setCaption("never shown");
    draw();
    auto box = boxOf(button->handle(), plat::rgbPixel(255, 0, 0));
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (plat::Rect{2 + 33, 2 + 9, 2 + 33 + 10, 2 + 9 + 8}));
    EXPECT_FALSE(boxOf(button->handle(), pixelOf(kText)));
    WinPicture24* other = button->getFacePicture({4, 4});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getDims(), (Dims{4, 4}));
    EXPECT_EQ(button->getFacePicture({-1, 4}), nullptr);
}

TEST_F(ButtonWndTest, NothingIsDrawnWithoutLookAndNothingBreaksWhenTiny)
{
    auto bare = std::make_unique<ButtonWind>(parent, Ref<IButtonController>(controller.get()), plat::Rect{100, 10, 140, 30});
    plat::Pixel before = screenPixel(bare->handle(), {0, 0});
    {
        plat::WindowContext context(bare->handle());
        bare->draw(context.dc());
    }
    EXPECT_EQ(screenPixel(bare->handle(), {0, 0}), before);

    for (plat::Rect rect : {plat::Rect{200, 10, 200, 10}, plat::Rect{200, 10, 201, 11}, plat::Rect{200, 10, 203, 13}}) {
        ButtonWind tiny(parent, Ref<IButtonController>(controller.get()), rect);
        tiny.setStyle(Ref<IButtonStyle>(makeObj<ButtonStyleTk>(testFont(), kText).get()));
        tiny.setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
        tiny.setCaption("Wide caption");
        tiny.setPushed(true);
        plat::WindowContext context(tiny.handle());
        tiny.draw(context.dc());
    }
    // Outside the tiny buttons nothing changed.
    EXPECT_EQ(screenPixel(parent, {204, 14}), screenPixel(parent, {300, 300}));
}

TEST_F(ButtonWndTest, GoneControllerIsAnError)
{
    controller.destroySupplier();
    EXPECT_THROW(plat::sendMessage(button->handle(), plat::wm::leftButtonDown, 0, plat::pointToLParam({1, 1})),
                 ConcreteUndefinedExcep);
    plat::releaseCapture();
}

} // namespace
} // namespace vn::testing
