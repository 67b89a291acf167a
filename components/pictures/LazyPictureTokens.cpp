#include "components/pictures/LazyPictureTokens.h"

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

// --- merged tokens ------------------------------------------------------------------------------

namespace {

// The levels of three pictures at one point, in that order.
void readLevels(MonoPicToken& first, MonoPicToken& second, MonoPicToken& third, PicPoint point, float levels[3])
{
    first.getPixel(point, levels[0]);
    second.getPixel(point, levels[1]);
    third.getPixel(point, levels[2]);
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
    out = Col24(unitToByte(levels[0]), unitToByte(levels[1]), unitToByte(levels[2]));
}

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
    const float i = levels[1] - 0.5f;
    const float q = levels[2] - 0.5f;
    float rgb[3];
    for (int row = 0; row < 3; ++row) {
        const std::array<float, 4>& k = yiqToRgb[row];
        rgb[row] = float(double(k[0]) * levels[0] + double(k[1]) * i + double(k[2]) * q);
    }
    out.setFromUnitRGB(rgb);
}

// --- ScaledPicToken, NegativePicToken -----------------------------------------------------------

ScaledPicToken::ScaledPicToken(const Ref<MonoPicToken>& source, const DRange& range)
    : m_low(double(1e20f)), m_high(double(-1e20f)), m_range(range)
{
    pic = source;
    MonoPicToken& picture = *pic;
    const Dims size = picture.getSize();
    for (int16_t y = 0; y < size.height; ++y)
        for (int16_t x = 0; x < size.width; ++x) {
            float level = 0.0f;
            picture.getPixel(PicPoint{x, y}, level);
            if (!(level >= m_low))
                m_low = level;
            if (level > m_high)
                m_high = level;
        }
}

void ScaledPicToken::getPixel(PicPoint point, float& level)
{
    float source = 0.0f;
    pic->getPixel(point, source);
    // One level everywhere has nothing to stretch (the quotient would be 0 / 0).
    level = m_high == m_low ? source : float((source - m_low) / (m_high - m_low));
}

NegativePicToken::NegativePicToken(const Ref<MonoPicToken>& source) { pic = source; }

void NegativePicToken::getPixel(PicPoint point, float& level)
{
    float source = 0.0f;
    pic->getPixel(point, source);
    level = float(1.0 - source);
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

void RainbowToken::getPixel(PicPoint point, Col24& out)
{
    const float t = ((float(point.x) - m_centerX) * m_cos + (float(point.y) - m_centerY) * m_sin) * m_scale + m_offset;
    uint8_t bytes[3];
    for (int k = 0; k < 3; ++k)
        bytes[k] = unitToByte(m_start[k] + t * m_difference[k]);
    out = Col24(bytes[0], bytes[1], bytes[2]);
}

} // namespace vn
