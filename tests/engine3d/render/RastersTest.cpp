// Float rasters: the row layout of HImage (blocks of 16 rows, the highest rows first, even and
// 16-byte aligned rows), the line rasteriser, resolving with its rounding and hole filling, the
// swarm tile raster that clears itself while it resolves, the wireframe adapter, and the
// floating-point mode guard.
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/Rasters.h"

#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <xmmintrin.h>

namespace vn::e3d {
namespace {

const Vect4 kOne{1, 1, 1, 1};

std::unique_ptr<Picture24> makePicture(int16_t width, int16_t height)
{
    return std::unique_ptr<Picture24>(ConcretePictureFactory::shared().createPicture({width, height}));
}

Col24 pixelOf(Picture24& picture, int x, int y)
{
    Col24 colour;
    picture.getPixel({int16_t(x), int16_t(y)}, colour);
    return colour;
}

TEST(HImage, RowsComeInBlocksOfSixteenFromTheTop)
{
    HImage tall({7, 5000});
    EXPECT_EQ(tall.height, 4096);
    EXPECT_EQ(tall.maxY, 4095);
    EXPECT_EQ(tall.rowLength, 8);
    HImage image({3, 20});
    EXPECT_EQ(image.rowLength, 4);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.row(y)) % 16, 0u) << y;
    // Rows 19 .. 4 lie in the first block, downwards in memory; rows 3 .. 0 in the second.
    for (int y = 18; y >= 4; --y)
        EXPECT_EQ(image.row(y), image.row(y + 1) + 4) << y;
    for (int y = 2; y >= 0; --y)
        EXPECT_EQ(image.row(y), image.row(y + 1) + 4) << y;
    HImage empty({0, 10});
    EXPECT_EQ(empty.height, 0);
    empty.fill(kOne, true);
}

TEST(HImage, LinesAddTheirValueToEveryPixelTheyPass)
{
    HImage image({8, 8});
    image.fill({}, false);
    image.drawLine({2, 5}, {6, 5}, kOne);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(image.row(5)[x].x, x >= 2 && x <= 6 ? 1 : 0) << x;
    image.drawLine({6, 5}, {2, 5}, kOne);
    for (int x = 2; x <= 6; ++x)
        EXPECT_EQ(image.row(5)[x].y, 2) << "drawn twice, either way";
    EXPECT_EQ(image.row(4)[3].x, 0);

    HImage steep({4, 4});
    steep.fill({}, false);
    steep.drawLine({0, 0}, {1, 3}, kOne);   // x = 0, 1/3, 2/3, 1 truncated
    int touched = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            touched += steep.row(y)[x].x != 0;
    EXPECT_EQ(touched, 4);
    EXPECT_EQ(steep.row(0)[0].x, 1);
    EXPECT_EQ(steep.row(1)[0].x, 1);
    EXPECT_EQ(steep.row(2)[0].x, 1);
    EXPECT_EQ(steep.row(3)[1].x, 1);
    // A single point, and a line leaving the raster: only the pixels on it are drawn.
    steep.drawLine({3, 3}, {3, 3}, kOne);
    EXPECT_EQ(steep.row(3)[3].x, 1);
    steep.drawLine({-5, 2}, {10, 2}, kOne);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(steep.row(2)[x].x, x == 0 ? 2 : 1);
}

TEST(HImage, AWireframePixelResolvesToItsShareOfTheWeight)
{
    const float k = 0.501f / (0.001f + 0.5f);
    HImage image({4, 3});
    WireFrameHImage wires(image, k);
    EXPECT_EQ(wires.getDims(), (Dims{4, 3}));
    wires.clear();
    wires.drawLine({0, 1}, {3, 1});
    auto picture = makePicture(4, 3);
    image.resolve({0, 0, 4, 3}, 255.99f, {0, 0}, true, *picture);
    const int lit = int(std::min(255.99f / (k + 1), 255.0f) + 0.5f);
    EXPECT_NEAR(pixelOf(*picture, 2, 1).red, lit, 1);
    EXPECT_EQ(pixelOf(*picture, 2, 1).red, pixelOf(*picture, 2, 1).blue);
    EXPECT_EQ(pixelOf(*picture, 2, 0).red, 0) << "background alone resolves to black";
    // A coloured line: (weight, blue, green, red).
    wires.setColour({0.6f, 0, 0, 0.6f});
    wires.drawLine({0, 2}, {0, 2});
    image.resolve({0, 2, 1, 1}, 255.99f, {0, 2}, true, *picture);
    EXPECT_EQ(pixelOf(*picture, 0, 2).red, 96);   // 0.6 x 255.99 / (1 + 0.6)
    EXPECT_EQ(pixelOf(*picture, 0, 2).blue, 0);
    // The area test sees the background weight.
    EXPECT_TRUE(wires.isAreaTouched({0, 0, 2, 2}));
    HImage blank({4, 4});
    WireFrameHImage none(blank, 0);
    none.clear();
    EXPECT_FALSE(none.isAreaTouched({0, 0, 4, 4}));
    blank.drawLine({1, 1}, {1, 1}, {1e-19f, 0, 0, 0});
    EXPECT_TRUE(none.isAreaTouched({0, 0, 2, 2}));
    EXPECT_FALSE(none.isAreaTouched({2, 2, 2, 2}));
}

TEST(HImage, ResolvingRoundsAsAskedAndPlacesTheRectangle)
{
    HImage image({2, 2});
    image.fill({1, 0.25f, 0.5f, 0.999f}, false);   // 63.9975, 127.995, 255.74 for 255.99
    auto picture = makePicture(4, 4);
    {
        FloatModeGuard down(kRenderFloatMode);
        image.resolve({0, 0, 2, 2}, 255.99f, {2, 1}, false, *picture);
        EXPECT_EQ(currentFloatMode() & 0xFFC0u, kRenderFloatMode & 0xFFC0u);
    }
    EXPECT_EQ(pixelOf(*picture, 2, 1), Col24(255, 127, 63));
    EXPECT_EQ(pixelOf(*picture, 3, 2), Col24(255, 127, 63));
    EXPECT_EQ(pixelOf(*picture, 1, 1), Col24(0, 0, 0));
    image.resolve({0, 0, 1, 1}, 255.99f, {0, 0}, true, *picture);
    EXPECT_EQ(pixelOf(*picture, 0, 0), Col24(255, 128, 64));
}

TEST(HImage, HolesAreFilledFromTheirNeighbours)
{
    HImage image({12, 12});
    image.fill({}, false);
    // One weighted pixel next to the hole at (5, 5): the hole takes its colour.
    image.row(6)[5] = {2, 0, 0, 2};
    auto picture = makePicture(12, 12);
    image.resolveFilled({0, 0, 12, 12}, 255.99f, {0, 0}, true, *picture);
    EXPECT_EQ(pixelOf(*picture, 5, 5), Col24(255, 0, 0));
    EXPECT_EQ(pixelOf(*picture, 5, 6), Col24(255, 0, 0));
    // From (9, 10) the weighted pixel (5, 6) is a corner of the fourth ring: it counts twice.
    Vect4 pixel;
    image.gatherNeighbours(9, 10, kEmptyWeight, pixel);
    EXPECT_EQ(pixel.x, 4);
    // Nothing within four rings: mid grey.
    HImage empty({12, 12});
    empty.fill({}, false);
    empty.gatherNeighbours(5, 5, kEmptyWeight, pixel);
    EXPECT_EQ(pixel.x, 1);
    EXPECT_EQ(pixel.y, 0.5f);
    empty.resolveFilled({0, 0, 1, 1}, 255.99f, {0, 0}, true, *picture);
    EXPECT_EQ(pixelOf(*picture, 0, 0), Col24(128, 128, 128));
    // A raster without an inner part gives grey as well.
    HImage thin({2, 2});
    thin.fill({}, false);
    thin.gatherNeighbours(0, 0, kEmptyWeight, pixel);
    EXPECT_EQ(pixel.x, 1);
}

TEST(HImage, TheRingsStopAtTheFirstThatReachesTheThreshold)
{
    HImage image({12, 12});
    image.fill({}, false);
    image.row(4)[4] = {1, 1, 0, 0};   // in step 2 of (5, 5): (x - 1, y - 1)
    image.row(7)[5] = {5, 0, 0, 5};   // ring 2: not reached
    Vect4 pixel;
    image.gatherNeighbours(5, 5, kEmptyWeight, pixel);
    EXPECT_EQ(pixel.x, 1);
    EXPECT_EQ(pixel.y, 1);
    // Step 1 clamps into the inner part: from (0, 0) the pixel (1, 1) counts four times.
    HImage corner({6, 6});
    corner.fill({}, false);
    corner.row(1)[1] = {1, 0, 1, 0};
    corner.gatherNeighbours(0, 0, kEmptyWeight, pixel);
    EXPECT_EQ(pixel.x, 4);
}

TEST(TileRaster, ResolvingClearsTheWholeRaster)
{
    TileRaster tile;
    ASSERT_TRUE(tile.isValid());
    tile.fill({2, 0, 0, 0});
    tile.row(10)[20] = {1, 1, 0.5f, 0.25f};
    auto picture = makePicture(8, 8);
    const Vect4 clear{0, 0, 0, 0};
    tile.resolveAndClear({20, 10, 3, 2}, 255.99f, {1, 1}, *picture, clear);
    EXPECT_EQ(pixelOf(*picture, 1, 1), Col24(64, 128, 255));
    EXPECT_EQ(pixelOf(*picture, 2, 1), Col24(0, 0, 0));
    for (int y = 0; y < kTileRasterSide; ++y)
        for (int x = 0; x < kTileRasterSide; ++x)
            ASSERT_EQ(tile.row(y)[x].x, 0) << x << ", " << y;
}

TEST(FloatModeGuard, RestoresTheCallersModeOnEveryExit)
{
    const uint32_t before = currentFloatMode();
    try {
        FloatModeGuard guard(kRenderFloatMode);
        EXPECT_EQ(currentFloatMode() & 0xFFC0u, kRenderFloatMode & 0xFFC0u);
        // Round down: conversions of -0.5 and 0.5 give -1 and 0.
        EXPECT_EQ(_mm_cvtss_si32(_mm_set_ss(-0.5f)), -1);
        EXPECT_EQ(_mm_cvtss_si32(_mm_set_ss(1.5f)), 1);
        throw std::runtime_error("leaves the render");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(currentFloatMode(), before);
    EXPECT_EQ(_mm_cvtss_si32(_mm_set_ss(1.5f)), 2);
}

} // namespace
} // namespace vn::e3d
