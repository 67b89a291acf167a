// BoolToTextSeq: a text sequence of the same length as the Boolean sequence, trueText for each
// true element and falseText for each false one; rebuilt on every sequence and on every text
// that differs from the one held.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

namespace vn {

// ---- BoolToTextSeq ---------------------------------------------------------------------------
class BoolToTextSeq : public StdProcessor {
    VN_OBJ(BoolToTextSeq)
    VN_DATA_INPUT(selSeq);
    VN_DATA_INPUT(falseText);
    VN_DATA_INPUT(trueText);
    VN_DATA_OUTPUT(res);
    VN_LINK(BooleanSequence, curSel);

    BoolToTextSeq();
    void onSelSeq(Ref<BooleanSeqToken> token);
    void onFalseText(Ref<TextToken> token);
    void onTrueText(Ref<TextToken> token);
    void build();

private:
    Str lastFalseText;
    Str lastTrueText;
};

} // namespace vn
