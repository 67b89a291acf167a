// A colour picture split into three monochrome pictures and merged back, all lazily: each
// arrival emits new tokens over the pictures held and no pixel is computed until read.
//   RGBSplitter  "colorPic" into the levels of its blue, green and red bytes, emitted on B,
//                then G, then R (each emission runs its branch before the next token exists)
//   YIQSplitter  "colorPic" into Y, I and Q through the rows of rgbToYiq, I and Q offset by
//                0.5 so that every level lies in 0 .. 1; emitted Y, I, Q
//   RGBMerger    three levels as red, green, blue bytes (unitToByte)
//   YIQMerger    Y, I - 0.5, Q - 0.5 back to red, green, blue through yiqToRgb (rounded
//                arithmetically, so a byte may differ by one from the RGB road)
// A merger keeps the last picture of each input and emits a merged picture, as large as the
// smallest width and height of the three, for every picture that finds all three held.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/PictureTokens.h"

namespace vn {

class RGBSplitter : public StdProcessor {
    VN_OBJ(RGBSplitter)
    VN_DATA_INPUT(colorPic);
    VN_DATA_OUTPUT(R);
    VN_DATA_OUTPUT(G);
    VN_DATA_OUTPUT(B);

    RGBSplitter();
    void onColorPic(Ref<ColorPicToken> token);
};

class YIQSplitter : public StdProcessor {
    VN_OBJ(YIQSplitter)
    VN_DATA_INPUT(colorPic);
    VN_DATA_OUTPUT(Y);
    VN_DATA_OUTPUT(I);
    VN_DATA_OUTPUT(Q);

    YIQSplitter();
    void onColorPic(Ref<ColorPicToken> token);
};

// The three held pictures and the emit step of both mergers.
class PictureMerger : public StdProcessor {
protected:
    PictureMerger() = default;
    // Keeps the picture in the held link, then emits a merged token when all three are held.
    void hold(Link<MonoPicToken>& held, Ref<MonoPicToken> token);
    virtual Ref<Token> merge() = 0;
    // The output and the three held links, made by the subclass.
    virtual Link<DataOutputPort>& output() = 0;
    virtual bool holdsAll() const = 0;
};

class RGBMerger : public PictureMerger {
    VN_OBJ(RGBMerger)
    VN_DATA_INPUT(R);
    VN_DATA_INPUT(G);
    VN_DATA_INPUT(B);
    VN_DATA_OUTPUT(colorPic);
    VN_LINK(MonoPicToken, rTk);
    VN_LINK(MonoPicToken, gTk);
    VN_LINK(MonoPicToken, bTk);

    RGBMerger();
    void onR(Ref<MonoPicToken> token) { hold(rTk, token); }
    void onG(Ref<MonoPicToken> token) { hold(gTk, token); }
    void onB(Ref<MonoPicToken> token) { hold(bTk, token); }

protected:
    Ref<Token> merge() override;
    Link<DataOutputPort>& output() override { return colorPic; }
    bool holdsAll() const override { return rTk && gTk && bTk; }
};

class YIQMerger : public PictureMerger {
    VN_OBJ(YIQMerger)
    VN_DATA_INPUT(Y);
    VN_DATA_INPUT(I);
    VN_DATA_INPUT(Q);
    VN_DATA_OUTPUT(colorPic);
    VN_LINK(MonoPicToken, yTk);
    VN_LINK(MonoPicToken, iTk);
    VN_LINK(MonoPicToken, qTk);

    YIQMerger();
    void onY(Ref<MonoPicToken> token) { hold(yTk, token); }
    void onI(Ref<MonoPicToken> token) { hold(iTk, token); }
    void onQ(Ref<MonoPicToken> token) { hold(qTk, token); }

protected:
    Ref<Token> merge() override;
    Link<DataOutputPort>& output() override { return colorPic; }
    bool holdsAll() const override { return yTk && iTk && qTk; }
};

} // namespace vn
