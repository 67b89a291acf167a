// Monochrome pictures made colour pictures, every pixel computed at once into a
// PixMapPictureToken after each picture and each colour that differs from the held one (a
// colour arriving before any picture is only kept):
//   PicColorizer    each component unitToByte(level x tint); the tint starts white
//   PicBicolorizer  each component unitToByte(level x max + (1 - level) x min); level 0 gives
//                   "minCol" (black at first), level 1 "maxCol" (white once linked)
// Levels are not clamped before the conversion, which saturates them.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/ColorTokens.h"
#include "tokens/PictureTokens.h"

namespace vn {

// The picture input, the held picture and the output of both colourisers.
class MonoPicColorizer : public StdProcessor {
public:
    VN_DATA_INPUT(monoPic);
    VN_DATA_OUTPUT(colPic);
    VN_LINK(MonoPicToken, lastMonoPic);

    void onMonoPic(Ref<MonoPicToken> token);
    // Emits the coloured picture of the held one, also for a picture without pixels.
    virtual void colorize() = 0;

protected:
    MonoPicColorizer();
    // The held picture with each level's colour colorOf(level) on "colPic"; nothing without one.
    template <class ColorOf>
    void emitColored(ColorOf&& colorOf);
};

class PicColorizer : public MonoPicColorizer {
    VN_OBJ(PicColorizer)
    VN_DATA_INPUT(col);

    PicColorizer();
    void onCol(Ref<ColorToken> token);
    void colorize() override;

private:
    float m_tint[3] = {1.0f, 1.0f, 1.0f};
};

class PicBicolorizer : public MonoPicColorizer {
    VN_OBJ(PicBicolorizer)
    VN_DATA_INPUT(minCol);
    VN_DATA_INPUT(maxCol);

    PicBicolorizer();
    void onMinCol(Ref<ColorToken> token);
    void onMaxCol(Ref<ColorToken> token);
    void colorize() override;

private:
    void takeColorOf(float held[3], ColorToken& token);

    float m_min[3] = {0.0f, 0.0f, 0.0f};
    float m_max[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace vn
