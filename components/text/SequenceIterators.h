// Sequence iterators: walk the sequence last received at seq and send the current element's
// value on cur. The position is the current element object itself, so a sequence changed in
// place upstream keeps the iterator on the same element while its index moves; a new sequence
// keeps the index (clamped to its size). prev and next wrap around at the ends when loop is on.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

namespace vn {

// ---- BoolSeqIterate --------------------------------------------------------------------------
class BoolSeqIterate : public StdProcessor {
    VN_OBJ(BoolSeqIterate)
    VN_DATA_INPUT(seq);
    VN_EV_INPUT(first);
    VN_EV_INPUT(prev);
    VN_EV_INPUT(next);
    VN_EV_INPUT(last);
    VN_DATA_INPUT(loop);
    VN_DATA_OUTPUT(cur);
    VN_LINK(BooleanSequence, lastSeq);
    VN_LINK(BoolElt, curElt);

    BoolSeqIterate();
    // A token without a sequence empties lastSeq, then raises ConcreteUndefinedExcep.
    void onSeq(Ref<BooleanSeqToken> token);
    void onLoop(Ref<BooleanToken> token) { looping = token->value(); }
    void onFirst();
    void onPrev();
    void onNext();
    void onLast();
    void moveFirst();
    void movePrev();
    void moveNext();
    void moveLast();
    void emitCurrent();

private:
    bool looping = false;
};

// ---- TextSeqIterate --------------------------------------------------------------------------
class TextSeqIterate : public StdProcessor {
    VN_OBJ(TextSeqIterate)
    VN_DATA_INPUT(seq);
    VN_EV_INPUT(first);
    VN_EV_INPUT(prev);
    VN_EV_INPUT(next);
    VN_EV_INPUT(last);
    VN_DATA_INPUT(loop);
    VN_DATA_OUTPUT(cur);
    VN_LINK(TextSequence, lastSeq);
    VN_LINK(TextElt, curElt);

    TextSeqIterate();
    void onSeq(Ref<TextSeqToken> token);
    void onLoop(Ref<BooleanToken> token) { looping = token->value(); }
    void onFirst();
    void onPrev();
    void onNext();
    void onLast();
    void moveFirst();
    void movePrev();
    void moveNext();
    void moveLast();
    void emitCurrent();

private:
    bool looping = false;
};

} // namespace vn
