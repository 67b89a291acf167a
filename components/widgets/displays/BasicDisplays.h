// Basic displays: one-line read-only windows that show the last value reaching `val` as text
// ("True"/"False", decimal, lower-case hexadecimal, "%g", the text itself). The last value is
// kept in an attribute; nothing is stored with the control.
#pragma once

#include "tokens/BasicTokens.h"
#include "ui/StrDisplay.h"

namespace vn {

class BooleanDisplay : public StrDisplay {
    VN_OBJ(BooleanDisplay)
    VN_DATA_INPUT(val);
    VN_ATOM(bool, value, false);
    BooleanDisplay();
    void onVal(Ref<BooleanToken> token);
};

class IntegerDisplay : public StrDisplay {
    VN_OBJ(IntegerDisplay)
    VN_DATA_INPUT(val);
    VN_ATOM(int32_t, value, 0);
    IntegerDisplay();
    void onVal(Ref<IntegerToken> token);
};

class HexaDisplay : public StrDisplay {
    VN_OBJ(HexaDisplay)
    VN_DATA_INPUT(val);
    VN_ATOM(int32_t, value, 0);
    HexaDisplay();
    void onVal(Ref<IntegerToken> token);
};

class RealDisplay : public StrDisplay {
    VN_OBJ(RealDisplay)
    VN_DATA_INPUT(val);
    VN_ATOM(float, value, 0.0f);
    RealDisplay();
    void onVal(Ref<RealToken> token);
};

class TextDisplay : public StrDisplay {
    VN_OBJ(TextDisplay)
    VN_DATA_INPUT(val);
    VN_ATOM(Str, curStr);
    TextDisplay();
    void onVal(Ref<TextToken> token);
};

} // namespace vn
