// Colour conversions, XOR lines and frames, frame edges, filled rectangles, boxes, windows,
// key states, the wait cursor and the selection guard.
#include "platform/gui/WindowTestSupport.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"
#include "ui/GdiHelpers.h"
#include "ui/GdiSelectGuard.h"
#include "UiTestSupport.h"

#include <set>

namespace vn {
namespace {

using testing::Canvas;
using testing::kBackground;

TEST(GdiColorTest, Col24AndPlatformColoursConvertBothWays)
{
    struct Case {
        Col24 color;
        plat::ColorRef expected;
    };
    const Case cases[] = {
        {Col24(0x12, 0x34, 0x56), 0x00563412u},
        {Col24(255, 0, 0), 0x000000FFu},
        {Col24(0, 255, 0), 0x0000FF00u},
        {Col24(0, 0, 255), 0x00FF0000u},
        {Col24(0, 0, 0), 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toColorRef(c.color), c.expected);
        Col24 back(1, 2, 3);
        fromColorRef(c.expected, back);
        EXPECT_EQ(back, c.color);
    }
    // The byte above the three colours is not part of the colour.
    EXPECT_EQ(col24FromColorRef(0xAB563412u), Col24(0x12, 0x34, 0x56));
}

TEST(GdiColorTest, ButtonColoursFollowTheSystemColours)
{
    plat::setSystemColor(plat::SystemColor::ButtonFace, plat::rgb(255, 51, 0));
    plat::setSystemColor(plat::SystemColor::ButtonText, plat::rgb(0, 128, 255));
    const FloatColor face = getBtnFaceColor();
    const FloatColor text = getBtnTextColor();
    plat::resetSystemColors();
    EXPECT_FLOAT_EQ(face[0], 1.0f);
    EXPECT_FLOAT_EQ(face[1], 0.2f);
    EXPECT_FLOAT_EQ(face[2], 0.0f);
    EXPECT_EQ(face[3], 0.0f);
    EXPECT_FLOAT_EQ(text[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(text[2], 1.0f);
    EXPECT_EQ(getBtnFaceColor()[0], 192.0f / 255.0f) << "the classic scheme again";
}

TEST(GdiColorTest, BlendKeepsThirtyPercentOfTheFirstColour)
{
    Col24 color(10, 20, 30);
    blendCol24(color, Col24(200, 100, 50));
    EXPECT_EQ(color, Col24(143, 76, 44));
    Col24 white(255, 255, 255);
    blendCol24(white, Col24(0, 0, 0));
    EXPECT_EQ(white, Col24(76, 76, 76)) << "0.3f x 255 lies just below 76.5";
}

// The pixels an XOR line from a to b gives: every pixel but the end one XORed with the colour,
// the end pixel set to the colour (horizontal and vertical lines only).
void xorLineModel(plat::Surface& model, plat::Point a, plat::Point b, plat::ColorRef color)
{
    const plat::Pixel pen = plat::colorToPixel(color);
    const int32_t dx = (b.x > a.x) - (b.x < a.x), dy = (b.y > a.y) - (b.y < a.y);
    for (plat::Point p = a; !(p == b); p = {p.x + dx, p.y + dy})
        model.setPixel(p.x, p.y, model.pixel(p.x, p.y) ^ pen);
    model.setPixel(b.x, b.y, pen);
}

TEST(GdiDrawingTest, XorFramePixelsFollowTheBoxSize)
{
    struct Case {
        PosDims box;
        int lines;   // how many of top, bottom, left, right the frame has
    };
    const Case cases[] = {
        {{3, 4, 10, 0}, 1},   // cy 0: the top line only
        {{3, 4, 10, 1}, 2},   // cy 1: top and bottom
        {{3, 4, 0, 6}, 3},    // cx 0: no right edge
        {{3, 4, 10, 6}, 4},
        {{2, 2, 1, 2}, 4},
    };
    const plat::ColorRef color = plat::rgb(0xF0, 0x0F, 0x55);
    for (const Case& c : cases) {
        Canvas canvas;
        plat::Surface model(32, 32, kBackground);
        const int32_t x = c.box.x, y = c.box.y, cx = c.box.cx, cy = c.box.cy;
        const plat::Point lines[4][2] = {{{x, y}, {x + cx, y}},
                                         {{x, y + cy}, {x + cx, y + cy}},
                                         {{x, y + 1}, {x, y + cy - 1}},
                                         {{x + cx, y + 1}, {x + cx, y + cy - 1}}};
        for (int i = 0; i < c.lines; ++i)
            xorLineModel(model, lines[i][0], lines[i][1], color);
        const plat::Pen before = canvas.dc.pen();
        drawXorFrame(c.box, color, canvas.dc);
        for (int32_t py = 0; py < 32; ++py)
            for (int32_t px = 0; px < 32; ++px)
                ASSERT_EQ(canvas.at(px, py), model.pixel(px, py))
                    << "box " << x << "," << y << "," << cx << "," << cy << " pixel " << px << "," << py;
        EXPECT_EQ(canvas.dc.pen(), before);
        EXPECT_EQ(canvas.dc.mixMode(), plat::MixMode::CopyPen);
    }
}

TEST(GdiDrawingTest, XorLineTwiceRestoresAllButItsEndPixel)
{
    Canvas canvas;
    drawXorLine({2, 5}, {12, 5}, plat::rgb(1, 2, 3), canvas.dc);
    drawXorLine({2, 5}, {12, 5}, plat::rgb(1, 2, 3), canvas.dc);
    const std::vector<plat::Point> expected{{12, 5}};
    EXPECT_EQ(canvas.changed(), expected);
    EXPECT_EQ(canvas.at(12, 5), plat::rgbPixel(1, 2, 3));
}

TEST(GdiDrawingTest, FrameEdgesShareNoPixelAndCoverTheFrame)
{
    Canvas canvas;
    const plat::Rect rect{2, 3, 9, 8};
    const Col24 light(250, 250, 250), dark(5, 5, 5);
    drawTopLeftEdge(rect, light, canvas.dc);
    drawBottomRightEdge(rect, dark, canvas.dc);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const bool topRow = y == rect.top && x >= rect.left && x <= rect.right - 2;
            const bool leftColumn = x == rect.left && y >= rect.top && y <= rect.bottom - 2;
            const bool bottomRow = y == rect.bottom - 1 && x >= rect.left && x <= rect.right - 2;
            const bool rightColumn = x == rect.right - 1 && y >= rect.top && y <= rect.bottom - 1;
            ASSERT_FALSE((topRow || leftColumn) && (bottomRow || rightColumn));
            const plat::Pixel expected = (topRow || leftColumn)       ? plat::rgbPixel(250, 250, 250)
                                         : (bottomRow || rightColumn) ? plat::rgbPixel(5, 5, 5)
                                                                      : kBackground;
            ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
        }
}

TEST(GdiDrawingTest, ColouredLinesLeaveOutTheirEndPixel)
{
    Canvas canvas;
    drawHLine(1, 5, 2, Col24(9, 9, 9), canvas.dc);
    drawVLine(7, 1, 4, Col24(9, 9, 9), canvas.dc);
    drawColoredLine(10, 10, 13, 13, Col24(9, 9, 9), canvas.dc);
    const std::vector<plat::Point> expected{{7, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {7, 2}, {7, 3},
                                            {10, 10}, {11, 11}, {12, 12}};
    EXPECT_EQ(canvas.changed(), expected);
}

TEST(GdiDrawingTest, FillRectColorFillsAndOutlinesInOneColourAndRestoresTheTools)
{
    Canvas canvas;
    const plat::Pen pen = plat::Pen::solid(plat::rgb(1, 1, 1), 3);
    const plat::Brush brush = plat::Brush::solid(plat::rgb(2, 2, 2));
    canvas.dc.selectPen(pen);
    canvas.dc.selectBrush(brush);
    fillRectColor({4, 5, 10, 8}, plat::rgb(200, 100, 0), canvas.dc);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ASSERT_EQ(canvas.at(x, y), (x >= 4 && x < 10 && y >= 5 && y < 8) ? plat::rgbPixel(200, 100, 0) : kBackground);
    EXPECT_EQ(canvas.dc.pen(), pen);
    EXPECT_EQ(canvas.dc.brush(), brush);
}

TEST(GdiSelectGuardTest, SelectsBackThePreviousToolAndNothingWhenNoneWasRecorded)
{
    Canvas canvas;
    const plat::Pen original = canvas.dc.pen();
    {
        GdiSelectGuard guard(canvas.dc, plat::Pen::solid(plat::rgb(9, 9, 9), 4));
        EXPECT_TRUE(guard.hasPrevious());
        EXPECT_EQ(canvas.dc.pen().width, 4);
    }
    EXPECT_EQ(canvas.dc.pen(), original);

    const plat::Brush brush = canvas.dc.brush();
    {
        GdiSelectGuard guard(canvas.dc, plat::Brush::hollow());
        EXPECT_TRUE(canvas.dc.brush().fillsNothing());
    }
    EXPECT_EQ(canvas.dc.brush(), brush);

    const plat::Font font = canvas.dc.font();
    {
        GdiSelectGuard guard(canvas.dc, plat::Font());   // a null font selects nothing
        EXPECT_FALSE(guard.hasPrevious());
    }
    EXPECT_EQ(canvas.dc.font(), font);
    GdiSelectGuard empty;
    EXPECT_FALSE(empty.hasPrevious());
}

TEST(GdiBoxTest, RectanglesAndBoxesConvertWithSixteenBitCuts)
{
    EXPECT_EQ(rectToPosDims({-3, 4, 17, 10}), (PosDims{-3, 4, 20, 6}));
    EXPECT_EQ(posDimsToRect({-3, 4, 20, 6}), (plat::Rect{-3, 4, 17, 10}));
    EXPECT_EQ(rectToPosDims({0, 0, 70000, 40000}), (PosDims{0, 0, int16_t(70000 - 65536), int16_t(40000 - 65536)}));
    EXPECT_EQ(posDimsToRect({32767, 32767, 32767, 1}), (plat::Rect{32767, 32767, 65534, 32768}));
}

using GdiWindowTest = plat::testing::GuiTest;

TEST_F(GdiWindowTest, WindowSizesPlacesAndVisibility)
{
    plat::CreateParams params;
    params.style = plat::ws::caption | plat::ws::border;
    params.rect = {10, 10, 210, 110};
    const plat::WindowHandle window = plat::createWindow(params);
    ASSERT_TRUE(window);
    int32_t width = -1, height = -1;
    getNonClientDims(window, width, height);
    const plat::FrameInsets insets = plat::frameInsets(params.style, 0);
    EXPECT_EQ(width, insets.left + insets.right);
    EXPECT_EQ(height, insets.top + insets.bottom);
    EXPECT_GT(height, 0);

    moveWindowNoZ(window, {20, 30, 120, 90});
    plat::Rect placed;
    ASSERT_TRUE(plat::windowPlacement(window, placed));
    EXPECT_EQ(placed, (plat::Rect{20, 30, 120, 90}));

    showWindowFlag(window, true);
    EXPECT_TRUE(plat::isWindowVisible(window));
    showWindowFlag(window, false);
    EXPECT_FALSE(plat::isWindowVisible(window));

    plat::CreateParams other = params;
    const plat::WindowHandle second = plat::createWindow(other);
    vn::bringWindowToTop(window);
    EXPECT_EQ(plat::topLevelWindows().front(), window);
    vn::bringWindowToTop(second);
    EXPECT_EQ(plat::topLevelWindows().front(), second);

    getNonClientDims(plat::WindowHandle(999999), width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(getScreenDims().width, int16_t(plat::systemMetric(plat::sm::cxScreen)));
    EXPECT_GT(getScreenDims().height, 0);
}

TEST_F(GdiWindowTest, KeyStatesAreExactlyOneOrZero)
{
    plat::testing::makeWindow(nullptr, plat::ws::popup | plat::ws::visible, {0, 0, 50, 50});
    struct Key {
        uint8_t code;
        int (*test)();
    };
    const Key keys[] = {{plat::vk::shift, isShiftDown}, {plat::vk::control, isCtrlDown},
                        {plat::vk::menu, isAltDown}, {plat::vk::space, isSpaceDown}};
    for (const Key& key : keys) {
        plat::injectKey(key.code, plat::Press::Down);
        pump();
        EXPECT_EQ(key.test(), 1) << int(key.code);
        for (const Key& other : keys)
            if (other.code != key.code) {
                EXPECT_EQ(other.test(), 0);
            }
        plat::injectKey(key.code, plat::Press::Up);
        pump();
        EXPECT_EQ(key.test(), 0) << int(key.code);
    }
}

TEST(WaitCursorTest, ShowsTheWaitCursorAndUnwindsAsAStack)
{
    const plat::Cursor* arrow = plat::standardCursor(plat::CursorShape::Arrow);
    const plat::Cursor* wait = plat::standardCursor(plat::CursorShape::Wait);
    const plat::Cursor* cross = plat::standardCursor(plat::CursorShape::Cross);
    plat::setCursor(arrow);
    {
        WaitCursor outer;
        EXPECT_EQ(plat::currentCursor(), wait);
        plat::setCursor(cross);
        {
            WaitCursor inner;
            EXPECT_EQ(plat::currentCursor(), wait);
        }
        EXPECT_EQ(plat::currentCursor(), cross);
    }
    EXPECT_EQ(plat::currentCursor(), arrow);
}

} // namespace
} // namespace vn
