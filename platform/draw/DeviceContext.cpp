#include "platform/draw/DeviceContext.h"

#include "platform/draw/RasterOps.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace plat {

namespace {

// Far-off line ends make products beyond 64 bits, hence the wide numerator.
int64_t ceilDivide(__int128 a, int64_t b) // b > 0
{
    return int64_t(a >= 0 ? (a + b - 1) / b : -((-a) / b));
}

int64_t ceilDivide64(int64_t a, int64_t b) // b > 0
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Whether a pixel written twice in the mode ends as if written once (copy, and, or...), so
// overlapping pieces of one shape need not be merged first.
bool writingTwiceIsOnce(MixMode mode)
{
    for (Pixel pen : {Pixel(0), Pixel(0xFFFFFF)})
        for (Pixel destination : {Pixel(0), Pixel(0xFFFFFF)}) {
            Pixel once = mixPixel(destination, pen, mode);
            if (mixPixel(once, pen, mode) != once)
                return false;
        }
    return true;
}

// Calls visit(x, y) for every pixel of the one-pixel line from (x0, y0) to (x1, y1) that lies
// in the columns (x-major) or rows (y-major) of `bounds`; the end pixel only when asked.
// Along the major axis every step sets one pixel; the minor coordinate is the exact one
// rounded to the nearest integer, halves rounded down, so that both drawing directions
// choose the same pixels.
template<typename Visit>
void forEachLinePixel(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Rect& bounds, bool withEnd, Visit visit)
{
    int64_t dx = x1 - x0, dy = y1 - y0;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) {
        if (withEnd)
            visit(x0, y0);
        return;
    }
    bool xMajor = adx >= ady;
    int64_t n = xMajor ? adx : ady;
    int64_t majorStart = xMajor ? x0 : y0;
    int64_t minorStart = xMajor ? y0 : x0;
    int64_t minorDelta = xMajor ? dy : dx;
    int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    int64_t low = xMajor ? bounds.left : bounds.top;
    int64_t high = xMajor ? bounds.right : bounds.bottom; // exclusive
    // Steps i whose major coordinate majorStart + step * i lies in [low, high).
    int64_t first, last; // inclusive
    if (step > 0) {
        first = low - majorStart;
        last = high - 1 - majorStart;
    } else {
        first = majorStart - (high - 1);
        last = majorStart - low;
    }
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, withEnd ? n : n - 1);
    // Ends within 2^30 of each other keep the products in 64 bits: the common, faster case.
    const bool narrow = n < (int64_t(1) << 30);
    for (int64_t i = first; i <= last; ++i) {
        int64_t major = majorStart + step * i;
        int64_t minor = minorStart + (narrow ? ceilDivide64(2 * minorDelta * i - n, 2 * n)
                                             : ceilDivide(2 * __int128(minorDelta) * i - n, 2 * n));
        if (xMajor)
            visit(major, minor);
        else
            visit(minor, major);
    }
}

} // namespace

Point DeviceContext::toSurface(Point logical) const
{
    Rect r = clampedRect(int64_t(logical.x) + m_origin.x, int64_t(logical.y) + m_origin.y, 0, 0);
    return {r.left, r.top};
}

Rect DeviceContext::toSurface(const Rect& logical) const
{
    return clampedRect(int64_t(logical.left) + m_origin.x, int64_t(logical.top) + m_origin.y,
                     int64_t(logical.right) + m_origin.x, int64_t(logical.bottom) + m_origin.y);
}

Point DeviceContext::toLogical(Point device) const
{
    Rect r = clampedRect(int64_t(device.x) - m_origin.x, int64_t(device.y) - m_origin.y, 0, 0);
    return {r.left, r.top};
}

DeviceContext::DeviceContext(Surface& surface)
    : m_surface(&surface), m_deviceClip(surface.bounds()), m_clip(m_deviceClip)
{
    m_state.font = Font::defaultFont();
}

DeviceContext::DeviceContext(Surface& surface, Point origin, const Region& deviceClip)
    : m_surface(&surface), m_origin(origin)
{
    m_state.font = Font::defaultFont();
    setDeviceClip(deviceClip);
}

DeviceContext DeviceContext::createMemory()
{
    Bitmap bitmap = Bitmap::create(1, 1);
    DeviceContext dc(*bitmap.surface());
    dc.m_bitmap = std::move(bitmap);
    return dc;
}

Bitmap DeviceContext::selectBitmap(const Bitmap& bitmap)
{
    if (bitmap.isNull() || m_bitmap.isNull())
        return {};
    Bitmap previous = m_bitmap;
    m_bitmap = bitmap;
    m_surface = bitmap.surface();
    setDeviceClip(Region(m_surface->bounds()));
    return previous;
}

// --- state ------------------------------------------------------------------------------

Pen DeviceContext::selectPen(const Pen& pen)
{
    return std::exchange(m_state.pen, pen);
}

Brush DeviceContext::selectBrush(const Brush& brush)
{
    return std::exchange(m_state.brush, brush);
}

Font DeviceContext::selectFont(const Font& font)
{
    if (font.isNull())
        return {};
    return std::exchange(m_state.font, font);
}

ColorRef DeviceContext::setTextColor(ColorRef color)
{
    return std::exchange(m_state.textColor, color & 0xFFFFFF);
}

ColorRef DeviceContext::setBackgroundColor(ColorRef color)
{
    return std::exchange(m_state.backgroundColor, color & 0xFFFFFF);
}

BackgroundMode DeviceContext::setBackgroundMode(BackgroundMode mode)
{
    if (mode != BackgroundMode::Opaque && mode != BackgroundMode::Transparent)
        return m_state.backgroundMode;
    return std::exchange(m_state.backgroundMode, mode);
}

MixMode DeviceContext::setMixMode(MixMode mode)
{
    if (int32_t(mode) < int32_t(MixMode::Black) || int32_t(mode) > int32_t(MixMode::White))
        return m_state.mixMode;
    return std::exchange(m_state.mixMode, mode);
}

int32_t DeviceContext::save()
{
    m_saved.push_back(m_state);
    return int32_t(m_saved.size());
}

bool DeviceContext::restore(int32_t level)
{
    int32_t depth = int32_t(m_saved.size());
    int32_t target = level < 0 ? depth + 1 + level : level;
    if (target < 1 || target > depth)
        return false;
    m_state = std::move(m_saved[size_t(target - 1)]);
    m_saved.resize(size_t(target - 1));
    updateClip();
    return true;
}

// --- clipping ---------------------------------------------------------------------------

void DeviceContext::setDeviceClip(const Region& region)
{
    m_deviceClip = Region::combine(region, Region(m_surface->bounds()), RegionOp::Intersect);
    updateClip();
}

void DeviceContext::updateClip()
{
    if (m_state.selectedClip)
        m_clip = Region::combine(m_deviceClip, *m_state.selectedClip, RegionOp::Intersect);
    else
        m_clip = m_deviceClip;
}

Rect DeviceContext::clipBox() const
{
    Rect box = m_clip.bounds();
    return box.isEmpty() ? Rect{} : box.offset(-m_origin.x, -m_origin.y);
}

bool DeviceContext::isVisible(Point logical) const
{
    return m_clip.contains(toSurface(logical));
}

bool DeviceContext::isVisible(const Rect& logical) const
{
    return m_clip.intersects(toSurface(logical));
}

void DeviceContext::excludeClipRect(const Rect& logical)
{
    Region base = m_state.selectedClip ? *m_state.selectedClip : Region(m_surface->bounds());
    base.subtract(toSurface(logical));
    m_state.selectedClip = std::move(base);
    updateClip();
}

void DeviceContext::intersectClipRect(const Rect& logical)
{
    Region base = m_state.selectedClip ? *m_state.selectedClip : Region(m_surface->bounds());
    base.intersect(toSurface(logical));
    m_state.selectedClip = std::move(base);
    updateClip();
}

void DeviceContext::selectClipRegion(const Region* logical, RegionOp op)
{
    if (!logical) {
        if (op == RegionOp::Copy) {
            m_state.selectedClip.reset();
            updateClip();
        }
        return;
    }
    Region region = *logical;
    region.offset(m_origin.x, m_origin.y);
    if (op == RegionOp::Copy) {
        m_state.selectedClip = std::move(region);
    } else {
        Region base = m_state.selectedClip ? *m_state.selectedClip : Region(m_surface->bounds());
        m_state.selectedClip = Region::combine(base, region, op);
    }
    updateClip();
}

void DeviceContext::offsetClipRegion(int32_t dx, int32_t dy)
{
    if (!m_state.selectedClip)
        return;
    m_state.selectedClip->offset(dx, dy);
    updateClip();
}

// --- raster output ------------------------------------------------------------------------

void DeviceContext::mixRects(const std::vector<Rect>& rects, Pixel color, MixMode mode)
{
    if (mode == MixMode::Nop)
        return;
    Surface& surface = *m_surface;
    for (const Rect& rect : rects) {
        for (const Rect& clipRect : m_clip.rects()) {
            if (clipRect.top >= rect.bottom)
                break;
            Rect part = rect.intersect(clipRect);
            if (part.isEmpty())
                continue;
            for (int32_t y = part.top; y < part.bottom; ++y) {
                Pixel* row = surface.row(y);
                if (mode == MixMode::CopyPen) {
                    std::fill(row + part.left, row + part.right, color);
                } else {
                    for (int32_t x = part.left; x < part.right; ++x)
                        row[x] = mixPixel(row[x], color, mode);
                }
            }
        }
    }
}

void DeviceContext::mixRegion(const Region& region, Pixel color, MixMode mode)
{
    mixRects(region.rects(), color, mode);
}

void DeviceContext::fillSurfaceRect(const Rect& surfaceRect, Pixel color)
{
    mixRects({surfaceRect}, color, MixMode::CopyPen);
}

// --- primitives -------------------------------------------------------------------------

Point DeviceContext::moveTo(Point p)
{
    return std::exchange(m_state.position, p);
}

void DeviceContext::collectThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, std::vector<Rect>& pixels) const
{
    Rect bounds = m_clip.bounds();
    forEachLinePixel(x0, y0, x1, y1, bounds, false, [&](int64_t x, int64_t y) {
        if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom)
            return;
        int32_t px = int32_t(x), py = int32_t(y);
        if (!pixels.empty()) {
            Rect& last = pixels.back();
            if (last.top == py && last.bottom == py + 1) {
                if (last.right == px) {
                    last.right = px + 1;
                    return;
                }
                if (last.left == px + 1) {
                    last.left = px;
                    return;
                }
            }
        }
        pixels.push_back({px, py, px + 1, py + 1});
    });
}

void DeviceContext::collectWideLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width, std::vector<Rect>& spans) const
{
    // The union of discs of the pen's width centred on every pixel of the path, both ends
    // included. The shape is convex, so each row is one span: keep its ends per row.
    Rect clip = m_clip.bounds();
    if (clip.isEmpty())
        return;
    const int32_t w = std::min(width, 1024);
    const int32_t offset = -(w - 1) / 2;
    std::vector<int32_t> rowLow(static_cast<size_t>(w)), rowHigh(static_cast<size_t>(w)); // disc span per row, inclusive
    for (int32_t i = 0; i < w; ++i) {
        int32_t lo = w, hi = -1;
        for (int32_t j = 0; j < w; ++j) {
            int64_t a = 2 * j - (w - 1), b = 2 * i - (w - 1);
            if (a * a + b * b <= int64_t(w) * w) {
                lo = std::min(lo, j);
                hi = std::max(hi, j);
            }
        }
        rowLow[size_t(i)] = lo;
        rowHigh[size_t(i)] = hi;
    }
    Rect reach = clip.inflate(w, w);
    // The rows the segment can touch inside the clip.
    const int64_t firstRow = std::max<int64_t>(clip.top, std::min(y0, y1) - w);
    const int64_t endRow = std::min<int64_t>(clip.bottom, std::max(y0, y1) + w + 1);
    if (firstRow >= endRow)
        return;
    const int32_t rows = int32_t(endRow - firstRow);
    std::vector<int64_t> spanLeft(size_t(rows), std::numeric_limits<int64_t>::max());
    std::vector<int64_t> spanRight(size_t(rows), std::numeric_limits<int64_t>::min());
    forEachLinePixel(x0, y0, x1, y1, reach, true, [&](int64_t x, int64_t y) {
        if (x < reach.left || x >= reach.right || y < reach.top || y >= reach.bottom)
            return;
        for (int32_t i = 0; i < w; ++i) {
            int64_t row = y + offset + i - firstRow;
            if (row < 0 || row >= rows || rowHigh[size_t(i)] < 0)
                continue;
            spanLeft[size_t(row)] = std::min(spanLeft[size_t(row)], x + offset + rowLow[size_t(i)]);
            spanRight[size_t(row)] = std::max(spanRight[size_t(row)], x + offset + rowHigh[size_t(i)] + 1);
        }
    });
    for (int32_t row = 0; row < rows; ++row) {
        if (spanLeft[size_t(row)] > spanRight[size_t(row)])
            continue;
        Rect span = clampedRect(spanLeft[size_t(row)], firstRow + row, spanRight[size_t(row)], firstRow + row + 1).intersect(clip);
        if (!span.isEmpty())
            spans.push_back(span);
    }
}

void DeviceContext::drawPath(const std::vector<Point>& points, bool closed)
{
    if (points.size() < 2 || m_state.pen.drawsNothing())
        return;
    Pixel color = colorToPixel(m_state.pen.color);
    size_t segments = closed ? points.size() : points.size() - 1;
    if (m_state.pen.width <= 1) {
        const MixMode mode = m_state.mixMode;
        if (m_clip.rects().size() == 1 && mode != MixMode::Nop) {
            // One clip rectangle: every pixel the line visits inside it is written at once.
            const Rect box = m_clip.rects().front();
            Surface& surface = *m_surface;
            for (size_t i = 0; i < segments; ++i) {
                Point a = points[i], b = points[(i + 1) % points.size()];
                forEachLinePixel(int64_t(a.x) + m_origin.x, int64_t(a.y) + m_origin.y, int64_t(b.x) + m_origin.x,
                                 int64_t(b.y) + m_origin.y, box, false, [&](int64_t x, int64_t y) {
                                     if (x < box.left || x >= box.right || y < box.top || y >= box.bottom)
                                         return;
                                     Pixel& pixel = surface.row(int32_t(y))[x];
                                     pixel = mode == MixMode::CopyPen ? color : mixPixel(pixel, color, mode);
                                 });
            }
            return;
        }
        for (size_t i = 0; i < segments; ++i) {
            Point a = points[i], b = points[(i + 1) % points.size()];
            std::vector<Rect> pixels;
            collectThinLine(int64_t(a.x) + m_origin.x, int64_t(a.y) + m_origin.y, int64_t(b.x) + m_origin.x,
                            int64_t(b.y) + m_origin.y, pixels);
            mixRects(pixels, color, m_state.mixMode);
        }
        return;
    }
    // Wide segments overlap at their joins. Where writing twice differs from writing once
    // (XOR and the like), they are gathered into one region so that every pixel is written once.
    std::vector<Rect> spans;
    for (size_t i = 0; i < segments; ++i) {
        Point a = points[i], b = points[(i + 1) % points.size()];
        collectWideLine(int64_t(a.x) + m_origin.x, int64_t(a.y) + m_origin.y, int64_t(b.x) + m_origin.x,
                        int64_t(b.y) + m_origin.y, m_state.pen.width, spans);
    }
    if (writingTwiceIsOnce(m_state.mixMode))
        mixRects(spans, color, m_state.mixMode);
    else
        mixRegion(Region::fromRects(std::move(spans)), color, m_state.mixMode);
}

void DeviceContext::lineTo(Point p)
{
    drawPath({m_state.position, p}, false);
    m_state.position = p;
}

void DeviceContext::polyline(const std::vector<Point>& points)
{
    drawPath(points, false);
}

void DeviceContext::rectangle(const Rect& given)
{
    Rect r{std::min(given.left, given.right), std::min(given.top, given.bottom), std::max(given.left, given.right),
           std::max(given.top, given.bottom)};
    Rect s = toSurface(r);
    const MixMode mode = m_state.mixMode;
    if (m_state.pen.drawsNothing()) {
        if (!m_state.brush.fillsNothing())
            mixRects({Rect{s.left, s.top, s.right - 1, s.bottom - 1}}, colorToPixel(m_state.brush.color), mode);
        return;
    }
    // A ring of the pen's width centred on the one-pixel outline, the brush inside it.
    const int32_t w = std::clamp(m_state.pen.width, 1, 1024);
    const int32_t before = (w - 1) / 2, after = w - 1 - before;
    Rect outer{s.left - before, s.top - before, s.right + after, s.bottom + after};
    Rect inner = outer.inflate(-w, -w);
    if (outer.isEmpty())
        return;
    if (!inner.isEmpty() && !m_state.brush.fillsNothing())
        mixRects({inner}, colorToPixel(m_state.brush.color), mode);
    Region ring(outer);
    if (!inner.isEmpty())
        ring.subtract(inner);
    mixRegion(ring, colorToPixel(m_state.pen.color), mode);
}

void DeviceContext::fillRect(const Rect& r, const Brush& brush)
{
    if (brush.fillsNothing() || r.isEmpty())
        return;
    fillSurfaceRect(toSurface(r), colorToPixel(brush.color));
}

void DeviceContext::fillSolidRect(const Rect& r, ColorRef color)
{
    fillRect(r, Brush::solid(color));
}

void DeviceContext::frameRect(const Rect& r, const Brush& brush)
{
    if (brush.fillsNothing() || r.isEmpty())
        return;
    Rect s = toSurface(r);
    Region ring(s);
    ring.subtract(s.inflate(-1, -1));
    mixRegion(ring, colorToPixel(brush.color), MixMode::CopyPen);
}

void DeviceContext::invertRect(const Rect& r)
{
    if (r.isEmpty())
        return;
    mixRects({toSurface(r)}, 0, MixMode::Not);
}

ColorRef DeviceContext::setPixel(Point p, ColorRef color)
{
    Point s = toSurface(p);
    if (!m_clip.contains(s))
        return invalidColor;
    m_surface->setPixel(s.x, s.y, colorToPixel(color));
    return color & 0xFFFFFF;
}

ColorRef DeviceContext::pixel(Point p) const
{
    Point s = toSurface(p);
    if (!m_clip.contains(s))
        return invalidColor;
    return pixelToColor(m_surface->pixel(s.x, s.y));
}

} // namespace plat
