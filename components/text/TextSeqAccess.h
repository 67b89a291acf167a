// The i-th text of a text sequence (1-based; "" when there is none). TextSeqAt answers whenever
// a sequence or an index arrives; TextSeqAtEv keeps the sequence and answers only index events.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

#include <cstdint>

namespace vn {

// ---- TextSeqAt: data form --------------------------------------------------------------------
class TextSeqAt : public StdProcessor {
    VN_OBJ(TextSeqAt)
    VN_DATA_INPUT(seq);
    VN_DATA_INPUT(i);
    VN_DATA_OUTPUT(res);
    VN_LINK(TextSequence, lastSeq);

    TextSeqAt();
    void onSeq(Ref<TextSeqToken> token);
    void onIndex(Ref<IntegerToken> token);
    void sendElement();

private:
    int32_t index = 0;
};

// ---- TextSeqAtEv: event form -----------------------------------------------------------------
class TextSeqAtEv : public StdProcessor {
    VN_OBJ(TextSeqAtEv)
    VN_DATA_INPUT(seq);
    VN_EV_INPUT(i);
    VN_EV_OUTPUT(res);
    VN_LINK(TextSequence, lastSeq);

    TextSeqAtEv();
    void onSeq(Ref<TextSeqToken> token);
    void onIndex(Ref<IntegerToken> token);
    void sendElement();

private:
    int32_t index = 0;
};

} // namespace vn
