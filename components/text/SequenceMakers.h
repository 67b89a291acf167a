// Sequence makers: each owns one sequence for its whole life, changes it in place on prepend,
// append and clear, and after every change emits a new token linking that same sequence.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

namespace vn {

// ---- BoolSeqMaker ----------------------------------------------------------------------------
class BoolSeqMaker : public StdProcessor {
    VN_OBJ(BoolSeqMaker)
    VN_EV_INPUT(prepend);
    VN_EV_INPUT(append);
    VN_EV_INPUT(clear);
    VN_DATA_OUTPUT(seq);
    VN_LINK(BooleanSequence, boolSeq);

    BoolSeqMaker();
    void onPrepend(Ref<BooleanToken> token);
    void onAppend(Ref<BooleanToken> token);
    void onClear();
    void emitSequence();
};

// ---- TextSeqMaker ----------------------------------------------------------------------------
class TextSeqMaker : public StdProcessor {
    VN_OBJ(TextSeqMaker)
    VN_EV_INPUT(prepend);
    VN_EV_INPUT(append);
    VN_EV_INPUT(clear);
    VN_DATA_OUTPUT(seq);
    VN_LINK(TextSequence, textSequence);

    TextSeqMaker();
    void onPrepend(Ref<TextToken> token);
    void onAppend(Ref<TextToken> token);
    void onClear();
    void emitSequence();
};

} // namespace vn
