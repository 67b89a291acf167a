#include "platform/draw/DeviceContext.h"
#include "PixelArt.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace plat {
namespace {

using test::pictureOf;
using test::rows;

constexpr ColorRef black = rgb(0, 0, 0);
constexpr ColorRef white = rgb(255, 255, 255);
constexpr ColorRef grey = rgb(128, 128, 128);
const std::map<Pixel, char> legend = {
    {colorToPixel(white), '.'}, {colorToPixel(black), '#'}, {colorToPixel(grey), 'o'}};

struct PictureCase {
    const char* name;
    int32_t width;
    int32_t height;
    std::function<void(DeviceContext&)> draw;
    std::string expected;
};

// Each case draws on a white surface with a black one-pixel pen and a grey brush.
TEST(RasterTest, PrimitivesDrawTheExpectedPixels)
{
    const std::vector<PictureCase> cases = {
        {"horizontal line leaves out its end pixel", 7, 1, [](DeviceContext& dc) { dc.moveTo(1, 0); dc.lineTo(5, 0); },
         rows(".####..")},
        {"leftward line leaves out its end pixel", 7, 1, [](DeviceContext& dc) { dc.moveTo(5, 0); dc.lineTo(1, 0); },
         rows("..####.")},
        {"vertical lines both ways", 2, 5,
         [](DeviceContext& dc) {
             dc.moveTo(0, 0);
             dc.lineTo(0, 3);
             dc.moveTo(1, 4);
             dc.lineTo(1, 1);
         },
         rows("#.", "#.", "##", ".#", ".#")},
        {"diagonal", 5, 5, [](DeviceContext& dc) { dc.moveTo(0, 0); dc.lineTo(4, 4); },
         rows("#....", ".#...", "..#..", "...#.", ".....")},
        {"shallow slope rounds to the nearest row", 7, 3, [](DeviceContext& dc) { dc.moveTo(0, 0); dc.lineTo(6, 2); },
         rows("##.....", "..###..", ".....#.")},
        {"steep slope", 3, 7, [](DeviceContext& dc) { dc.moveTo(2, 6); dc.lineTo(0, 0); },
         rows("...", "#..", ".#.", ".#.", ".#.", "..#", "..#")},
        {"zero-length line draws nothing", 3, 3, [](DeviceContext& dc) { dc.moveTo(1, 1); dc.lineTo(1, 1); },
         rows("...", "...", "...")},
        {"polyline joins are drawn once, last end left out", 5, 4,
         [](DeviceContext& dc) { dc.polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}); },
         rows("#####", "....#", "....#", ".####")},
        {"rectangle: pen outline inside, brush within", 6, 5, [](DeviceContext& dc) { dc.rectangle(1, 1, 5, 5); },
         rows("......", ".####.", ".#oo#.", ".#oo#.", ".####.")},
        {"reversed corners are the same rectangle", 6, 5, [](DeviceContext& dc) { dc.rectangle(5, 5, 1, 1); },
         rows("......", ".####.", ".#oo#.", ".#oo#.", ".####.")},
        {"rectangle with a null pen fills one less each way", 5, 4,
         [](DeviceContext& dc) {
             dc.selectPen(Pen::null());
             dc.rectangle(0, 0, 4, 4);
         },
         rows("ooo..", "ooo..", "ooo..", ".....")},
        {"rectangle with a hollow brush is only the outline", 4, 4,
         [](DeviceContext& dc) {
             dc.selectBrush(Brush::hollow());
             dc.rectangle(0, 0, 4, 4);
         },
         rows("####", "#..#", "#..#", "####")},
        {"one-colour rectangle covers exactly l..r-1 x t..b-1", 5, 4,
         [](DeviceContext& dc) {
             dc.selectPen(Pen::solid(grey));
             dc.rectangle(1, 1, 4, 3);
         },
         rows(".....", ".ooo.", ".ooo.", ".....")},
        {"fill, frame and invert", 6, 4,
         [](DeviceContext& dc) {
             dc.fillRect({0, 0, 3, 2}, Brush::solid(grey));
             dc.frameRect({3, 0, 6, 4}, Brush::solid(black));
             dc.invertRect({0, 3, 2, 4});
         },
         rows("ooo###", "ooo#.#", "...#.#", "##.###")},
        {"empty and hollow fills draw nothing", 3, 2,
         [](DeviceContext& dc) {
             dc.fillRect({2, 0, 1, 2}, Brush::solid(black));
             dc.fillRect({0, 0, 3, 2}, Brush::hollow());
             dc.frameRect({0, 0, 0, 2}, Brush::solid(black));
         },
         rows("...", "...")},
        {"set pixel ignores the mix mode", 3, 1,
         [](DeviceContext& dc) {
             dc.setMixMode(MixMode::XorPen);
             dc.setPixel(1, 0, black);
         },
         rows(".#.")},
        {"wide pen: round ends reach past both points", 10, 7,
         [](DeviceContext& dc) {
             dc.selectPen(Pen::solid(black, 3));
             dc.moveTo(2, 3);
             dc.lineTo(7, 3);
         },
         rows("..........", "..........", ".########.", ".########.", ".########.", "..........", "..........")},
        {"wide pen of five: a round dot", 7, 7,
         [](DeviceContext& dc) {
             dc.selectPen(Pen::solid(black, 5));
             dc.moveTo(3, 3);
             dc.lineTo(3, 3);
         },
         rows(".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", ".......")},
    };
    for (const PictureCase& c : cases) {
        Surface surface(c.width, c.height, colorToPixel(white));
        DeviceContext dc(surface);
        dc.selectPen(Pen::solid(black));
        dc.selectBrush(Brush::solid(grey));
        c.draw(dc);
        EXPECT_EQ(pictureOf(surface, legend), c.expected) << c.name;
    }
}

std::set<std::pair<int, int>> linePixels(Point a, Point b)
{
    Surface surface(40, 40, 0);
    DeviceContext dc(surface);
    dc.selectPen(Pen::solid(white));
    dc.moveTo(a);
    dc.lineTo(b);
    std::set<std::pair<int, int>> set;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (surface.pixel(x, y))
                set.insert({x, y});
    return set;
}

TEST(RasterTest, LinesChooseTheSamePixelsInBothDirections)
{
    const std::pair<Point, Point> lines[] = {
        {{0, 0}, {4, 1}}, {{3, 5}, {30, 17}}, {{30, 2}, {1, 9}}, {{5, 5}, {8, 35}}, {{20, 20}, {0, 0}}, {{2, 30}, {38, 1}}};
    for (auto [a, b] : lines) {
        auto forward = linePixels(a, b), backward = linePixels(b, a);
        EXPECT_FALSE(forward.count({b.x, b.y})) << "end pixel drawn";
        EXPECT_TRUE(forward.count({a.x, a.y})) << "start pixel missing";
        forward.insert({b.x, b.y});
        backward.insert({a.x, a.y});
        EXPECT_EQ(forward, backward) << a.x << "," << a.y << " - " << b.x << "," << b.y;
        // One pixel per step along the longer axis.
        EXPECT_EQ(forward.size(), size_t(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1));
    }
}

// Lines take a shorter way when the clip is one rectangle; both ways choose the same pixels.
TEST(RasterTest, LinesAreTheSameThroughOneOrManyClipRectangles)
{
    Surface simple(40, 40, 0), split(40, 40, 0);
    DeviceContext a(simple), b(split);
    b.excludeClipRect({39, 39, 40, 40}); // the clip becomes two rectangles
    ASSERT_GT(b.clipRegion().rects().size(), 1u);
    for (DeviceContext* dc : {&a, &b}) {
        dc->selectPen(Pen::solid(rgb(1, 2, 3)));
        dc->setMixMode(MixMode::XorPen);
        dc->polyline({{0, 0}, {37, 12}, {3, 38}, {20, -9}, {50, 30}, {0, 0}});
    }
    EXPECT_TRUE(std::equal(simple.data(), simple.data() + 40 * 40, split.data()));
}

// Copy drawing of a wide polyline writes overlapping joins twice, XOR drawing merges them
// first: both cover the same pixels.
TEST(RasterTest, WidePolylineCoversTheSamePixelsInEveryMode)
{
    const std::vector<Point> wire = {{3, 3}, {30, 8}, {12, 35}, {36, 36}, {3, 3}};
    Surface copied(40, 40, 0), xored(40, 40, 0);
    DeviceContext a(copied), b(xored);
    for (DeviceContext* dc : {&a, &b})
        dc->selectPen(Pen::solid(rgb(255, 255, 255), 7));
    b.setMixMode(MixMode::XorPen);
    a.polyline(wire);
    b.polyline(wire);
    EXPECT_TRUE(std::equal(copied.data(), copied.data() + 40 * 40, xored.data()));
    EXPECT_GT(std::count(copied.data(), copied.data() + 40 * 40, 0xFFFFFFu), 300);
}

TEST(RasterTest, XorDrawingTwiceRestoresThePicture)
{
    Surface surface(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            surface.setPixel(x, y, rgbPixel(uint8_t(x * 8), uint8_t(y * 8), uint8_t(x ^ y)));
    const Surface original = surface;
    DeviceContext dc(surface);
    dc.setMixMode(MixMode::XorPen);
    auto drawAll = [&] {
        dc.selectPen(Pen::solid(rgb(255, 0, 255)));
        dc.moveTo(1, 1);
        dc.lineTo(30, 17);
        dc.polyline({{2, 30}, {10, 3}, {25, 28}, {2, 30}});
        dc.selectBrush(Brush::solid(rgb(0, 255, 0)));
        dc.rectangle(4, 4, 20, 12);
        dc.selectPen(Pen::solid(rgb(40, 50, 60), 5));
        dc.polyline({{3, 20}, {16, 24}, {28, 8}, {20, 4}});
        dc.selectPen(Pen::solid(rgb(90, 0, 7), 4));
        dc.rectangle(8, 14, 26, 30);
    };
    drawAll();
    EXPECT_FALSE(std::equal(surface.data(), surface.data() + 32 * 32, original.data()));
    drawAll();
    EXPECT_TRUE(std::equal(surface.data(), surface.data() + 32 * 32, original.data()));
}

// Mix modes against one destination and pen: each mode's formula per bit.
TEST(RasterTest, MixModesTable)
{
    const Pixel d = 0x00F0CC0Fu, p = 0x00AA55FFu;
    const std::pair<MixMode, Pixel> table[] = {
        {MixMode::Black, 0},
        {MixMode::NotMergePen, ~(d | p) & 0xFFFFFF},
        {MixMode::MaskNotPen, d & ~p & 0xFFFFFF},
        {MixMode::NotCopyPen, ~p & 0xFFFFFF},
        {MixMode::MaskPenNot, p & ~d & 0xFFFFFF},
        {MixMode::Not, ~d & 0xFFFFFF},
        {MixMode::XorPen, d ^ p},
        {MixMode::NotMaskPen, ~(d & p) & 0xFFFFFF},
        {MixMode::MaskPen, d & p},
        {MixMode::NotXorPen, ~(d ^ p) & 0xFFFFFF},
        {MixMode::Nop, d},
        {MixMode::MergeNotPen, (d | ~p) & 0xFFFFFF},
        {MixMode::CopyPen, p},
        {MixMode::MergePenNot, (p | ~d) & 0xFFFFFF},
        {MixMode::MergePen, d | p},
        {MixMode::White, 0xFFFFFF},
    };
    for (auto [mode, expected] : table) {
        Surface surface(3, 1, d);
        DeviceContext dc(surface);
        dc.selectPen(Pen::solid(pixelToColor(p)));
        dc.setMixMode(mode);
        dc.moveTo(0, 0);
        dc.lineTo(2, 0);
        EXPECT_EQ(surface.pixel(0, 0), expected) << "mode " << int(mode);
        EXPECT_EQ(surface.pixel(2, 0), d) << "end pixel, mode " << int(mode);
    }
}

// The XOR line of the wire and zoom feedback: the line in XOR, then the end pixel set in the
// colour. Drawn twice, the line is gone and the end pixel stays.
TEST(RasterTest, XorLineWithEndPixelThenFrameEdges)
{
    Surface surface(6, 1, colorToPixel(black));
    DeviceContext dc(surface);
    dc.selectPen(Pen::solid(white));
    auto drawXorLine = [&] {
        dc.setMixMode(MixMode::XorPen);
        dc.moveTo(1, 0);
        dc.lineTo(4, 0);
        dc.setPixel(4, 0, white);
        dc.setMixMode(MixMode::CopyPen);
    };
    drawXorLine();
    EXPECT_EQ(pictureOf(surface, legend), rows("#....#"));
    drawXorLine();
    EXPECT_EQ(pictureOf(surface, legend), rows("####.#"));
    Surface frame(6, 5, 0);
    DeviceContext frameDc(frame);
    frameDc.setMixMode(MixMode::XorPen);
    frameDc.selectPen(Pen::solid(rgb(1, 0, 0)));
    // Top-left edge then bottom-right edge of (0, 0, 6, 5): together the outline, each pixel once.
    frameDc.moveTo(4, 0);
    frameDc.lineTo(0, 0);
    frameDc.lineTo(0, 4);
    frameDc.moveTo(0, 4);
    frameDc.lineTo(5, 4);
    frameDc.lineTo(5, -1);
    EXPECT_EQ(pictureOf(frame, {{0, '.'}, {rgbPixel(1, 0, 0), '1'}}), rows("111111", "1....1", "1....1", "1....1", "111111"));
}

TEST(RasterTest, ClippingLimitsEveryPrimitive)
{
    Surface surface(8, 4, colorToPixel(white));
    DeviceContext dc(surface);
    dc.excludeClipRect({2, 0, 4, 4});
    dc.intersectClipRect({0, 1, 8, 4});
    dc.fillRect({0, 0, 8, 4}, Brush::solid(grey));
    dc.selectPen(Pen::solid(black));
    dc.moveTo(0, 3);
    dc.lineTo(8, 3);
    EXPECT_EQ(dc.setPixel(3, 1, black), invalidColor);
    EXPECT_EQ(dc.pixel(0, 0), invalidColor);
    EXPECT_EQ(dc.pixel(0, 1), grey);
    EXPECT_EQ(pictureOf(surface, legend), rows("........", "oo..oooo", "oo..oooo", "##..####"));
    EXPECT_EQ(dc.clipBox(), (Rect{0, 1, 8, 4}));
}

TEST(RasterTest, OriginAndDeviceClipPlaceAWindowOnTheSurface)
{
    Surface surface(8, 6, colorToPixel(white));
    // A child window whose client (0, 0) lies at (2, 1) and whose visible part is 4 x 3.
    DeviceContext dc(surface, {2, 1}, Region(Rect{2, 1, 6, 4}));
    dc.fillRect({-5, -5, 50, 50}, Brush::solid(grey));
    dc.selectPen(Pen::solid(black));
    dc.moveTo(0, 0);
    dc.lineTo(3, 0);
    dc.setPixel(3, 2, black);
    EXPECT_EQ(dc.clipBox(), (Rect{0, 0, 4, 3}));
    EXPECT_EQ(pictureOf(surface, legend), rows("........", "..###o..", "..oooo..", "..ooo#..", "........", "........"));
    // Clip regions given by the caller are in client coordinates.
    Region spared(Rect{0, 0, 1, 1});
    dc.selectClipRegion(&spared);
    dc.fillRect({0, 0, 4, 3}, Brush::solid(white));
    EXPECT_EQ(surface.pixel(2, 1), colorToPixel(white));
    EXPECT_EQ(surface.pixel(3, 1), colorToPixel(black));
    dc.selectClipRegion(nullptr);
    EXPECT_EQ(dc.clipBox(), (Rect{0, 0, 4, 3}));
}

TEST(RasterTest, BadInputDoesNotCrash)
{
    Surface surface(16, 16, 0);
    DeviceContext dc(surface);
    dc.moveTo(INT32_MIN, INT32_MIN);
    dc.lineTo(INT32_MAX, INT32_MAX);
    dc.lineTo(INT32_MIN, 5);
    dc.rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    dc.selectPen(Pen::solid(white, INT32_MAX));
    dc.lineTo(3, 3);
    dc.rectangle(INT32_MIN, 0, INT32_MAX, 3);
    dc.selectPen(Pen::solid(white, -4));
    dc.lineTo(9, 9);
    dc.fillRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, Brush::solid(white));
    dc.invertRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    dc.setPixel(INT32_MAX, INT32_MIN, white);
    EXPECT_EQ(dc.pixel(INT32_MIN, 0), invalidColor);
    EXPECT_EQ(dc.setMixMode(MixMode(99)), MixMode::CopyPen);
    EXPECT_EQ(dc.mixMode(), MixMode::CopyPen);

    // A surface that was refused has no pixels to draw on.
    Surface none(0, 0);
    DeviceContext empty(none);
    empty.moveTo(0, 0);
    empty.lineTo(10, 10);
    empty.rectangle(0, 0, 5, 5);
    EXPECT_EQ(empty.pixel(0, 0), invalidColor);
    EXPECT_TRUE(empty.clipBox().isEmpty());
}

} // namespace
} // namespace plat
