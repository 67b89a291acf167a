// One picture in, one lazy picture (or its size) out:
//   PictureRotate    a colour picture turned a quarter turn (counter-clockwise as displayed)
//   NegativePicture  a monochrome picture's levels inverted (1 - level, not clamped)
//   MonoPicScaling   a monochrome picture's levels stretched from its lowest and highest to
//                    0 .. 1; the token reads the whole source once when it is made. The last
//                    picture and range are held, and each picture or range emits anew. The
//                    range travels with the token but places no level.
//   PicSize          base of MonoPicSize and ColorPicSize: the size of every picture arriving
//                    as a SizeTk, no pixel read
#pragma once

#include "core/StdProcessor.h"
#include "tokens/PictureTokens.h"
#include "tokens/RangeSizeTokens.h"

namespace vn {

class PictureRotate : public StdProcessor {
    VN_OBJ(PictureRotate)
    VN_DATA_INPUT(src);
    VN_DATA_OUTPUT(dest);

    PictureRotate();
    void onSrc(Ref<ColorPicToken> token);
};

class NegativePicture : public StdProcessor {
    VN_OBJ(NegativePicture)
    VN_DATA_INPUT(src);
    VN_DATA_OUTPUT(dest);

    NegativePicture();
    void onSrc(Ref<MonoPicToken> token);
};

class MonoPicScaling : public StdProcessor {
    VN_OBJ(MonoPicScaling)
    VN_DATA_INPUT(src);
    VN_DATA_INPUT(range);
    VN_DATA_OUTPUT(dest);
    VN_LINK(MonoPicToken, lastPic);

    MonoPicScaling();
    void onSrc(Ref<MonoPicToken> token);
    void onRange(Ref<RangeToken> token);
    DRange currentRange() const { return m_range; }

private:
    // A new scaled token over the held picture; nothing before one arrived.
    void sendScaled();

    DRange m_range{0.0, 0.0};
};

class PicSize : public StdProcessor {
public:
    VN_DATA_INPUT(pic);
    VN_DATA_OUTPUT(size);

    template <class PicToken>
    void onPic(Ref<PicToken> token)
    {
        sendSize(*token);
    }

protected:
    PicSize();
    void sendSize(PictureToken& picture);
};

class MonoPicSize : public PicSize {
    VN_OBJ(MonoPicSize)
    MonoPicSize();
};

class ColorPicSize : public PicSize {
    VN_OBJ(ColorPicSize)
    ColorPicSize();
};

} // namespace vn
