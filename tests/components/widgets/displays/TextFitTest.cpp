// One line in a text display of the height the projects give their one-line boxes: a 24-pixel
// display with the line "Typography" (capitals, ascenders and descenders) shows every pixel of
// its glyphs inside its frame, in the fonts the projects use, as the same text drawn on an
// open surface has them.
#include "components/widgets/displays/BasicDisplays.h"
#include "core/InputPort.h"
#include "core/Vandrel.h"
#include "platform/draw/DeviceContext.h"
#include "tests/ui/TextWidgetTestSupport.h"
#include "tokens/BasicTokens.h"
#include "ui/GdiHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace vn::testing {
namespace {

constexpr plat::ColorRef black = plat::rgb(0, 0, 0);

struct Ink {
    int count = 0;
    plat::Rect bounds {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

Ink inkIn(const plat::Surface& surface, const plat::Rect& area)
{
    Ink ink;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (surface.pixel(x, y) == plat::colorToPixel(black)) {
                ++ink.count;
                ink.bounds = {std::min(ink.bounds.left, x), std::min(ink.bounds.top, y), std::max(ink.bounds.right, x + 1),
                              std::max(ink.bounds.bottom, y + 1)};
            }
    return ink;
}

class TextFit : public UiWindowTest {};

TEST_F(TextFit, TypographyFitsA24PixelDisplayInTheFontsOfTheProjects)
{
    struct Case {
        const char* face;
        int32_t size;          // the character height of the font definition
        const char* border;
    } cases[] = {
        {"MS Sans Serif", 11, "ClientEdge"},   // 8 points
        {"MS Sans Serif", 13, "ClientEdge"},   // 10 points
        {"MS Sans Serif", 14, "ClientEdge"},   // the list-box and comment styles' size
        {"MS Sans Serif", 13, "Frame"},
        {"Arial", 18, "Frame"},                // the default font, in the edit style makers' border
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.face) + " " + std::to_string(each.size) + " " + each.border);
        Ref<IFontDef> font(makeObj<FontTk>(Str(each.face), each.size).get());
        Ref<EditStyleTk> style = makeObj<EditStyleTk>(makeObj<BorderStyleVarTk>(Str(each.border))->getBorderStyle(), font,
                                                      Col24(255, 255, 255), Col24(0, 0, 0), false, 720);
        HostWindow host(parent, {0, 0, 300, 24});
        Ref<Processor> display = getVandrel()->createProcessor(Str("TextDisplay"), plat::WindowHandle());
        ASSERT_TRUE(display);
        display->createWindow(host.handle(), nullptr);
        display->findInput(Str("style"))->receive(Ref<Token>(style.get()));
        display->findInput(Str("val"))->receive(Ref<Token>(makeObj<TextTk>(Str("Typography")).get()));
        dynamic_cast<IRefreshable&>(*display).refresh();
        pump();

        // Where the glyphs may be: inside the border.
        const plat::Rect client{0, 0, 300, 24};
        plat::Rect inner;
        style->getBorderStyle()->getInnerRect(client, inner);
        plat::Surface shown(300, 24);
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 300; ++x)
                shown.setPixel(x, y, screenPixel(host.handle(), {x, y}));
        const Ink inside = inkIn(shown, inner);

        // The same line on an open surface.
        plat::Surface open(400, 100);
        plat::DeviceContext dc(open);
        dc.fillSolidRect({0, 0, 400, 100}, plat::rgb(255, 255, 255));
        dc.selectFont(createFontFromDef(font, -1));
        dc.setBackgroundMode(plat::BackgroundMode::Transparent);
        dc.setTextColor(black);
        dc.textOut(20, 20, "Typography");
        const Ink whole = inkIn(open, {0, 0, 400, 100});

        EXPECT_GT(whole.count, 50);
        EXPECT_EQ(inside.count, whole.count) << "every pixel of the glyphs inside the frame";
        // The text's top on the inner edge, one pixel of margin at its left.
        EXPECT_EQ(inside.bounds.top - inner.top, whole.bounds.top - 20);
        EXPECT_EQ(inside.bounds.left - inner.left, whole.bounds.left - 20 + 1);
        display->disconnectAll();
    }
}

} // namespace
} // namespace vn::testing
