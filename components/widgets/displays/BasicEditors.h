// Basic editors: one-line editable windows; every change of the text is read as a value of the
// editor's kind and emitted on `val` at once (true when the text starts with T or t; decimal
// read like atol, wrapping at 32 bits; "%x"; decimal real narrowed to float; the text itself).
// setVal shows a value in the same text forms as the displays.
#pragma once

#include "tokens/BasicTokens.h"
#include "ui/StrEdit.h"

namespace vn {

class BooleanEdit : public StrEdit {
    VN_OBJ(BooleanEdit)
    VN_DATA_OUTPUT(val);
    BooleanEdit();
    Str tokenToText(const Ref<Token>& token) override;
    void emitText(const Str& text) override;
};

class IntegerEdit : public StrEdit {
    VN_OBJ(IntegerEdit)
    VN_DATA_OUTPUT(val);
    IntegerEdit();
    Str tokenToText(const Ref<Token>& token) override;
    void emitText(const Str& text) override;
};

class HexaEdit : public StrEdit {
    VN_OBJ(HexaEdit)
    VN_DATA_OUTPUT(val);
    HexaEdit();
    Str tokenToText(const Ref<Token>& token) override;
    void emitText(const Str& text) override;
};

class RealEdit : public StrEdit {
    VN_OBJ(RealEdit)
    VN_DATA_OUTPUT(val);
    RealEdit();
    Str tokenToText(const Ref<Token>& token) override;
    void emitText(const Str& text) override;
};

class TextEdit : public StrEdit {
    VN_OBJ(TextEdit)
    VN_DATA_OUTPUT(val);
    TextEdit();
    Str tokenToText(const Ref<Token>& token) override;
    void emitText(const Str& text) override;
};

} // namespace vn
