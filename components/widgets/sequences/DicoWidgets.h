// Dictionary widgets: a dictionary as its lines in a multi-line window. DicoDisplay shows every
// dictionary reaching `val`; DicoConst keeps its text with the control and sends the dictionary
// read from it; DicoEdit shows what setVal gives and sends the dictionary read back from the
// window after every setVal token and every user edit.
#pragma once

#include "tokens/Dictionaries.h"
#include "ui/MultiLineEditPro.h"

namespace vn {

class DicoDisplay : public MultiLineEditPro {
    VN_OBJ(DicoDisplay)
    VN_DATA_INPUT(val);
    DicoDisplay();
    void onVal(Ref<DicoToken> token);
    void textEdited() override {}
};

class DicoConst : public MultiLineConstPro {
    VN_OBJ(DicoConst)
    VN_DATA_OUTPUT(val);
    DicoConst();
    void emitLines() override;
};

class DicoEdit : public MultiLineEditPro {
    VN_OBJ(DicoEdit)
    VN_EV_INPUT(setVal);
    VN_DATA_OUTPUT(val);
    DicoEdit();
    void onSetVal(Ref<DicoToken> token);
    void textEdited() override;
};

} // namespace vn
