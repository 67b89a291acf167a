#include "components/pictures/PictureMixers.h"

#include "components/pictures/LazyPictureTokens.h"
#include "components/pictures/PictureSupport.h"
#include "core/ColorTables.h"

#include <algorithm>

namespace vn {

// --- PictureMixer -------------------------------------------------------------------------------

PictureMixer::PictureMixer()
{
    declareInput<&PictureMixer::onRatio>(ratio, "RealToken");
    ratio->setDefaultToken(makeObj<RealVarTk>(0.5f));
}

void PictureMixer::onRatio(Ref<RealToken> token)
{
    const float value = clampUnit(token->value());
    if (value == m_ratio)
        return;
    m_ratio = value;
    mix();
}

bool PictureMixer::commonExtent(PictureToken& first, PictureToken& second, Dims& extent)
{
    const Dims a = first.getSize();
    const Dims b = second.getSize();
    extent = Dims{std::min(a.width, b.width), std::min(a.height, b.height)};
    return extent.width >= 1 && extent.height >= 1;
}

void MonoPicMixer::mix()
{
    Dims extent;
    if (!lastPic1 || !lastPic2 || !commonExtent(*lastPic1, *lastPic2, extent))
        return;
    Ref<MonoPicToken> first(lastPic1.get());
    Ref<MonoPicToken> second(lastPic2.get());
    dest->emit(newToken<MixedMonoPicsToken>(extent, currentRatio(), first, second));
}

void ColorPicMixer::mix()
{
    Dims extent;
    if (!lastPic1 || !lastPic2 || !commonExtent(*lastPic1, *lastPic2, extent))
        return;
    ColorPicToken& first = *lastPic1;
    ColorPicToken& second = *lastPic2;
    const float weight = currentRatio();
    const float rest = 1.0f - weight;
    Ref<Token> mixed = materialisePicture(extent, [&](PicPoint start, int16_t count, Col24* out) {
        Col24 other[kPictureChunk];
        first.getRow(start, count, out);
        second.getRow(start, count, other);
        for (int16_t i = 0; i < count; ++i)
            out[i] = mixColors(out[i], other[i], weight, rest);
    });
    if (mixed)
        dest->emit(mixed);
}

// --- ColorPicFader ------------------------------------------------------------------------------

ColorPicFader::ColorPicFader()
{
    declareInput<&ColorPicFader::onSrcPic>(srcPic, "ColorPicToken");
    declareInput<&ColorPicFader::onSrcCol>(srcCol, "ColorToken");
    declareInput<&ColorPicFader::onRatio>(ratio, "RealToken");
    declareOutput(dest, "ColorPicToken");
    srcCol->setDefaultToken(makeObj<ColorVarTk>(1.0f, 1.0f, 1.0f));
    ratio->setDefaultToken(makeObj<RealVarTk>(0.5f));
}

void ColorPicFader::onSrcPic(Ref<ColorPicToken> token)
{
    lastSrcPic = token;
    fade();
}

void ColorPicFader::onSrcCol(Ref<ColorToken> token)
{
    lastSrcCol = token;
    fade();
}

void ColorPicFader::onRatio(Ref<RealToken> token)
{
    const float value = clampUnit(token->value());
    if (value == m_ratio)
        return;
    m_ratio = value;
    fade();
}

void ColorPicFader::fade()
{
    if (!lastSrcPic || !lastSrcCol)
        return;
    ColorPicToken& source = *lastSrcPic;
    const Dims size = source.getSize();
    if (size.width < 1 || size.height < 1)
        return;
    float filter[3];
    lastSrcCol->getRGB(filter);
    const Col24 plain(unitToByte(filter[0]), unitToByte(filter[1]), unitToByte(filter[2]));
    const float weight = m_ratio;
    const float rest = 1.0f - weight;
    Ref<Token> faded = materialisePicture(size, [&](PicPoint start, int16_t count, Col24* out) {
        source.getRow(start, count, out);
        for (int16_t i = 0; i < count; ++i) {
            const Col24 filtered(unitToByte(byteToUnit[out[i].red] * filter[0]), unitToByte(byteToUnit[out[i].green] * filter[1]),
                                 unitToByte(byteToUnit[out[i].blue] * filter[2]));
            out[i] = mixColors(filtered, plain, weight, rest);
        }
    });
    if (faded)
        dest->emit(faded);
}

// --- PicAverageColor ----------------------------------------------------------------------------

PicAverageColor::PicAverageColor()
{
    declareInput<&PicAverageColor::onPic>(pic, "ColorPicToken");
    declareOutput(col, "ColorToken");
}

void PicAverageColor::onPic(Ref<ColorPicToken> token)
{
    ColorPicToken& picture = *token;
    const Dims size = picture.getSize();
    float sums[3] = {0.0f, 0.0f, 0.0f};   // red, green, blue; every addition rounded to float
    for (int16_t y = 0; y < size.height; ++y)
        inChunks(PicPoint{0, y}, size.width, [&](PicPoint from, int16_t, int16_t length) {
            Col24 colors[kPictureChunk];
            picture.getRow(from, length, colors);
            for (int16_t i = 0; i < length; ++i) {
                sums[0] += byteToUnit[colors[i].red];
                sums[1] += byteToUnit[colors[i].green];
                sums[2] += byteToUnit[colors[i].blue];
            }
        });
    const int32_t count = int32_t(size.width) * int32_t(size.height);
    if (count > 0) {
        const float share = float(1.0 / double(count));
        for (float& sum : sums)
            sum *= share;
    }
    col->emit(newToken<ColorTk>(sums));
}

} // namespace vn
