// Processors that compute with colours on their float components directly (no bytes):
//   ColorMaker       three reals clamped to 0..1 (NaN to 0); a colour is sent only when a
//                    component changed; starts white
//   ColorEvSplit     each colour event as three real events, red, then green, then blue
//   ColorDemux       forwards the very token at `col` to col<sel> (sel 0..3, else nowhere);
//                    a new `sel` pulls the current colour from the supplier of `col` again
//   ContrastedColor  each component becomes 0 above 0.5, else 1 (NaN included)
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"

namespace vn {

class ColorMaker : public StdProcessor {
    VN_OBJ(ColorMaker)
    VN_DATA_INPUT(r);
    VN_DATA_INPUT(g);
    VN_DATA_INPUT(b);
    VN_DATA_OUTPUT(col);

    ColorMaker();
    void onR(Ref<RealToken> token) { setComponent(m_red, token->value()); }
    void onG(Ref<RealToken> token) { setComponent(m_green, token->value()); }
    void onB(Ref<RealToken> token) { setComponent(m_blue, token->value()); }
    // A new token of the held components on `col`.
    void sendColor();

private:
    void setComponent(float& component, float value);

    float m_red = 1.0f;
    float m_green = 1.0f;
    float m_blue = 1.0f;
};

class ColorEvSplit : public StdProcessor {
    VN_OBJ(ColorEvSplit)
    VN_EV_INPUT(col);
    VN_EV_OUTPUT(r);
    VN_EV_OUTPUT(g);
    VN_EV_OUTPUT(b);

    ColorEvSplit();
    void onCol(Ref<ColorToken> token);
};

class ColorDemux : public StdProcessor {
    VN_OBJ(ColorDemux)
    VN_DATA_INPUT(col);
    VN_DATA_INPUT(sel);
    VN_DATA_OUTPUT(col0);
    VN_DATA_OUTPUT(col1);
    VN_DATA_OUTPUT(col2);
    VN_DATA_OUTPUT(col3);

    ColorDemux();
    void onCol(Ref<ColorToken> token);
    void onSel(Ref<IntegerToken> token);

private:
    int32_t m_sel = 0;
};

class ContrastedColor : public StdProcessor {
    VN_OBJ(ContrastedColor)
    VN_DATA_INPUT(a);
    VN_DATA_OUTPUT(res);

    ContrastedColor();
    void onA(Ref<ColorToken> token);
};

} // namespace vn
