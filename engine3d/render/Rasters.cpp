#include "engine3d/render/Rasters.h"

#include "core/FatalLog.h"
#include "engine3d/AlignedMemory.h"
#include "engine3d/render/FloatModes.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <xmmintrin.h>
#include <emmintrin.h>

namespace vn::e3d {

namespace {

inline __m128 load(const Vect4& v) { return _mm_load_ps(&v.x); }
inline void store(Vect4& v, __m128 value) { _mm_store_ps(&v.x, value); }

const Vect4 kHoleGrey{1.0f, 0.5f, 0.5f, 0.5f};

// The rectangle cut to a raster of the size.
PosDims cutTo(const PosDims& rect, int width, int height)
{
    const int x0 = std::max<int>(rect.x, 0), y0 = std::max<int>(rect.y, 0);
    const int x1 = std::min(rect.x + rect.cx, width), y1 = std::min(rect.y + rect.cy, height);
    if (x1 <= x0 || y1 <= y0)
        return {int16_t(x0), int16_t(y0), 0, 0};
    return {int16_t(x0), int16_t(y0), int16_t(x1 - x0), int16_t(y1 - y0)};
}

} // namespace

void resolvePixel(const Vect4& pixel, float scale, uint8_t* bytes)
{
    const __m128 p = load(pixel);
    const __m128 weight = _mm_shuffle_ps(p, p, 0);
    // An exact division: the same bytes on every machine, where the fast reciprocal estimate
    // differs between processors.
    const __m128 v = _mm_min_ps(_mm_div_ps(_mm_mul_ps(p, _mm_set1_ps(scale)), weight), _mm_set1_ps(255.0f));
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_cvtps_epi32(v));
    bytes[0] = uint8_t(lanes[1]);
    bytes[1] = uint8_t(lanes[2]);
    bytes[2] = uint8_t(lanes[3]);
}

// ---- HImage ------------------------------------------------------------------------------

HImage::HImage(const Dims& size)
{
    const int w = std::max<int>(size.width, 0);
    const int h = std::min<int>(std::max<int>(size.height, 0), kMaxRasterRows);
    if (w == 0 || h == 0)
        return;
    width = int16_t(w);
    height = int16_t(h);
    maxX = w - 1;
    maxY = h - 1;
    rowLength = (w + 1) & ~1;
    for (int top = maxY; top >= 0; top -= kRasterBlockRows) {
        const int rowsInBlock = std::min(kRasterBlockRows, top + 1);
        auto* block = static_cast<Vect4*>(alignedAlloc16(std::size_t(rowLength) * rowsInBlock * sizeof(Vect4)));
        if (!block) {
            fatalLog("HImage::HImage : out of memory");
            freeBlocks();
            width = height = 0;
            maxX = maxY = -1;
            rowLength = 0;
            return;
        }
        for (int i = 0; i < rowsInBlock; ++i)
            rows[top - i] = block + std::size_t(i) * rowLength;
    }
}

HImage::~HImage() { freeBlocks(); }

void HImage::freeBlocks()
{
    for (int top = maxY; top >= 0; top -= kRasterBlockRows) {
        alignedFree(rows[top]);
        rows[top] = nullptr;
    }
}

void HImage::fill(const Vect4& value, bool nonTemporal)
{
    const __m128 v = load(value);
    for (int y = 0; y <= maxY; ++y) {
        float* pixels = &rows[y]->x;
        if (nonTemporal) {
            for (int x = 0; x < rowLength; x += 2) {
                _mm_stream_ps(pixels + 4 * x, v);
                _mm_stream_ps(pixels + 4 * x + 4, v);
            }
        } else {
            for (int x = 0; x < rowLength; x += 2) {
                _mm_store_ps(pixels + 4 * x, v);
                _mm_store_ps(pixels + 4 * x + 4, v);
            }
        }
    }
    if (nonTemporal)
        _mm_sfence();
}

bool HImage::anyWeightAtLeast(const PosDims& rect) const
{
    const PosDims area = cutTo(rect, width, height);
    for (int y = area.y; y < area.y + area.cy; ++y)
        for (int x = area.x; x < area.x + area.cx; ++x)
            if (rows[y][x].x >= kEmptyWeight)
                return true;
    return false;
}

void HImage::drawLine(Point16 from, Point16 to, const Vect4& value)
{
    const __m128 v = load(value);
    auto add = [&](int x, int y) {
        if (x >= 0 && x <= maxX && y >= 0 && y <= maxY)
            store(rows[y][x], _mm_add_ps(load(rows[y][x]), v));
    };
    const float dx = float(to.x - from.x), dy = float(to.y - from.y);
    if (std::fabs(dx) > std::fabs(dy)) {
        const float slope = dy / std::fabs(dx);
        const int step = dx >= 0 ? 1 : -1;
        float y = from.y;
        for (int x = from.x;; x += step) {
            add(x, int(y));   // truncation toward zero, whatever the rounding mode
            y += slope;
            if (x == to.x)
                break;
        }
    } else {
        const float slope = dy == 0 ? 0 : dx / std::fabs(dy);
        const int step = dy >= 0 ? 1 : -1;
        float x = from.x;
        for (int y = from.y;; y += step) {
            add(int(x), y);
            x += slope;
            if (y == to.y)
                break;
        }
    }
}

void HImage::resolve(const PosDims& rect, float scale, Point16 destination, bool roundToNearest,
                     Picture24& picture) const
{
    resolveRows(rect, scale, destination, roundToNearest, false, picture);
}

void HImage::resolveFilled(const PosDims& rect, float scale, Point16 destination, bool roundToNearest,
                           Picture24& picture) const
{
    resolveRows(rect, scale, destination, roundToNearest, true, picture);
}

void HImage::resolveRows(const PosDims& rect, float scale, Point16 destination, bool roundToNearest, bool fillHoles,
                         Picture24& picture) const
{
    std::unique_ptr<FloatModeGuard> mode;
    if (roundToNearest)
        mode = std::make_unique<FloatModeGuard>(kResolveFloatMode);
    const Dims target = picture.getDims();
    for (int row = 0; row < rect.cy; ++row) {
        const int y = rect.y + row;
        const int pictureY = destination.y + row;
        if (y < 0 || y > maxY || pictureY < 0 || pictureY >= target.height)
            continue;
        for (int column = 0; column < rect.cx; ++column) {
            const int x = rect.x + column;
            const int pictureX = destination.x + column;
            if (x < 0 || x > maxX || pictureX < 0 || pictureX >= target.width)
                continue;
            const Vect4* pixel = &rows[y][x];
            Vect4 filled;
            if (fillHoles && pixel->x < kEmptyWeight) {
                gatherNeighbours(x, y, kEmptyWeight, filled);
                pixel = &filled;
            }
            resolvePixel(*pixel, scale, picture.getPixelAddress({int16_t(pictureX), int16_t(pictureY)}));
        }
    }
}

void HImage::gatherNeighbours(int x, int y, float threshold, Vect4& pixel) const
{
    const int left = 1, right = width - 2, bottom = 1, top = height - 2;
    if (right < left || top < bottom) {
        pixel = kHoleGrey;
        return;
    }
    __m128 sum = load(rows[y][x]);
    auto add = [&](int column, int row) { sum = _mm_add_ps(sum, load(rows[row][column])); };
    auto clampedAdd = [&](int column, int row) {
        add(std::clamp(column, left, right), std::clamp(row, bottom, top));
    };
    auto enough = [&] {
        if (_mm_cvtss_f32(sum) <= threshold)
            return false;
        store(pixel, sum);
        return true;
    };
    clampedAdd(x - 1, y + 1);
    clampedAdd(x, y + 1);
    clampedAdd(x + 1, y + 1);
    clampedAdd(x - 1, y);
    if (enough())
        return;
    clampedAdd(x + 1, y);
    clampedAdd(x - 1, y - 1);
    clampedAdd(x, y - 1);
    clampedAdd(x + 1, y - 1);
    if (enough())
        return;
    for (int c = 2; c <= 4; ++c) {
        for (int j = std::max(left, x - c); j <= std::min(x + c, right); ++j) {
            if (y - c >= bottom)
                add(j, y - c);
            if (y + c <= top)
                add(j, y + c);
        }
        for (int k = std::max(bottom, y - c); k <= std::min(y + c, top); ++k) {
            if (x - c >= left)
                add(x - c, k);
            if (x + c <= right)
                add(x + c, k);
        }
        if (enough())
            return;
    }
    pixel = kHoleGrey;
}

// ---- TileRaster --------------------------------------------------------------------------

TileRaster::TileRaster()
    : m_pixels(static_cast<Vect4*>(alignedAlloc16(sizeof(Vect4) * kTileRasterSide * kTileRasterSide)))
{
    if (!m_pixels)
        fatalLog("TileRaster::TileRaster : out of memory");
}

TileRaster::~TileRaster() { alignedFree(m_pixels); }

void TileRaster::fill(const Vect4& value)
{
    if (!m_pixels)
        return;
    const __m128 v = load(value);
    for (int i = 0; i < kTileRasterSide * kTileRasterSide; ++i)
        store(m_pixels[i], v);
}

void TileRaster::resolveAndClear(const PosDims& rect, float scale, Point16 destination, Picture24& picture,
                                 const Vect4& clearValue)
{
    if (!m_pixels)
        return;
    FloatModeGuard mode(kResolveFloatMode);
    const PosDims area = cutTo(rect, kTileRasterSide, kTileRasterSide);
    const Dims target = picture.getDims();
    const __m128 clear = load(clearValue);
    auto clearRun = [&](Vect4* from, int count) {
        for (int i = 0; i < count; ++i)
            store(from[i], clear);
    };
    for (int y = 0; y < area.y; ++y)
        clearRun(row(y), kTileRasterSide);
    for (int y = area.y; y < area.y + area.cy; ++y) {
        Vect4* pixels = row(y);
        clearRun(pixels, area.x);
        const int pictureY = destination.y + (y - area.y);
        for (int x = area.x; x < area.x + area.cx; ++x) {
            const int pictureX = destination.x + (x - area.x);
            if (pictureY >= 0 && pictureY < target.height && pictureX >= 0 && pictureX < target.width)
                resolvePixel(pixels[x], scale, picture.getPixelAddress({int16_t(pictureX), int16_t(pictureY)}));
            store(pixels[x], clear);
        }
        clearRun(pixels + area.x + area.cx, kTileRasterSide - area.x - area.cx);
    }
    for (int y = area.y + area.cy; y < kTileRasterSide; ++y)
        clearRun(row(y), kTileRasterSide);
}

// ---- WireFrameHImage ---------------------------------------------------------------------

void WireFrameHImage::clear() { raster->fill({backgroundWeight, 0, 0, 0}, true); }

} // namespace vn::e3d
