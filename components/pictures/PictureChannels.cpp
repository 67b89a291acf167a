#include "components/pictures/PictureChannels.h"

#include "components/pictures/LazyPictureTokens.h"
#include "components/pictures/PictureSupport.h"
#include "core/ColorMath.h"

namespace vn {

// --- splitters ----------------------------------------------------------------------------------

RGBSplitter::RGBSplitter()
{
    declareInput<&RGBSplitter::onColorPic>(colorPic, "ColorPicToken");
    declareOutput(R, "MonoPicToken");
    declareOutput(G, "MonoPicToken");
    declareOutput(B, "MonoPicToken");
}

void RGBSplitter::onColorPic(Ref<ColorPicToken> token)
{
    B->emit(newToken<SingleComponentPictureToken>(token, uint16_t(0)));
    G->emit(newToken<SingleComponentPictureToken>(token, uint16_t(1)));
    R->emit(newToken<SingleComponentPictureToken>(token, uint16_t(2)));
}

YIQSplitter::YIQSplitter()
{
    declareInput<&YIQSplitter::onColorPic>(colorPic, "ColorPicToken");
    declareOutput(Y, "MonoPicToken");
    declareOutput(I, "MonoPicToken");
    declareOutput(Q, "MonoPicToken");
}

void YIQSplitter::onColorPic(Ref<ColorPicToken> token)
{
    Y->emit(newToken<TransformedMonoPicToken>(token, rgbToYiq[0], 0.0f));
    I->emit(newToken<TransformedMonoPicToken>(token, rgbToYiq[1], 0.5f));
    Q->emit(newToken<TransformedMonoPicToken>(token, rgbToYiq[2], 0.5f));
}

// --- mergers ------------------------------------------------------------------------------------

void PictureMerger::hold(Link<MonoPicToken>& held, Ref<MonoPicToken> token)
{
    held = token;
    if (holdsAll())
        output()->emit(merge());
}

RGBMerger::RGBMerger()
{
    declareInput<&RGBMerger::onR>(R, "MonoPicToken");
    declareInput<&RGBMerger::onG>(G, "MonoPicToken");
    declareInput<&RGBMerger::onB>(B, "MonoPicToken");
    declareOutput(colorPic, "ColorPicToken");
}

Ref<Token> RGBMerger::merge()
{
    return newToken<MergedRGBPicToken>(Ref<MonoPicToken>(rTk.get()), Ref<MonoPicToken>(gTk.get()), Ref<MonoPicToken>(bTk.get()));
}

YIQMerger::YIQMerger()
{
    declareInput<&YIQMerger::onY>(Y, "MonoPicToken");
    declareInput<&YIQMerger::onI>(I, "MonoPicToken");
    declareInput<&YIQMerger::onQ>(Q, "MonoPicToken");
    declareOutput(colorPic, "ColorPicToken");
}

Ref<Token> YIQMerger::merge()
{
    return newToken<MergedYIQPicToken>(Ref<MonoPicToken>(yTk.get()), Ref<MonoPicToken>(iTk.get()), Ref<MonoPicToken>(qTk.get()));
}

} // namespace vn
