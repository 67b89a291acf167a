#include "platform/draw/DeviceContext.h"
#include "platform/draw/RasterOps.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

constexpr Pixel background = 0x00102030;

// A picture whose pixel (column, row from the top) is a colour no other pixel has.
Pixel pictureColor(int32_t column, int32_t rowFromTop)
{
    return rgbPixel(uint8_t(40 + column * 20), uint8_t(200 - rowFromTop * 30), uint8_t(column * 7 + rowFromTop));
}

struct Dib {
    DibHeader header;
    std::vector<uint8_t> bits;
};

// A bottom-up (or top-down) picture of pictureColor pixels.
Dib makeDib(int32_t width, int32_t height, uint16_t bitCount = 24, bool topDown = false)
{
    Dib dib;
    dib.header.width = width;
    dib.header.height = topDown ? -height : height;
    dib.header.bitCount = bitCount;
    size_t stride = dibRowBytes(width, bitCount);
    dib.bits.assign(stride * size_t(height), 0);
    for (int32_t stored = 0; stored < height; ++stored) {
        int32_t fromTop = topDown ? stored : height - 1 - stored;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = dib.bits.data() + size_t(stored) * stride + size_t(x) * (bitCount / 8);
            Pixel c = pictureColor(x, fromTop);
            p[0] = pixelBlue(c);
            p[1] = pixelGreen(c);
            p[2] = pixelRed(c);
        }
    }
    return dib;
}

TEST(RasterBlitTest, RowsArePaddedToWholeWords)
{
    EXPECT_EQ(dibRowBytes(1, 24), 4u);
    EXPECT_EQ(dibRowBytes(4, 24), 12u);
    EXPECT_EQ(dibRowBytes(5, 24), 16u);
    EXPECT_EQ(dibRowBytes(3, 32), 12u);
    EXPECT_EQ(dibRowBytes(0, 24), 0u);
}

TEST(RasterBlitTest, WholePictureRoundTripsThroughTheSurface)
{
    for (uint16_t bits : {uint16_t(24), uint16_t(32)}) {
        for (bool topDown : {false, true}) {
            Dib dib = makeDib(5, 3, bits, topDown);
            Surface surface(9, 6, background);
            DeviceContext dc(surface);
            EXPECT_EQ(dc.setDibBitsToDevice(2, 1, 5, 3, 0, 0, 0, 3, dib.bits, dib.header), 3);
            // Read back into a bottom-up picture with the same layout and padding.
            std::vector<uint8_t> back(dibRowBytes(5, bits) * 3, 0);
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 5; ++x) {
                    int32_t stored = topDown ? y : 2 - y;
                    uint8_t* p = back.data() + size_t(stored) * dibRowBytes(5, bits) + size_t(x) * (bits / 8);
                    Pixel c = surface.pixel(2 + x, 1 + y);
                    p[0] = pixelBlue(c);
                    p[1] = pixelGreen(c);
                    p[2] = pixelRed(c);
                }
            EXPECT_EQ(back, dib.bits) << bits << (topDown ? " top-down" : " bottom-up");
            EXPECT_EQ(surface.pixel(1, 1), background);
            EXPECT_EQ(surface.pixel(7, 1), background);
            EXPECT_EQ(surface.pixel(2, 4), background);
        }
    }
}

TEST(RasterBlitTest, SourceRectangleCountsFromTheBottomLeft)
{
    Dib dib = makeDib(4, 4);
    Surface surface(6, 6, background);
    DeviceContext dc(surface);
    // Two columns from column 1, two rows starting one row above the bottom: picture rows
    // 1 and 2 from the top.
    dc.setDibBitsToDevice(0, 0, 2, 2, 1, 1, 0, 4, dib.bits, dib.header);
    EXPECT_EQ(surface.pixel(0, 0), pictureColor(1, 1));
    EXPECT_EQ(surface.pixel(1, 1), pictureColor(2, 2));
    EXPECT_EQ(surface.pixel(2, 0), background);
    EXPECT_EQ(surface.pixel(0, 2), background);
}

TEST(RasterBlitTest, PartsOutsideThePictureOrTheSurfaceAreLeftAlone)
{
    Dib dib = makeDib(3, 3);
    Surface surface(4, 4, background);
    DeviceContext dc(surface, {1, 1}, Region(Rect{0, 0, 4, 4}));
    // Client (-2, -2) is surface (-1, -1): one row and column fall off the surface; the
    // source asks for two columns and rows more than the picture has.
    dc.setDibBitsToDevice(-2, -2, 5, 5, 0, -2, 0, 3, dib.bits, dib.header);
    // Destination row j shows picture row (from the bottom) -2 + 4 - j: rows j >= 2 are
    // below the picture.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            int32_t column = x + 1, j = y + 1, fromBottom = -2 + 4 - j;
            bool inside = column < 3 && fromBottom >= 0 && fromBottom < 3;
            EXPECT_EQ(surface.pixel(x, y), inside ? pictureColor(column, 2 - fromBottom) : background) << x << "," << y;
        }
}

TEST(RasterBlitTest, BandsAndShortBufferDrawOnlyTheRowsGiven)
{
    Dib dib = makeDib(2, 4);
    size_t stride = dibRowBytes(2, 24);
    // Only stored rows 1 and 2 (from the bottom) are passed.
    std::vector<uint8_t> band(dib.bits.begin() + ptrdiff_t(stride), dib.bits.begin() + ptrdiff_t(3 * stride));
    Surface surface(2, 4, background);
    DeviceContext dc(surface);
    EXPECT_EQ(dc.setDibBitsToDevice(0, 0, 2, 4, 0, 0, 1, 2, band, dib.header), 2);
    EXPECT_EQ(surface.pixel(0, 0), background);
    EXPECT_EQ(surface.pixel(0, 1), pictureColor(0, 1));
    EXPECT_EQ(surface.pixel(1, 2), pictureColor(1, 2));
    EXPECT_EQ(surface.pixel(0, 3), background);

    Surface shortSurface(2, 4, background);
    DeviceContext shortDc(shortSurface);
    std::span<const uint8_t> truncated(dib.bits.data(), stride + 3); // the bottom row and a bit
    shortDc.setDibBitsToDevice(0, 0, 2, 4, 0, 0, 0, 4, truncated, dib.header);
    EXPECT_EQ(shortSurface.pixel(0, 3), pictureColor(0, 3));
    EXPECT_EQ(shortSurface.pixel(0, 2), background);
}

TEST(RasterBlitTest, UnusableHeadersDrawNothing)
{
    Dib dib = makeDib(2, 2);
    Surface surface(4, 4, background);
    DeviceContext dc(surface);
    auto refused = [&](auto change) {
        DibHeader header = dib.header;
        change(header);
        return dc.setDibBitsToDevice(0, 0, 2, 2, 0, 0, 0, 2, dib.bits, header) == 0;
    };
    EXPECT_TRUE(refused([](DibHeader& h) { h.bitCount = 8; }));
    EXPECT_TRUE(refused([](DibHeader& h) { h.compression = 1; }));
    EXPECT_TRUE(refused([](DibHeader& h) { h.width = 0; }));
    EXPECT_TRUE(refused([](DibHeader& h) { h.height = 0; }));
    EXPECT_TRUE(refused([](DibHeader& h) { h.size = 12; }));
    EXPECT_TRUE(refused([](DibHeader& h) { h.width = INT32_MAX; }));
    EXPECT_TRUE(refused([](DibHeader& h) { h.height = INT32_MIN; }));
    EXPECT_EQ(surface.pixel(0, 0), background);
    // A header promising more rows than the bytes hold draws what is there.
    DibHeader tall = dib.header;
    tall.height = 100000;
    dc.setDibBitsToDevice(0, 0, 4, 4, 0, 0, 0, 100000, dib.bits, tall);
    dc.setDibBitsToDevice(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, 0, 2, dib.bits, dib.header);
    dc.setDibBitsToDevice(0, 0, 2, 2, 0, 0, 0, 2, {}, dib.header);
}

TEST(RasterBlitTest, StretchScalesAndMirrorsByNearestPixel)
{
    Dib dib = makeDib(2, 2);
    Surface surface(5, 5, background);
    DeviceContext dc(surface);
    EXPECT_EQ(dc.stretchDibBits({0, 0, 4, 4}, 0, 0, 2, 2, dib.bits, dib.header), 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(surface.pixel(x, y), pictureColor(x / 2, y / 2));
    EXPECT_EQ(surface.pixel(4, 4), background);

    Surface mirrored(2, 2, background);
    DeviceContext mdc(mirrored);
    mdc.stretchDibBits({2, 0, 0, 2}, 0, 0, 2, 2, dib.bits, dib.header);
    EXPECT_EQ(mirrored.pixel(0, 0), pictureColor(1, 0));
    EXPECT_EQ(mirrored.pixel(1, 1), pictureColor(0, 1));

    // Shrinking 4 to 2 takes the pixel nearest each destination centre.
    Dib big = makeDib(4, 4);
    Surface small(2, 2, background);
    DeviceContext sdc(small);
    sdc.stretchDibBits({0, 0, 2, 2}, 0, 0, 4, 4, big.bits, big.header);
    EXPECT_EQ(small.pixel(0, 0), pictureColor(1, 1));
    EXPECT_EQ(small.pixel(1, 1), pictureColor(3, 3));
}

TEST(RasterBlitTest, BitBltRasterOperationsTable)
{
    const Pixel s = 0x00F0CC0Fu, d = 0x00AA55FFu, p = 0x00123456u;
    const std::pair<uint32_t, Pixel> table[] = {
        {rop::sourceCopy, s},
        {rop::sourceInvert, s ^ d},
        {rop::sourceAnd, s & d},
        {rop::sourcePaint, s | d},
        {rop::notSourceCopy, ~s & 0xFFFFFF},
        {rop::destinationInvert, ~d & 0xFFFFFF},
        {rop::patternCopy, p},
        {rop::patternInvert, p ^ d},
        {rop::blackness, 0},
        {rop::whiteness, 0xFFFFFF},
    };
    for (auto [code, expected] : table) {
        DeviceContext memory = DeviceContext::createMemory();
        Bitmap bitmap = Bitmap::create(3, 3, s);
        memory.selectBitmap(bitmap);
        Surface surface(4, 4, d);
        DeviceContext dc(surface);
        dc.selectBrush(Brush::solid(pixelToColor(p)));
        EXPECT_TRUE(dc.bitBlt(1, 1, 2, 2, &memory, 0, 0, code));
        EXPECT_EQ(surface.pixel(1, 1), expected) << std::hex << code;
        EXPECT_EQ(surface.pixel(2, 2), expected) << std::hex << code;
        EXPECT_EQ(surface.pixel(0, 0), d) << std::hex << code;
        EXPECT_EQ(surface.pixel(3, 3), d) << std::hex << code;
        EXPECT_EQ(ropPixel(d, s, p, code), expected);
    }
}

TEST(RasterBlitTest, BitBltCopiesThroughClipAndSourceBounds)
{
    Bitmap bitmap = Bitmap::create(4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            bitmap.surface()->setPixel(x, y, pictureColor(x, y));
    DeviceContext memory = DeviceContext::createMemory();
    memory.selectBitmap(bitmap);
    Surface surface(6, 6, background);
    DeviceContext dc(surface);
    dc.excludeClipRect({0, 0, 6, 1});
    // Source from (2, -1): the top row and columns 2 .. 3 exist, the rest is outside.
    EXPECT_TRUE(dc.bitBlt(0, 0, 4, 4, &memory, 2, -1));
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            int32_t sx = x + 2, sy = y - 1;
            bool drawn = y >= 1 && x < 4 && y < 4 && sx < 4 && sy >= 0;
            EXPECT_EQ(surface.pixel(x, y), drawn ? pictureColor(sx, sy) : background) << x << "," << y;
        }
    // SRCINVERT twice restores.
    Surface before = surface;
    dc.bitBlt(0, 0, 6, 6, &memory, 0, 0, rop::sourceInvert);
    dc.bitBlt(0, 0, 6, 6, &memory, 0, 0, rop::sourceInvert);
    EXPECT_TRUE(std::equal(surface.data(), surface.data() + 36, before.data()));
}

TEST(RasterBlitTest, OverlappingCopiesOnOneSurface)
{
    Surface surface(6, 2);
    for (int32_t x = 0; x < 6; ++x) {
        surface.setPixel(x, 0, Pixel(x + 1));
        surface.setPixel(x, 1, Pixel(x + 11));
    }
    DeviceContext dc(surface);
    dc.bitBlt(1, 0, 5, 2, &dc, 0, 0); // one to the right
    const Pixel expectedTop[] = {1, 1, 2, 3, 4, 5};
    for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(surface.pixel(x, 0), expectedTop[x]);
    dc.bitBlt(0, 0, 5, 1, &dc, 1, 1); // down row to the left into the top
    for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(surface.pixel(x, 0), surface.pixel(x + 1, 1));

    dc.stretchBlt({0, 0, 6, 2}, &dc, {0, 0, 3, 1}); // left half of the top row, doubled
    EXPECT_EQ(surface.pixel(0, 1), surface.pixel(1, 0));
    EXPECT_EQ(surface.pixel(5, 1), surface.pixel(4, 0));
}

TEST(RasterBlitTest, StretchBltDoublesAMemoryBitmap)
{
    Bitmap bitmap = Bitmap::create(2, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            bitmap.surface()->setPixel(x, y, pictureColor(x, y));
    DeviceContext memory = DeviceContext::createMemory();
    memory.selectBitmap(bitmap);
    Surface surface(4, 4, background);
    DeviceContext dc(surface);
    EXPECT_TRUE(dc.stretchBlt({0, 0, 4, 4}, &memory, {0, 0, 2, 2}));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(surface.pixel(x, y), pictureColor(x / 2, y / 2));
}

TEST(RasterBlitTest, BadBlitsFailOrDoNothing)
{
    Surface surface(4, 4, background);
    DeviceContext dc(surface);
    EXPECT_FALSE(dc.bitBlt(0, 0, 2, 2, nullptr, 0, 0, rop::sourceCopy));
    EXPECT_FALSE(dc.bitBlt(0, 0, 2, 2, &dc, 0, 0, 0x1CC));
    EXPECT_TRUE(dc.bitBlt(0, 0, 1, 1, nullptr, 0, 0, rop::blackness));
    EXPECT_EQ(surface.pixel(0, 0), 0u);
    EXPECT_TRUE(dc.bitBlt(0, 0, -3, 0, &dc, 0, 0));
    EXPECT_TRUE(dc.bitBlt(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, &dc, INT32_MAX, INT32_MAX));
    EXPECT_TRUE(dc.bitBlt(0, 0, INT32_MAX, INT32_MAX, &dc, INT32_MIN, 0, rop::sourceInvert));
    EXPECT_FALSE(dc.stretchBlt({0, 0, 4, 4}, nullptr, {0, 0, 1, 1}));
    EXPECT_TRUE(dc.stretchBlt({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, &dc, {0, 0, 1, 1}));
    EXPECT_TRUE(dc.stretchBlt({0, 0, 4, 4}, &dc, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
    Dib dib = makeDib(2, 2);
    EXPECT_EQ(dc.stretchDibBits({0, 0, 4, 4}, 0, 0, 0, 2, dib.bits, dib.header), 0);
    dc.stretchDibBits({INT32_MIN, 0, INT32_MAX, 4}, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, dib.bits, dib.header);
}

} // namespace
} // namespace plat
