#include "components/pictures/PictureMixers.h"

#include "components/pictures/LazyPictureTokens.h"
#include "components/pictures/PictureSupport.h"
#include "core/ColorMath.h"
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
    Ref<Token> mixed = materialisePicture(extent, [&](PicPoint point) {
        Col24 a;
        Col24 b;
        first.getPixel(point, a);
        second.getPixel(point, b);
        Col24 color;
        mixCol24(&color, a, b, weight);
        return color;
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
    Ref<Token> faded = materialisePicture(size, [&](PicPoint point) {
        Col24 pixel;
        source.getPixel(point, pixel);
        const Col24 filtered(unitToByte(byteToUnit[pixel.red] * filter[0]), unitToByte(byteToUnit[pixel.green] * filter[1]),
                             unitToByte(byteToUnit[pixel.blue] * filter[2]));
        Col24 color;
        mixCol24(&color, filtered, plain, weight);
        return color;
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
        for (int16_t x = 0; x < size.width; ++x) {
            Col24 pixel;
            picture.getPixel(PicPoint{x, y}, pixel);
            sums[0] += byteToUnit[pixel.red];
            sums[1] += byteToUnit[pixel.green];
            sums[2] += byteToUnit[pixel.blue];
        }
    const int32_t count = int32_t(size.width) * int32_t(size.height);
    if (count > 0) {
        const float share = float(1.0 / double(count));
        for (float& sum : sums)
            sum *= share;
    }
    col->emit(newToken<ColorTk>(sums));
}

} // namespace vn
