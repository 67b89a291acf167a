#include "ui/Picture24.h"

#include "core/ColorMath.h"
#include "core/FatalLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>

namespace vn {

WinPicture24::WinPicture24(Dims size)
{
    if (size.width < 0 || size.height < 0)
        return;
    const int32_t stride = (int32_t(size.width) * 3 + 3) & ~3;
    const int64_t image = int64_t(stride) * size.height;
    if (image > kMaxBytes)
        return;
    const size_t headerSize = sizeof(plat::DibHeader);
    m_block.reset(new (std::nothrow) uint8_t[headerSize + size_t(image)]());
    m_rows.reset(new (std::nothrow) uint8_t*[size_t(size.height) + 1]);
    if (!m_block || !m_rows) {
        m_block.reset();
        m_rows.reset();
        return;
    }
    m_width = size.width;
    m_height = size.height;
    m_stride = stride;
    m_header.width = m_width;
    m_header.height = m_height;
    m_header.planes = 1;
    m_header.bitCount = 24;
    m_header.compression = 0;
    m_header.imageSize = uint32_t(image);
    std::memcpy(m_block.get(), &m_header, headerSize);
    m_bits = m_block.get() + headerSize;
    for (int32_t y = 0; y < m_height; ++y)
        m_rows[y] = m_bits + size_t(y) * size_t(stride);
}

void WinPicture24::clear()
{
    if (m_bits)
        std::memset(m_bits, 0, size_t(imageBytes()));
}

void WinPicture24::setPixel(Point16 position, const Col24& color)
{
    std::memcpy(m_rows[position.y] + 3 * position.x, &color, 3);
}

void WinPicture24::getPixel(Point16 position, Col24& color) const
{
    std::memcpy(&color, m_rows[position.y] + 3 * position.x, 3);
}

void WinPicture24::fillRect(const PosDims& box, const Col24& color)
{
    for (int32_t y = box.y; y < int32_t(box.y) + box.cy; ++y) {
        uint8_t* pixel = m_rows[y] + 3 * box.x;
        for (int32_t x = 0; x < box.cx; ++x, pixel += 3)
            std::memcpy(pixel, &color, 3);
    }
}

void WinPicture24::blendRect(const PosDims& box, const Col24& color, float weight)
{
    for (int32_t y = box.y; y < int32_t(box.y) + box.cy; ++y) {
        uint8_t* pixel = m_rows[y] + 3 * box.x;
        for (int32_t x = 0; x < box.cx; ++x, pixel += 3) {
            Col24 current;
            std::memcpy(&current, pixel, 3);
            mixCol24(&current, color, current, weight);
            std::memcpy(pixel, &current, 3);
        }
    }
}

void WinPicture24::drawLineOverEmpty(Point16 a, Point16 b, const Col24& color)
{
    Col24 drawn = color;
    if (drawn.blue == 0)
        drawn.blue = 1;
    const int32_t dx = std::abs(int32_t(b.x) - a.x);
    const int32_t dy = std::abs(int32_t(b.y) - a.y);
    const int32_t stepX = b.x >= a.x ? 1 : -1;
    const int32_t stepY = b.y >= a.y ? 1 : -1;
    int32_t x = a.x, y = a.y;
    auto plot = [&] {
        uint8_t* pixel = m_rows[y] + 3 * x;
        if (pixel[0] == 0)
            std::memcpy(pixel, &drawn, 3);
    };
    if (dx > dy) {
        int32_t error = dx / 2 + 1;
        for (int32_t i = 0; i <= dx; ++i) {
            plot();
            error -= dy;
            if (error < 0) {
                error += dx;
                y += stepY;
            }
            x += stepX;
        }
    } else {
        int32_t error = dy / 2 + 1;
        for (int32_t i = 0; i <= dy; ++i) {
            plot();
            error -= dx;
            if (error < 0) {
                error += dy;
                x += stepX;
            }
            y += stepY;
        }
    }
}

bool WinPicture24::getPixel(PicPoint point, Col24& color) const
{
    if (point.x < 0 || point.y < 0 || point.x >= m_width || point.y >= m_height)
        return false;
    getPixel(Point16{point.x, point.y}, color);
    return true;
}

void WinPicture24::getRow(PicPoint start, int16_t count, Col24* out) const
{
    if (start.x < 0 || start.y < 0 || start.y >= m_height || count < 0 || int32_t(start.x) + count > m_width) {
        ColorPicture::getRow(start, count, out);
        return;
    }
    std::memcpy(out, m_rows[start.y] + 3 * start.x, size_t(count) * 3);   // stored blue, green, red as Col24
}

bool WinPicture24::hasEmptyPixel(const PosDims& box) const
{
    if (box.cy <= 0)
        return false;
    for (int32_t y = box.y; y < int32_t(box.y) + box.cy; ++y) {
        const uint8_t* pixel = m_rows[y] + 3 * box.x;
        for (int32_t x = 0; x < box.cx; ++x, pixel += 3)
            if (pixel[0] == 0)
                return true;
    }
    return false;
}

Picture24* ConcretePictureFactory::createPicture(Dims size)
{
    auto* picture = new (std::nothrow) WinPicture24(size);
    if (picture && !picture->isValid()) {
        delete picture;
        return nullptr;
    }
    return picture;
}

ConcretePictureFactory& ConcretePictureFactory::shared()
{
    static ConcretePictureFactory s_factory;
    return s_factory;
}

void copyColorPic(const Ref<ColorPicToken>& token, Picture24& target)
{
    ColorPicToken& source = *token;   // raises for an empty reference
    const Dims from = source.getSize();
    const Dims to = target.getDims();
    const int16_t width = std::min(from.width, to.width);
    const int16_t height = std::min(from.height, to.height);
    for (int16_t y = 0; y < height; ++y)
        for (int16_t x = 0; x < width; ++x) {
            Col24 color;
            source.getPixel(PicPoint{x, y}, color);
            target.setPixel(Point16{x, y}, color);
        }
}

void TrueDisplay::drawPicture(Picture24* picture, Point16 srcPos, const PosDims& dest, plat::DeviceContext& dc)
{
    auto* winPicture = dynamic_cast<WinPicture24*>(picture);
    if (!winPicture || !winPicture->isValid()) {
        fatalLog("TrueDisplay::drawPicture (Picture24 *,...) : invalid picture type");
        return;
    }
    const Dims dims = winPicture->getDims();
    dc.setDibBitsToDevice(dest.x, dest.y, dest.cx, dest.cy, srcPos.x, srcPos.y, 0, dims.height,
                          std::span<const uint8_t>(winPicture->bits(), size_t(winPicture->imageBytes())),
                          winPicture->header());
}

} // namespace vn
