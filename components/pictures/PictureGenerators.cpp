#include "components/pictures/PictureGenerators.h"

#include "components/pictures/LazyPictureTokens.h"
#include "components/pictures/PictureSupport.h"
#include "core/ColorTables.h"

#include <algorithm>

namespace vn {

// --- PictureGenerator ---------------------------------------------------------------------------

void PictureGenerator::declareSizeAndPicture(const char* pictureTypeName)
{
    declareInput<&PictureGenerator::onSize>(size, "SizeToken");
    declareOutput(pic, pictureTypeName);
}

void PictureGenerator::onSize(Ref<SizeToken> token)
{
    const Dims arriving = token->value();
    const Dims clamped{std::clamp<int16_t>(arriving.width, 0, maxPicSide), std::clamp<int16_t>(arriving.height, 0, maxPicSide)};
    if (clamped == m_size)
        return;
    m_size = clamped;
    sendPicture();
}

// --- PlainMonoPic -------------------------------------------------------------------------------

PlainMonoPic::PlainMonoPic()
{
    declareInput<&PlainMonoPic::onBrightness>(brightness, "RealToken");
    declareSizeAndPicture("MonoPicToken");
}

void PlainMonoPic::onBrightness(Ref<RealToken> token)
{
    const float value = clampUnit(token->value());
    if (value == m_brightness)
        return;
    m_brightness = value;
    sendPicture();
}

void PlainMonoPic::sendPicture() { pic->emit(newToken<PlainMonoPicToken>(currentSize(), m_brightness)); }

// --- PlainColPic --------------------------------------------------------------------------------

PlainColPic::PlainColPic()
{
    declareInput<&PlainColPic::onCol>(col, "ColorToken");
    declareSizeAndPicture("ColorPicToken");
}

void PlainColPic::onCol(Ref<ColorToken> token)
{
    float rgb[3];
    token->getRGB(rgb);
    if (takeColor(m_color, rgb))
        sendPicture();
}

void PlainColPic::sendPicture()
{
    const Col24 color(unitToByte(m_color[0]), unitToByte(m_color[1]), unitToByte(m_color[2]));
    pic->emit(newToken<PlainColPicToken>(currentSize(), color));
}

// --- Rainbow ------------------------------------------------------------------------------------

Rainbow::Rainbow()
{
    declareInput<&Rainbow::onFromCol>(fromCol, "ColorToken");
    declareInput<&Rainbow::onToCol>(toCol, "ColorToken");
    declareInput<&Rainbow::onDirection>(direction, "RealToken");
    declareSizeAndPicture("ColorPicToken");
}

void Rainbow::takeColorOf(float held[3], ColorToken& token)
{
    float rgb[3];
    token.getRGB(rgb);
    if (takeColor(held, rgb))
        sendPicture();
}

void Rainbow::onFromCol(Ref<ColorToken> token) { takeColorOf(m_from, *token); }
void Rainbow::onToCol(Ref<ColorToken> token) { takeColorOf(m_to, *token); }

void Rainbow::onDirection(Ref<RealToken> token)
{
    constexpr float degree = float(3.14159265358979323846 / 180.0);
    constexpr float fullTurn = 3.14159265358979323846f + 3.14159265358979323846f;
    double radians = double(token->value()) * degree;
    if (!(radians >= 0.0))
        radians = 0.0;   // below 0, or NaN
    else if (radians > fullTurn)
        radians = fullTurn;
    const float value = float(radians);
    if (value == m_direction)
        return;
    m_direction = value;
    sendPicture();
}

void Rainbow::sendPicture() { pic->emit(newToken<RainbowToken>(currentSize(), m_from, m_to, m_direction)); }

} // namespace vn
