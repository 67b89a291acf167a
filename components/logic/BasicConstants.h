// Basic constants: the value typed into a one-line text window, converted at each change of
// the text and emitted on val. The text, exactly as typed, is what the control stores; it is
// never reformatted. Unreadable texts give 0 (0.0), a Boolean text not starting with T or t
// gives false, integer digits beyond 32 bits wrap.
#pragma once

#include "tokens/BasicTokens.h"
#include "ui/StrConstant.h"

namespace vn {

// ---- BooleanConstant: true exactly when the text starts with T or t ---------------------------------
class BooleanConstant : public StrConstant {
    VN_OBJ(BooleanConstant)
    VN_DATA_OUTPUT(val);
    BooleanConstant();
    void emitText(const Str& text) override;
};

// ---- IntegerConstant: signed decimal, wrapping modulo 2^32 ------------------------------------------
class IntegerConstant : public StrConstant {
    VN_OBJ(IntegerConstant)
    VN_DATA_OUTPUT(val);
    IntegerConstant();
    void emitText(const Str& text) override;
};

// ---- HexaConstant: hexadecimal, low 32 bits ----------------------------------------------------------
class HexaConstant : public StrConstant {
    VN_OBJ(HexaConstant)
    VN_DATA_OUTPUT(val);
    HexaConstant();
    void emitText(const Str& text) override;
};

// ---- RealConstant: decimal floating point, rounded to the nearest 32-bit float -----------------------
class RealConstant : public StrConstant {
    VN_OBJ(RealConstant)
    VN_DATA_OUTPUT(val);
    RealConstant();
    void emitText(const Str& text) override;
};

// ---- TextConstant: the text unchanged, blanks included ------------------------------------------------
class TextConstant : public StrConstant {
    VN_OBJ(TextConstant)
    VN_DATA_OUTPUT(val);
    TextConstant();
    void emitText(const Str& text) override;
};

} // namespace vn
