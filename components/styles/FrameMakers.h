// Border-style makers: each token emits a new border style in a new BorderStyleTk on `border`.
//   FrameMaker      "Frame (Border Style) Maker": a FrameBorderStyle of the latest colour and
//                   width (unbounded; default 1)
//   OpenFrameMaker  "Open Frame (Border Style) Maker": an OpenDlgModalFrameBorderStyle open on
//                   the side of the latest placement (default "Top"); a placement token without
//                   a placement raises ConcreteUndefinedExcep and changes nothing
// The latest values are plain members, not stored.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/OptionTokens.h"

namespace vn {

class FrameMaker : public StdProcessor {
    VN_OBJ(FrameMaker)
    VN_DATA_INPUT(col);
    VN_DATA_INPUT(width);
    VN_DATA_OUTPUT(border);

    FrameMaker();
    void onCol(Ref<ColorToken> token);
    void onWidth(Ref<IntegerToken> token);
    void emitBorder();

private:
    Col24 m_col;
    int32_t m_width = 0;
};

class OpenFrameMaker : public StdProcessor {
    VN_OBJ(OpenFrameMaker)
    VN_DATA_INPUT(openEdge);
    VN_DATA_OUTPUT(border);

    OpenFrameMaker();
    void onOpenEdge(Ref<PlacementToken> token);
    void emitBorder();

private:
    int32_t m_openEdge = 0;
};

} // namespace vn
