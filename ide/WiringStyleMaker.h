// WiringStyleMaker: builds a wiring style from four integers and two colours and sends it on
// style whenever an integer input changes its value or any colour arrives. The integers are
// kept as given; the style token clamps them (width 0..3, arrow height 0..10, slope 1..5, pads
// 1..50). The flavor input is kept for stored networks that connect to it and does nothing.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"

namespace vn {

class WiringStyleMaker : public StdProcessor {
    VN_OBJ(WiringStyleMaker)
    VN_DATA_INPUT(flavor);
    VN_DATA_INPUT(wiresWidth);
    VN_DATA_INPUT(arrowsHeight);
    VN_DATA_INPUT(arrowsSlope);
    VN_DATA_INPUT(padsLength);
    VN_DATA_INPUT(wiresCol);
    VN_DATA_INPUT(arrowsCol);
    VN_DATA_OUTPUT(style);

    WiringStyleMaker();

    // Builds and sends one style from the current values.
    void sendStyle();

    void onFlavor(Ref<IntegerToken>) {}
    void onWiresWidth(Ref<IntegerToken> token) { takeInteger(m_curWiresWidth, token); }
    void onArrowsHeight(Ref<IntegerToken> token) { takeInteger(m_curArrowsHeight, token); }
    void onArrowsSlope(Ref<IntegerToken> token) { takeInteger(m_curArrowsSlope, token); }
    void onPadsLength(Ref<IntegerToken> token) { takeInteger(m_curPadsLength, token); }
    void onWiresCol(Ref<ColorToken> token) { takeColor(m_curWiresCol, token); }
    void onArrowsCol(Ref<ColorToken> token) { takeColor(m_curArrowsCol, token); }

private:
    void takeInteger(int32_t& current, const Ref<IntegerToken>& token);
    void takeColor(float (&current)[3], const Ref<ColorToken>& token);

    float m_curWiresCol[3] = {0, 0, 0};
    float m_curArrowsCol[3] = {0, 0, 0};
    int32_t m_curWiresWidth = 0;
    int32_t m_curArrowsHeight = 0;
    int32_t m_curArrowsSlope = 0;
    int32_t m_curPadsLength = 0;
};

} // namespace vn
