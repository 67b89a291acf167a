// Processors that weigh one picture against another picture or a colour:
//   PictureMixer     base of the two mixers: "ratio" (clamped to 0 .. 1, 0.5 when unconnected)
//                    weights "src1", 1 - ratio "src2"; a mix is made over the extent the two
//                    share from pixel (0, 0) once both pictures are held and that extent has
//                    pixels, after every picture and every change of the ratio
//   MonoPicMixer     answers a lazy MixedMonoPicsToken
//   ColorPicMixer    computes every pixel at once (mixCol24) into a PixMapPictureToken
//   ColorPicFader    the picture seen through the colour as a filter, mixed with that colour
//                    by "ratio" (1: the filtered picture, 0: the plain colour), materialised
//   PicAverageColor  the mean colour of every picture arriving, as unit reals (black for a
//                    picture without pixels)
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/PictureTokens.h"

namespace vn {

class PictureMixer : public StdProcessor {
public:
    VN_DATA_INPUT(ratio);
    VN_DATA_INPUT(src1);
    VN_DATA_INPUT(src2);
    VN_DATA_OUTPUT(dest);

    void onRatio(Ref<RealToken> token);
    float currentRatio() const { return m_ratio; }
    // Makes the mixed picture of the two held pictures and emits it on "dest".
    virtual void mix() = 0;

protected:
    PictureMixer();
    // The extent two pictures share; false when it has no pixel.
    static bool commonExtent(PictureToken& first, PictureToken& second, Dims& extent);

private:
    float m_ratio = 0.0f;
};

// The held pictures of a mixer of one picture kind.
template <class PicToken>
class PictureMixerOf : public PictureMixer {
public:
    VN_LINK(PicToken, lastPic1);
    VN_LINK(PicToken, lastPic2);

    void onSrc1(Ref<PicToken> token)
    {
        lastPic1 = token;
        mix();
    }
    void onSrc2(Ref<PicToken> token)
    {
        lastPic2 = token;
        mix();
    }

protected:
    explicit PictureMixerOf(const char* tokenTypeName)
    {
        declareInput<&PictureMixerOf::onSrc1>(src1, tokenTypeName);
        declareInput<&PictureMixerOf::onSrc2>(src2, tokenTypeName);
        declareOutput(dest, tokenTypeName);
    }
};

class MonoPicMixer : public PictureMixerOf<MonoPicToken> {
    VN_OBJ(MonoPicMixer)
    MonoPicMixer() : PictureMixerOf<MonoPicToken>("MonoPicToken") {}
    void mix() override;
};

class ColorPicMixer : public PictureMixerOf<ColorPicToken> {
    VN_OBJ(ColorPicMixer)
    ColorPicMixer() : PictureMixerOf<ColorPicToken>("ColorPicToken") {}
    void mix() override;
};

class ColorPicFader : public StdProcessor {
    VN_OBJ(ColorPicFader)
    VN_DATA_INPUT(srcPic);
    VN_DATA_INPUT(srcCol);
    VN_DATA_INPUT(ratio);
    VN_DATA_OUTPUT(dest);
    VN_LINK(ColorPicToken, lastSrcPic);
    VN_LINK(ColorToken, lastSrcCol);

    ColorPicFader();
    void onSrcPic(Ref<ColorPicToken> token);
    void onSrcCol(Ref<ColorToken> token);
    void onRatio(Ref<RealToken> token);
    // Emits the faded picture once a picture with pixels and a colour are held.
    void fade();
    float currentRatio() const { return m_ratio; }

private:
    float m_ratio = 0.0f;
};

class PicAverageColor : public StdProcessor {
    VN_OBJ(PicAverageColor)
    VN_DATA_INPUT(pic);
    VN_DATA_OUTPUT(col);

    PicAverageColor();
    void onPic(Ref<ColorPicToken> token);
};

} // namespace vn
