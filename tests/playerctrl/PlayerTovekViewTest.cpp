// A 3D view on a played page covers its whole rectangle: the player makes each control with a
// border, and the control's border goes (its frame with it) before the view makes its pane, so
// the picture is presented over every pixel of the view's rectangle and no frame is left.
#include "PlayerCtrlTestSupport.h"

#include "components/scene3d/SceneSupport.h"
#include "components/scene3d/SceneTokenCarriers.h"
#include "components/scene3d/TovekView.h"
#include "engine3d/BuiltinShapes.h"
#include "engine3d/Universe.h"
#include "platform/gui/Window.h"
#include "player/TeskPage.h"
#include "tokens/ColorTokens.h"

#include <mutex>

using namespace plat;
using namespace playerctrl_test;

namespace {

// The pixel the screen shows at a point of the screen.
Pixel onScreen(WindowHandle window, Point point)
{
    auto surface = windowSurface(window);
    std::lock_guard lock(surface->mutex);
    return surface->surface.pixel(point.x - surface->origin.x, point.y - surface->origin.y);
}

using PlayerTovekView = PlayedPlugCompoTest;

TEST_F(PlayerTovekView, AViewCoversItsWholeRectangle)
{
    const Rect placed {40, 30, 360, 270};   // at (40, 30), 320 x 240
    TeskObjectRecord record = object(plugCompoClassText(), "View", placed);
    record.state = plugCompoState("View", placed,
                                  storedRecord("TovekView", {{"backCol", Ref<Obj>(makeObj<ColorTk>(0.2f, 0.6f, 0.4f).get())}}));
    TeskPageRecord shown = page("Scene");
    shown.objects.push_back(record);
    open(document({shown}));
    auto* view = dynamic_cast<TovekView*>(plugCompoProcessor(m_player->currentPage()));
    ASSERT_TRUE(view);

    // The control's window and the view's pane are the same rectangle of the screen.
    const WindowHandle control = view->getHostWindow();
    Rect controlRect, paneRect, client;
    windowRect(control, controlRect);
    windowRect(view->getPane(), paneRect);
    clientRect(control, client);
    EXPECT_EQ(controlRect.width(), 320);
    EXPECT_EQ(controlRect.height(), 240);
    EXPECT_EQ(paneRect, controlRect);
    EXPECT_EQ(client.width(), 320);
    EXPECT_EQ(client.height(), 240);

    // An object without a shape: the picture is the view's background only.
    e3d::Universe* universe = newUniverse();
    e3d::createNamedObject(universe, "EMPTY", nullptr);
    view->findInput(Str("model"))->receive(Ref<Token>(makeObj<UniTk>(universe).get()));
    view->refresh();
    view->waitForPresentation();
    pump();
    view->refresh();
    view->waitForPresentation();

    const Point middle {(controlRect.left + controlRect.right) / 2, (controlRect.top + controlRect.bottom) / 2};
    const Pixel background = onScreen(control, middle);
    EXPECT_GT(pixelGreen(background), pixelRed(background)) << "the view's colour, not black";
    int others = 0;
    for (int32_t y = controlRect.top; y < controlRect.bottom; ++y)
        for (int32_t x = controlRect.left; x < controlRect.right; ++x)
            if (onScreen(control, {x, y}) != background && others++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " of the view is not its background";
    EXPECT_EQ(others, 0);
    // Around it lies the page.
    for (Point outside : {Point {controlRect.left - 1, middle.y}, Point {controlRect.right, middle.y},
                          Point {middle.x, controlRect.top - 1}, Point {middle.x, controlRect.bottom}})
        EXPECT_NE(onScreen(control, outside), background) << outside.x << "," << outside.y;
}

} // namespace
