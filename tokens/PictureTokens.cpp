#include "tokens/PictureTokens.h"

#include "core/ValueText.h"
#include "core/Vandrel.h"

#include <mutex>

namespace vn {

namespace {

std::mutex s_readerLock;

ColorPictureReader& pictureReader()
{
    static ColorPictureReader* const s_reader = new ColorPictureReader();
    return *s_reader;
}

} // namespace

void setColorPictureReader(ColorPictureReader reader)
{
    std::lock_guard<std::mutex> hold(s_readerLock);
    pictureReader() = std::move(reader);
}

std::unique_ptr<ColorPicture> readColorPicture(const Str& path)
{
    ColorPictureReader reader;
    {
        std::lock_guard<std::mutex> hold(s_readerLock);
        reader = pictureReader();
    }
    return reader ? reader(path) : nullptr;
}

ColorPicture* ColorPicVarTk::picture()
{
    if (!m_picture && !fileName.get().isEmpty())
        m_picture = readColorPicture(getVandrel()->resolvePath(fileName.get()));
    return m_picture.get();
}

Dims ColorPicVarTk::getSize()
{
    ColorPicture* held = picture();
    return held ? held->getSize() : Dims{};
}

void ColorPicVarTk::getPixel(PicPoint point, Col24& out)
{
    if (ColorPicture* held = picture())
        held->getPixel(point, out);
}

void ColorPicVarTk::getRow(PicPoint start, int16_t count, Col24* out)
{
    if (ColorPicture* held = picture())
        held->getRow(start, count, out);
}

void ColorPicture::getRow(PicPoint start, int16_t count, Col24* out) const
{
    for (int16_t i = 0; i < count; ++i)
        getPixel(PicPoint{int16_t(start.x + i), start.y}, out[i]);
}

void ColorPicToken::getRow(PicPoint start, int16_t count, Col24* out)
{
    for (int16_t i = 0; i < count; ++i)
        getPixel(PicPoint{int16_t(start.x + i), start.y}, out[i]);
}

void MonoPicToken::getRow(PicPoint start, int16_t count, float* out)
{
    for (int16_t i = 0; i < count; ++i)
        getPixel(PicPoint{int16_t(start.x + i), start.y}, out[i]);
}

bool ColorPicVarTk::setText(const Str& text)
{
    fileName = text;
    m_picture.reset();
    return true;
}

Str NullColorPicToken::dimsToText(Dims size) { return vn::dimsToText(size); }

} // namespace vn
