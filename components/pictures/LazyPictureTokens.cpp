#include "components/pictures/LazyPictureTokens.h"

#include "components/pictures/PictureSupport.h"

#include "core/ColorMath.h"
#include "core/ColorTables.h"

#include <algorithm>
#include <cmath>

namespace vn {

// --- RotatedPictureToken ------------------------------------------------------------------------

RotatedPictureToken::RotatedPictureToken(const Ref<ColorPicToken>& source) { picTk = source; }

Dims RotatedPictureToken::getSize()
{
    const Dims source = picTk->getSize();
    return {source.height, source.width};
}

void RotatedPictureToken::getPixel(PicPoint point, Col24& out)
{
    ColorPicToken& source = *picTk;
    const int16_t sourceHeight = source.getSize().height;
    source.getPixel(PicPoint{point.y, int16_t(sourceHeight - 1 - point.x)}, out);
}

// --- MixedMonoPicsToken -------------------------------------------------------------------------

MixedMonoPicsToken::MixedMonoPicsToken(Dims size, float ratio, const Ref<MonoPicToken>& first,
                                       const Ref<MonoPicToken>& second)
    : m_size(size), m_ratio(ratio), m_complement(1.0f - ratio)
{
    pic1 = first;
    pic2 = second;
}

void MixedMonoPicsToken::getPixel(PicPoint point, float& level)
{
    float a = 0.0f;
    float b = 0.0f;
    pic1->getPixel(point, a);
    pic2->getPixel(point, b);
    level = float(double(b) * m_complement + double(a) * m_ratio);
}

void MixedMonoPicsToken::getRow(PicPoint start, int16_t count, float* out)
{
    MonoPicToken& first = *pic1;
    MonoPicToken& second = *pic2;
    inChunks(start, count, [&](PicPoint from, int16_t offset, int16_t length) {
        float* a = out + offset;
        float b[kPictureChunk];
        first.getRow(from, length, a);
        second.getRow(from, length, b);
        for (int16_t i = 0; i < length; ++i)
            a[i] = float(double(b[i]) * m_complement + double(a[i]) * m_ratio);
    });
}

// --- SingleComponentPictureToken ----------------------------------------------------------------

SingleComponentPictureToken::SingleComponentPictureToken(const Ref<ColorPicToken>& source, uint16_t component)
    : m_component(component)
{
    picTk = source;
}

void SingleComponentPictureToken::getPixel(PicPoint point, float& level)
{
    Col24 color;
    picTk->getPixel(point, color);
    const uint8_t bytes[3] = {color.blue, color.green, color.red};
    level = byteToUnit[bytes[m_component % 3]];
}

void SingleComponentPictureToken::getRow(PicPoint start, int16_t count, float* out)
{
    ColorPicToken& source = *picTk;
    const size_t component = m_component % 3;   // the byte's place in a Col24
    inChunks(start, count, [&](PicPoint from, int16_t offset, int16_t length) {
        Col24 colors[kPictureChunk];
        source.getRow(from, length, colors);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(colors) + component;
        for (int16_t i = 0; i < length; ++i)
            out[offset + i] = byteToUnit[bytes[3 * i]];
    });
}

// --- TransformedMonoPicToken --------------------------------------------------------------------

TransformedMonoPicToken::TransformedMonoPicToken(const Ref<ColorPicToken>& source, const std::array<float, 4>& coefficients,
                                                 float offset)
    : m_coefficients(coefficients), m_offset(offset)
{
    picTk = source;
}

void TransformedMonoPicToken::getPixel(PicPoint point, float& level)
{
    Col24 color;
    picTk->getPixel(point, color);
    const double red = byteToUnit[color.red];
    const double green = byteToUnit[color.green];
    const double blue = byteToUnit[color.blue];
    level = float(m_coefficients[1] * green + m_coefficients[2] * blue + m_coefficients[0] * red + m_offset);
}

void TransformedMonoPicToken::getRow(PicPoint start, int16_t count, float* out)
{
    ColorPicToken& source = *picTk;
    inChunks(start, count, [&](PicPoint from, int16_t offset, int16_t length) {
        Col24 colors[kPictureChunk];
        source.getRow(from, length, colors);
        for (int16_t i = 0; i < length; ++i) {
            const double red = byteToUnit[colors[i].red];
            const double green = byteToUnit[colors[i].green];
            const double blue = byteToUnit[colors[i].blue];
            out[offset + i] = float(m_coefficients[1] * green + m_coefficients[2] * blue + m_coefficients[0] * red + m_offset);
        }
    });
}

// --- merged tokens ------------------------------------------------------------------------------

namespace {

// The levels of three pictures at one point, in that order.
void readLevels(MonoPicToken& first, MonoPicToken& second, MonoPicToken& third, PicPoint point, float levels[3])
{
    first.getPixel(point, levels[0]);
    second.getPixel(point, levels[1]);
    third.getPixel(point, levels[2]);
}

// The colours of a row from the levels of three pictures: color(levels, out) makes one.
template <class Color>
void mergeRow(MonoPicToken& first, MonoPicToken& second, MonoPicToken& third, PicPoint start, int16_t count, Col24* out,
              Color&& color)
{
    inChunks(start, count, [&](PicPoint from, int16_t offset, int16_t length) {
        float levels[3][kPictureChunk];
        first.getRow(from, length, levels[0]);
        second.getRow(from, length, levels[1]);
        third.getRow(from, length, levels[2]);
        for (int16_t i = 0; i < length; ++i) {
            const float each[3] = {levels[0][i], levels[1][i], levels[2][i]};
            out[offset + i] = color(each);
        }
    });
}

Col24 rgbColor(const float levels[3]) { return Col24(unitToByte(levels[0]), unitToByte(levels[1]), unitToByte(levels[2])); }

Col24 yiqColor(const float levels[3])
{
    const float i = levels[1] - 0.5f;
    const float q = levels[2] - 0.5f;
    float rgb[3];
    for (int row = 0; row < 3; ++row) {
        const std::array<float, 4>& k = yiqToRgb[row];
        rgb[row] = float(double(k[0]) * levels[0] + double(k[1]) * i + double(k[2]) * q);
    }
    Col24 color;
    color.setFromUnitRGB(rgb);
    return color;
}

} // namespace

Dims smallestSize(MonoPicToken& first, MonoPicToken& second, MonoPicToken& third)
{
    const Dims a = first.getSize();
    const Dims b = second.getSize();
    const Dims c = third.getSize();
    return {std::min({a.width, b.width, c.width}), std::min({a.height, b.height, c.height})};
}

MergedRGBPicToken::MergedRGBPicToken(const Ref<MonoPicToken>& red, const Ref<MonoPicToken>& green,
                                     const Ref<MonoPicToken>& blue)
{
    rTk = red;
    gTk = green;
    bTk = blue;
}

void MergedRGBPicToken::getPixel(PicPoint point, Col24& out)
{
    float levels[3] = {0.0f, 0.0f, 0.0f};
    readLevels(*rTk, *gTk, *bTk, point, levels);
    out = rgbColor(levels);
}

void MergedRGBPicToken::getRow(PicPoint start, int16_t count, Col24* out) { mergeRow(*rTk, *gTk, *bTk, start, count, out, rgbColor); }

MergedYIQPicToken::MergedYIQPicToken(const Ref<MonoPicToken>& y, const Ref<MonoPicToken>& i, const Ref<MonoPicToken>& q)
{
    yTk = y;
    iTk = i;
    qTk = q;
}

void MergedYIQPicToken::getPixel(PicPoint point, Col24& out)
{
    float levels[3] = {0.0f, 0.0f, 0.0f};
    readLevels(*yTk, *iTk, *qTk, point, levels);
    out = yiqColor(levels);
}

void MergedYIQPicToken::getRow(PicPoint start, int16_t count, Col24* out) { mergeRow(*yTk, *iTk, *qTk, start, count, out, yiqColor); }

// --- ScaledPicToken, NegativePicToken -----------------------------------------------------------

ScaledPicToken::ScaledPicToken(const Ref<MonoPicToken>& source, const DRange& range)
    : m_low(double(1e20f)), m_high(double(-1e20f)), m_range(range)
{
    pic = source;
    MonoPicToken& picture = *pic;
    const Dims size = picture.getSize();
    for (int16_t y = 0; y < size.height; ++y)
        inChunks(PicPoint{0, y}, size.width, [&](PicPoint from, int16_t, int16_t length) {
            float levels[kPictureChunk];
            picture.getRow(from, length, levels);
            for (int16_t i = 0; i < length; ++i) {
                if (!(levels[i] >= m_low))
                    m_low = levels[i];
                if (levels[i] > m_high)
                    m_high = levels[i];
            }
        });
}

void ScaledPicToken::getPixel(PicPoint point, float& level)
{
    float source = 0.0f;
    pic->getPixel(point, source);
    // One level everywhere has nothing to stretch (the quotient would be 0 / 0).
    level = m_high == m_low ? source : float((source - m_low) / (m_high - m_low));
}

void ScaledPicToken::getRow(PicPoint start, int16_t count, float* out)
{
    pic->getRow(start, count, out);
    if (m_high == m_low)
        return;
    for (int16_t i = 0; i < count; ++i)
        out[i] = float((out[i] - m_low) / (m_high - m_low));
}

NegativePicToken::NegativePicToken(const Ref<MonoPicToken>& source) { pic = source; }

void NegativePicToken::getPixel(PicPoint point, float& level)
{
    float source = 0.0f;
    pic->getPixel(point, source);
    level = float(1.0 - source);
}

void NegativePicToken::getRow(PicPoint start, int16_t count, float* out)
{
    pic->getRow(start, count, out);
    for (int16_t i = 0; i < count; ++i)
        out[i] = float(1.0 - out[i]);
}

// --- RainbowToken -------------------------------------------------------------------------------

RainbowToken::RainbowToken(Dims size, const float from[3], const float to[3], float direction)
    : m_size(size), m_cos(std::cos(direction)), m_sin(std::sin(direction)), m_centerX(float(size.width) * 0.5f),
      m_centerY(float(size.height) * 0.5f)
{
    for (int k = 0; k < 3; ++k) {
        m_start[k] = from[k];
        m_difference[k] = to[k] - from[k];
    }
    auto project = [&](int x, int y) { return (float(x) - m_centerX) * m_cos + (float(y) - m_centerY) * m_sin; };
    const int right = size.width - 1;
    const int top = size.height - 1;
    const float corners[4] = {project(0, 0), project(right, 0), project(0, top), project(right, top)};
    const float smallest = *std::min_element(corners, corners + 4);
    const float extent = *std::max_element(corners, corners + 4) - smallest;
    if (extent < 1.0f) {
        m_scale = 0.0f;   // every pixel takes the middle of the gradation
        m_offset = 0.5f;
    } else {
        m_scale = 1.0f / extent;
        m_offset = -smallest / extent;
    }
}

void RainbowToken::getPixel(PicPoint point, Col24& out) { getRow(point, 1, &out); }

void RainbowToken::getRow(PicPoint start, int16_t count, Col24* out)
{
    const float across = (float(start.y) - m_centerY) * m_sin;
    for (int16_t i = 0; i < count; ++i) {
        const float x = float(start.x + i);
        const float t = ((x - m_centerX) * m_cos + across) * m_scale + m_offset;
        uint8_t bytes[3];
        for (int k = 0; k < 3; ++k)
            bytes[k] = unitToByte(m_start[k] + t * m_difference[k]);
        out[i] = Col24(bytes[0], bytes[1], bytes[2]);
    }
}

} // namespace vn
