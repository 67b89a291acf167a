#include "components/pictures/PictureTransforms.h"

#include "components/pictures/LazyPictureTokens.h"
#include "components/pictures/PictureSupport.h"

namespace vn {

PictureRotate::PictureRotate()
{
    declareInput<&PictureRotate::onSrc>(src, "ColorPicToken");
    declareOutput(dest, "ColorPicToken");
}

void PictureRotate::onSrc(Ref<ColorPicToken> token) { dest->emit(newToken<RotatedPictureToken>(token)); }

NegativePicture::NegativePicture()
{
    declareInput<&NegativePicture::onSrc>(src, "MonoPicToken");
    declareOutput(dest, "MonoPicToken");
}

void NegativePicture::onSrc(Ref<MonoPicToken> token) { dest->emit(newToken<NegativePicToken>(token)); }

// --- MonoPicScaling -----------------------------------------------------------------------------

MonoPicScaling::MonoPicScaling()
{
    declareInput<&MonoPicScaling::onSrc>(src, "MonoPicToken");
    declareInput<&MonoPicScaling::onRange>(range, "RangeToken");
    declareOutput(dest, "MonoPicToken");
}

void MonoPicScaling::onSrc(Ref<MonoPicToken> token)
{
    lastPic = token;
    sendScaled();
}

void MonoPicScaling::onRange(Ref<RangeToken> token)
{
    m_range = token->value();
    sendScaled();
}

void MonoPicScaling::sendScaled()
{
    if (!lastPic)
        return;
    dest->emit(newToken<ScaledPicToken>(Ref<MonoPicToken>(lastPic.get()), m_range));
}

// --- PicSize ------------------------------------------------------------------------------------

PicSize::PicSize() { declareOutput(size, "SizeToken"); }

void PicSize::sendSize(PictureToken& picture) { size->emit(newToken<SizeTk>(picture.getSize())); }

MonoPicSize::MonoPicSize() { declareInput<&PicSize::onPic<MonoPicToken>>(pic, "MonoPicToken"); }

ColorPicSize::ColorPicSize() { declareInput<&PicSize::onPic<ColorPicToken>>(pic, "ColorPicToken"); }

} // namespace vn
