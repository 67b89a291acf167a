// Sequence widgets: a whole Boolean or text sequence as lines of a multi-line window, one
// element a line. Displays show every sequence reaching `val`; constants keep their text with
// the control and send it read back as a sequence; editors send the window read back after
// every user edit and every setVal token. Boolean lines read true when they start with T or t;
// empty Boolean lines add no element, empty text lines are empty elements.
#pragma once

#include "tokens/SequenceTokens.h"
#include "ui/MultiLineEditPro.h"

namespace vn {

// A new text sequence of "True"/"False", oldest first; an empty reference raises.
Ref<TextSequence> boolSeqToTextSeq(const Ref<BooleanSequence>& sequence);
// The window's lines as a new Boolean sequence, empty lines skipped.
Ref<BooleanSequence> windowTextToBoolSeq(plat::WindowHandle window);

class BoolSeqDisplay : public MultiLineEditPro {
    VN_OBJ(BoolSeqDisplay)
    VN_DATA_INPUT(val);
    BoolSeqDisplay();
    virtual void show(Ref<BooleanSeqToken> token);
    void textEdited() override {}
};

class BoolSeqConst : public MultiLineConstPro {
    VN_OBJ(BoolSeqConst)
    VN_DATA_OUTPUT(val);
    BoolSeqConst();
    void sendText();
    void emitLines() override;
};

class BoolSeqEdit : public MultiLineEditPro {
    VN_OBJ(BoolSeqEdit)
    VN_EV_INPUT(setVal);
    VN_DATA_OUTPUT(val);
    BoolSeqEdit();
    void onSetVal(Ref<BooleanSeqToken> token);
    void sendEdited();
    void textEdited() override;
};

class TextSeqDisplay : public MultiLineEditPro {
    VN_OBJ(TextSeqDisplay)
    VN_DATA_INPUT(val);
    TextSeqDisplay();
    virtual void show(Ref<TextSeqToken> token);
    void textEdited() override {}
};

class TextSeqConst : public MultiLineConstPro {
    VN_OBJ(TextSeqConst)
    VN_DATA_OUTPUT(val);
    TextSeqConst();
    void sendText();
    void emitLines() override;
};

class TextSeqEdit : public MultiLineEditPro {
    VN_OBJ(TextSeqEdit)
    VN_EV_INPUT(setVal);
    VN_DATA_OUTPUT(val);
    TextSeqEdit();
    void onSetVal(Ref<TextSeqToken> token);
    void sendEdited();
    void textEdited() override;
};

} // namespace vn
