#include "components/pictures/PictureColorizers.h"

#include "components/pictures/PictureSupport.h"
#include "core/ColorTables.h"

namespace vn {

MonoPicColorizer::MonoPicColorizer()
{
    declareInput<&MonoPicColorizer::onMonoPic>(monoPic, "MonoPicToken");
    declareOutput(colPic, "ColorPicToken");
}

void MonoPicColorizer::onMonoPic(Ref<MonoPicToken> token)
{
    lastMonoPic = token;
    colorize();
}

template <class ColorOf>
void MonoPicColorizer::emitColored(ColorOf&& colorOf)
{
    if (!lastMonoPic)
        return;
    MonoPicToken& source = *lastMonoPic;
    const Dims size = source.getSize();
    Ref<Token> colored = materialisePicture(size, [&](PicPoint start, int16_t count, Col24* out) {
        float levels[kPictureChunk];
        source.getRow(start, count, levels);
        for (int16_t i = 0; i < count; ++i)
            out[i] = colorOf(levels[i]);
    });
    if (colored)
        colPic->emit(colored);
}

// --- PicColorizer -------------------------------------------------------------------------------

PicColorizer::PicColorizer()
{
    declareInput<&PicColorizer::onCol>(col, "ColorToken");
    col->setDefaultToken(makeObj<ColorVarTk>(1.0f, 1.0f, 1.0f));
}

void PicColorizer::onCol(Ref<ColorToken> token)
{
    float rgb[3];
    token->getRGB(rgb);
    if (takeColor(m_tint, rgb, NanComponent::CountsAsEqual))
        colorize();
}

void PicColorizer::colorize()
{
    const float red = m_tint[0];
    const float green = m_tint[1];
    const float blue = m_tint[2];
    emitColored([=](float level) { return Col24(unitToByte(level * red), unitToByte(level * green), unitToByte(level * blue)); });
}

// --- PicBicolorizer -----------------------------------------------------------------------------

PicBicolorizer::PicBicolorizer()
{
    declareInput<&PicBicolorizer::onMinCol>(minCol, "ColorToken");
    declareInput<&PicBicolorizer::onMaxCol>(maxCol, "ColorToken");
    minCol->setDefaultToken(makeObj<ColorVarTk>(0.0f, 0.0f, 0.0f));
    maxCol->setDefaultToken(makeObj<ColorVarTk>(1.0f, 1.0f, 1.0f));
}

void PicBicolorizer::takeColorOf(float held[3], ColorToken& token)
{
    float rgb[3];
    token.getRGB(rgb);
    if (takeColor(held, rgb, NanComponent::CountsAsEqual))
        colorize();
}

void PicBicolorizer::onMinCol(Ref<ColorToken> token) { takeColorOf(m_min, *token); }
void PicBicolorizer::onMaxCol(Ref<ColorToken> token) { takeColorOf(m_max, *token); }

void PicBicolorizer::colorize()
{
    float min[3];
    float max[3];
    for (int k = 0; k < 3; ++k) {
        min[k] = m_min[k];
        max[k] = m_max[k];
    }
    emitColored([&](float level) {
        const float rest = 1.0f - level;
        uint8_t bytes[3];
        for (int k = 0; k < 3; ++k)
            bytes[k] = unitToByte(level * max[k] + rest * min[k]);
        return Col24(bytes[0], bytes[1], bytes[2]);
    });
}

} // namespace vn
