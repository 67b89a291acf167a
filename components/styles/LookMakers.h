// Makers of drawing values: each keeps its latest values and emits a complete new value, made of
// new objects, on every token.
//   WidgetLookMaker  "Widget Look Maker": a base colour (default 0.75 grey) into a new
//                    CustomWidgetLook carried by a new WidgetLookTk
//   BackgroundMaker  "Background Maker": a colour (default the system button face), a colour
//                    picture and a picture mapping into a new BackgroundTk; it waits for
//                    nothing: without a picture or a mapping the background is the colour alone
//   FloatingPos      "Floating Positioner": a real, clamped to 0..1 (not a number: 0), into a
//                    new FloatPos carried by a new PositionerTk
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/PictureTokens.h"

namespace vn {

class WidgetLookMaker : public StdProcessor {
    VN_OBJ(WidgetLookMaker)
    VN_DATA_INPUT(baseCol);
    VN_DATA_OUTPUT(look);

    WidgetLookMaker();
    void onBaseCol(Ref<ColorToken> token);
    void emitLook();

private:
    Col24 m_baseCol;   // curBaseCol: not stored
};

class BackgroundMaker : public StdProcessor {
    VN_OBJ(BackgroundMaker)
    VN_DATA_INPUT(color);
    VN_DATA_INPUT(picture);
    VN_DATA_INPUT(mapping);
    VN_DATA_OUTPUT(background);
    VN_LINK(ColorPicToken, curPicTk);
    VN_LINK(IPicMapping, curPicMapping);

    // The system button face of this moment becomes the colour default.
    BackgroundMaker();
    void onColor(Ref<ColorToken> token);
    void onPicture(Ref<ColorPicToken> token);
    void onMapping(Ref<PicMappingToken> token);
    void emitBackground();

private:
    Col24 m_color;   // curColor: not stored
};

class FloatingPos : public StdProcessor {
    VN_OBJ(FloatingPos)
    VN_DATA_INPUT(ratio);
    VN_DATA_OUTPUT(pos);

    FloatingPos();
    void onRatio(Ref<RealToken> token);
};

} // namespace vn
