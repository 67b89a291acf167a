// Shared by the tests of the self-drawn windows: a headless parent window, looks and styles of
// known colours, and pixels read back from the screen.
#pragma once

#include "tests/platform/gui/WindowTestSupport.h"

#include "platform/display/HeadlessDisplay.h"
#include "tokens/FontTokens.h"
#include "ui/GdiHelpers.h"
#include "ui/WidgetLookShades.h"

namespace vn::testing {

inline constexpr Col24 kFace{200, 200, 200};
inline constexpr Col24 kDarkShadow{10, 10, 10};
inline constexpr Col24 kShadow{100, 100, 100};
inline constexpr Col24 kLight{220, 220, 220};
inline constexpr Col24 kHighlight{255, 255, 255};
inline constexpr Col24 kText{0, 0, 200};

inline plat::Pixel pixelOf(const Col24& color) { return plat::rgbPixel(color.red, color.green, color.blue); }

// A look with five distinct shades.
class TestLook : public IWidgetLook {
    VN_OBJ(TestLook)
    void getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight) override
    {
        face = kFace;
        darkShadow = kDarkShadow;
        shadow = kShadow;
        light = kLight;
        highlight = kHighlight;
    }
};

inline Ref<IFontDef> testFont(int32_t size = 12) { return Ref<IFontDef>(makeObj<FontTk>(Str("Arial"), size).get()); }

// The pixel the screen shows at a point of the window's client area.
inline plat::Pixel shownPixel(plat::WindowHandle window, plat::Point client)
{
    plat::clientToScreen(window, client);
    auto surface = plat::windowSurface(window);
    std::lock_guard lock(surface->mutex);
    return surface->surface.pixel(client.x - surface->origin.x, client.y - surface->origin.y);
}

class UiWindowTest : public plat::testing::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        parent = plat::testing::makeWindow(nullptr, plat::ws::popup | plat::ws::visible, {50, 50, 650, 450});
        pump();
    }

    static plat::Pixel screenPixel(plat::WindowHandle window, plat::Point client) { return shownPixel(window, client); }
    // Separates one click from the next so that the two never make a double click.
    static void nextClick() { plat::TestClock::advance(2000); }

    plat::WindowHandle parent;
};

} // namespace vn::testing
