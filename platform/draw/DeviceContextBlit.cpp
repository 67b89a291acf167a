// Pictures and blits of DeviceContext: device-independent pixels, copies between contexts,
// with or without scaling, through ternary raster operations.
#include "platform/draw/DeviceContext.h"

#include "platform/draw/RasterOps.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {


bool usesSource(uint32_t code)
{
    return ((code >> 2) & 0x33) != (code & 0x33);
}

// The pixel rows of a device-independent picture, checked against the bytes given.
class DibReader {
public:
    DibReader(const DibHeader& header, std::span<const uint8_t> bits, int32_t startScan, int32_t scanCount)
        : m_bits(bits), m_startScan(startScan), m_scanCount(scanCount)
    {
        if (header.size < 40 || header.width <= 0 || header.width > Surface::maxSide * 16 || header.height == 0 ||
            header.height < -Surface::maxSide * 16 || header.height > Surface::maxSide * 16 || header.compression != 0 ||
            (header.bitCount != 24 && header.bitCount != 32) || scanCount < 0)
            return;
        m_width = header.width;
        m_height = header.height < 0 ? -header.height : header.height;
        m_bottomUp = header.height > 0;
        m_bytesPerPixel = header.bitCount / 8;
        m_rowBytes = dibRowBytes(header.width, header.bitCount);
    }

    bool isValid() const { return m_width > 0; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    // The row `fromBottom` rows above the picture's bottom, or null when it is not there.
    const uint8_t* rowFromBottom(int64_t fromBottom) const
    {
        if (fromBottom < 0 || fromBottom >= m_height)
            return nullptr;
        // Bands count from the first stored row: the bottom one of a bottom-up picture.
        int64_t stored = m_bottomUp ? fromBottom : m_height - 1 - fromBottom;
        if (stored < m_startScan || stored >= int64_t(m_startScan) + m_scanCount)
            return nullptr;
        size_t offset = size_t(stored - m_startScan) * m_rowBytes;
        if (offset + size_t(m_width) * m_bytesPerPixel > m_bits.size())
            return nullptr;
        return m_bits.data() + offset;
    }

    Pixel pixel(const uint8_t* row, int64_t column) const
    {
        const uint8_t* p = row + size_t(column) * m_bytesPerPixel;
        return rgbPixel(p[2], p[1], p[0]);
    }

    // count pixels from `column` of a row into surface pixels.
    void convertRow(const uint8_t* row, int64_t column, Pixel* out, size_t count) const
    {
        const uint8_t* p = row + size_t(column) * m_bytesPerPixel;
        if (m_bytesPerPixel == 3) {
            for (size_t i = 0; i < count; ++i, p += 3)
                out[i] = rgbPixel(p[2], p[1], p[0]);
        } else {
            for (size_t i = 0; i < count; ++i, p += 4)
                out[i] = rgbPixel(p[2], p[1], p[0]);
        }
    }

private:
    std::span<const uint8_t> m_bits;
    int32_t m_startScan;
    int32_t m_scanCount;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_bottomUp = true;
    int32_t m_bytesPerPixel = 3;
    size_t m_rowBytes = 0;
};

// Draws onto `destination` (surface coordinates, not empty) the source grid of sourceWidth x
// sourceHeight pixels scaled to it, nearest pixel. sample(column, row, pixel) reads the
// source (row 0 at the top) and answers false where there is no pixel.
template<typename Sample>
int32_t blitScaled(Surface& surface, const Region& clip, const Rect& destination, int64_t sourceWidth,
                   int64_t sourceHeight, bool mirrorX, bool mirrorY, Pixel pattern, uint32_t code, Sample sample)
{
    const Rect area = destination.intersect(clip.bounds());
    if (area.isEmpty() || sourceWidth <= 0 || sourceHeight <= 0)
        return 0;
    const int64_t destinationWidth = destination.width(), destinationHeight = destination.height();
    std::vector<int32_t> columns(size_t(area.width()));
    for (int32_t x = area.left; x < area.right; ++x) {
        int64_t i = x - destination.left;
        if (mirrorX)
            i = destinationWidth - 1 - i;
        columns[size_t(x - area.left)] = int32_t((2 * i + 1) * sourceWidth / (2 * destinationWidth));
    }
    const bool needSource = usesSource(code);
    std::vector<bool> rowsDrawn(size_t(area.height()), false);
    for (const Rect& clipRect : clip.rects()) {
        if (clipRect.top >= area.bottom)
            break;
        Rect part = area.intersect(clipRect);
        if (part.isEmpty())
            continue;
        for (int32_t y = part.top; y < part.bottom; ++y) {
            int64_t j = y - destination.top;
            if (mirrorY)
                j = destinationHeight - 1 - j;
            const int32_t sourceRow = int32_t((2 * j + 1) * sourceHeight / (2 * destinationHeight));
            Pixel* row = surface.row(y);
            for (int32_t x = part.left; x < part.right; ++x) {
                Pixel source = 0;
                if (needSource && !sample(columns[size_t(x - area.left)], sourceRow, source))
                    continue;
                row[x] = code == rop::sourceCopy ? source : ropPixel(row[x], source, pattern, code);
                rowsDrawn[size_t(y - area.top)] = true;
            }
        }
    }
    return int32_t(std::count(rowsDrawn.begin(), rowsDrawn.end(), true));
}

} // namespace

int32_t DeviceContext::setDibBitsToDevice(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                                          int32_t startScan, int32_t scanCount, std::span<const uint8_t> bits,
                                          const DibHeader& header)
{
    DibReader reader(header, bits, startScan, scanCount);
    if (!reader.isValid())
        return 0;
    if (width <= 0 || height <= 0)
        return scanCount;
    const int64_t left = int64_t(x) + m_origin.x, top = int64_t(y) + m_origin.y;
    const Rect area = clampedRect(left, top, left + width, top + height).intersect(m_clip.bounds());
    if (area.isEmpty())
        return scanCount;
    Surface& surface = *m_surface;
    for (const Rect& clipRect : m_clip.rects()) {
        if (clipRect.top >= area.bottom)
            break;
        Rect part = area.intersect(clipRect);
        if (part.isEmpty())
            continue;
        // Columns of the part that have a source column in the picture.
        int64_t columnOffset = int64_t(srcX) - left;
        int64_t from = std::max<int64_t>(part.left, -columnOffset);
        int64_t to = std::min<int64_t>(part.right, reader.width() - columnOffset);
        if (from >= to)
            continue;
        for (int32_t py = part.top; py < part.bottom; ++py) {
            // Destination row j shows the picture row srcY + height - 1 - j above the bottom.
            const uint8_t* source = reader.rowFromBottom(int64_t(srcY) + height - 1 - (py - top));
            if (!source)
                continue;
            Pixel* row = surface.row(py);
            reader.convertRow(source, from + columnOffset, row + from, size_t(to - from));
        }
    }
    return scanCount;
}

int32_t DeviceContext::stretchDibBits(const Rect& destination, int32_t srcX, int32_t srcY, int32_t srcWidth,
                                      int32_t srcHeight, std::span<const uint8_t> bits, const DibHeader& header,
                                      uint32_t rasterOp)
{
    DibReader reader(header, bits, 0, int32_t(std::min<int64_t>(std::abs(int64_t(header.height)), INT32_MAX)));
    if (!reader.isValid() || srcWidth <= 0 || srcHeight <= 0 || rasterOp > 0xFF)
        return 0;
    Rect surfaceRect = toSurface(destination);
    bool mirrorX = surfaceRect.right < surfaceRect.left, mirrorY = surfaceRect.bottom < surfaceRect.top;
    Rect normal{std::min(surfaceRect.left, surfaceRect.right), std::min(surfaceRect.top, surfaceRect.bottom),
                std::max(surfaceRect.left, surfaceRect.right), std::max(surfaceRect.top, surfaceRect.bottom)};
    if (normal.isEmpty())
        return 0;
    // Source row r of the grid (from its top) is picture row srcY + srcHeight - 1 - r above the bottom.
    return blitScaled(*m_surface, m_clip, normal, srcWidth, srcHeight, mirrorX, mirrorY, colorToPixel(m_state.brush.color),
                      rasterOp, [&](int32_t column, int32_t row, Pixel& out) {
                          int64_t pictureColumn = int64_t(srcX) + column;
                          if (pictureColumn < 0 || pictureColumn >= reader.width())
                              return false;
                          const uint8_t* source = reader.rowFromBottom(int64_t(srcY) + srcHeight - 1 - row);
                          if (!source)
                              return false;
                          out = reader.pixel(source, pictureColumn);
                          return true;
                      });
}

bool DeviceContext::bitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const DeviceContext* source, int32_t srcX,
                           int32_t srcY, uint32_t rasterOp)
{
    if (rasterOp > 0xFF || (usesSource(rasterOp) && !source))
        return false;
    if (width <= 0 || height <= 0)
        return true;
    const Rect destination = toSurface(Rect{x, y, int32_t(std::clamp<int64_t>(int64_t(x) + width, INT32_MIN, INT32_MAX)),
                                            int32_t(std::clamp<int64_t>(int64_t(y) + height, INT32_MIN, INT32_MAX))});
    if (!usesSource(rasterOp)) {
        blitScaled(*m_surface, m_clip, destination, 1, 1, false, false, colorToPixel(m_state.brush.color), rasterOp,
                   [](int32_t, int32_t, Pixel&) { return false; });
        return true;
    }
    const Surface& from = source->surface();
    const Point sourceOrigin = source->toSurface(Point{srcX, srcY});
    // Only where the source surface has pixels.
    const int64_t dx = int64_t(destination.left) - sourceOrigin.x, dy = int64_t(destination.top) - sourceOrigin.y;
    const Rect area = destination.intersect(clampedRect(dx, dy, dx + from.width(), dy + from.height())).intersect(m_clip.bounds());
    if (area.isEmpty())
        return true;
    // A copy within one surface reads from a snapshot of the source block.
    Surface snapshot;
    const Surface* read = &from;
    int64_t readDx = dx, readDy = dy;
    if (&from == m_surface) {
        snapshot.resize(area.width(), area.height());
        for (int32_t row = 0; row < area.height(); ++row)
            std::memcpy(snapshot.row(row), from.row(int32_t(area.top + row - dy)) + (area.left - dx),
                        size_t(area.width()) * sizeof(Pixel));
        read = &snapshot;
        readDx = area.left;
        readDy = area.top;
    }
    Surface& surface = *m_surface;
    const Pixel pattern = colorToPixel(m_state.brush.color);
    for (const Rect& clipRect : m_clip.rects()) {
        if (clipRect.top >= area.bottom)
            break;
        Rect part = area.intersect(clipRect);
        if (part.isEmpty())
            continue;
        for (int32_t py = part.top; py < part.bottom; ++py) {
            const Pixel* in = read->row(int32_t(py - readDy)) + (part.left - readDx);
            Pixel* out = surface.row(py) + part.left;
            if (rasterOp == rop::sourceCopy) {
                std::memcpy(out, in, size_t(part.width()) * sizeof(Pixel));
            } else if (rasterOp == rop::notSourceCopy) {
                for (int32_t i = 0; i < part.width(); ++i)
                    out[i] = ~in[i] & 0xFFFFFFu;
            } else {
                for (int32_t i = 0; i < part.width(); ++i)
                    out[i] = ropPixel(out[i], in[i], pattern, rasterOp);
            }
        }
    }
    return true;
}

bool DeviceContext::stretchPattern(const Rect& destination, uint32_t rasterOp)
{
    Rect s = toSurface(destination);
    Rect normal{std::min(s.left, s.right), std::min(s.top, s.bottom), std::max(s.left, s.right), std::max(s.top, s.bottom)};
    if (!normal.isEmpty())
        blitScaled(*m_surface, m_clip, normal, 1, 1, false, false, colorToPixel(m_state.brush.color), rasterOp,
                   [](int32_t, int32_t, Pixel&) { return false; });
    return true;
}

bool DeviceContext::stretchBlt(const Rect& destination, const DeviceContext* source, const Rect& sourceRect,
                               uint32_t rasterOp)
{
    if (rasterOp > 0xFF || (usesSource(rasterOp) && !source))
        return false;
    if (!source || sourceRect.isEmpty())
        return usesSource(rasterOp) ? false : stretchPattern(destination, rasterOp);
    Rect surfaceRect = toSurface(destination);
    bool mirrorX = surfaceRect.right < surfaceRect.left, mirrorY = surfaceRect.bottom < surfaceRect.top;
    Rect normal{std::min(surfaceRect.left, surfaceRect.right), std::min(surfaceRect.top, surfaceRect.bottom),
                std::max(surfaceRect.left, surfaceRect.right), std::max(surfaceRect.top, surfaceRect.bottom)};
    if (normal.isEmpty())
        return true;
    const Rect from = source->toSurface(sourceRect);
    // A source on this surface is read from a copy, so that overlapping areas stay right.
    Surface snapshot;
    const Surface* read = &source->surface();
    int64_t originX = from.left, originY = from.top;
    if (read == m_surface) {
        const Rect copy = from.intersect(read->bounds());
        snapshot.resize(std::max(copy.width(), 1), std::max(copy.height(), 1));
        for (int32_t row = 0; row < copy.height(); ++row)
            std::memcpy(snapshot.row(row), read->row(copy.top + row) + copy.left, size_t(copy.width()) * sizeof(Pixel));
        read = &snapshot;
        originX = int64_t(from.left) - copy.left;
        originY = int64_t(from.top) - copy.top;
        if (copy.isEmpty())
            return true;
    }
    blitScaled(*m_surface, m_clip, normal, from.width(), from.height(), mirrorX, mirrorY, colorToPixel(m_state.brush.color),
               rasterOp, [&](int32_t column, int32_t row, Pixel& out) {
                   int64_t sx = originX + column, sy = originY + row;
                   if (sx < 0 || sy < 0 || sx >= read->width() || sy >= read->height())
                       return false;
                   out = read->row(int32_t(sy))[sx];
                   return true;
               });
    return true;
}

} // namespace plat
