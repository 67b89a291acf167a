// Questions about Boolean and text sequences, in three shapes: one sequence in (size, empty,
// not empty); a sequence and an element kept and answered again when either arrives (includes,
// count, compare); two sequences kept and compared once both are known. The kept sequences are
// the very objects the tokens carried, so changes made in place upstream are seen at the next
// answer. Every answer is a new token; nothing is compared with the previous answer.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

namespace vn {

// ---- BoolSeqSize: number of elements ---------------------------------------------------------
class BoolSeqSize : public StdProcessor {
    VN_OBJ(BoolSeqSize)
    VN_DATA_INPUT(seq);
    VN_DATA_OUTPUT(res);

    BoolSeqSize();
    // A token without a sequence raises ConcreteUndefinedExcep.
    void onSeq(Ref<BooleanSeqToken> token);
};

// ---- TextSeqSize: number of elements ---------------------------------------------------------
class TextSeqSize : public StdProcessor {
    VN_OBJ(TextSeqSize)
    VN_DATA_INPUT(seq);
    VN_DATA_OUTPUT(res);

    TextSeqSize();
    void onSeq(Ref<TextSeqToken> token);
};

// ---- BoolSeqBoolPro: one Boolean sequence in, one Boolean out --------------------------------
class BoolSeqBoolPro : public StdProcessor {
public:
    VN_DATA_INPUT(seq);
    VN_DATA_OUTPUT(res);

    virtual bool compute(Ref<BooleanSequence> sequence) = 0;
    // A token without a sequence raises ConcreteUndefinedExcep.
    void onSeq(Ref<BooleanSeqToken> token);

protected:
    BoolSeqBoolPro();
};

// ---- TextSeqBoolPro: one text sequence in, one Boolean out -----------------------------------
class TextSeqBoolPro : public StdProcessor {
public:
    VN_DATA_INPUT(seq);
    VN_DATA_OUTPUT(res);

    virtual bool compute(Ref<TextSequence> sequence) = 0;
    void onSeq(Ref<TextSeqToken> token);

protected:
    TextSeqBoolPro();
};

// ---- BoolSeqAndBoolPro: a Boolean sequence and a Boolean element -----------------------------
class BoolSeqAndBoolPro : public StdProcessor {
public:
    VN_DATA_INPUT(seq);
    VN_DATA_INPUT(elt);
    VN_LINK(BooleanSequence, lastSeq);

    // Builds and emits the answer on the leaf's output.
    virtual void compute(Ref<BooleanSequence> sequence, bool element) = 0;
    void onSeq(Ref<BooleanSeqToken> token);
    void onElt(Ref<BooleanToken> token);

protected:
    BoolSeqAndBoolPro();
    bool lastElt = false;
};

// ---- TextSeqAndTextPro: a text sequence and a text element -----------------------------------
class TextSeqAndTextPro : public StdProcessor {
public:
    VN_DATA_INPUT(seq);
    VN_DATA_INPUT(elt);
    VN_LINK(TextSequence, lastSeq);

    virtual void compute(Ref<TextSequence> sequence, const Str& element) = 0;
    void onSeq(Ref<TextSeqToken> token);
    void onElt(Ref<TextToken> token);

protected:
    TextSeqAndTextPro();
    Str lastElt;
};

// ---- TwoBoolSeqsPro: two Boolean sequences ---------------------------------------------------
class TwoBoolSeqsPro : public StdProcessor {
public:
    VN_DATA_INPUT(seq1);
    VN_DATA_INPUT(seq2);
    VN_LINK(BooleanSequence, lastSeq1);
    VN_LINK(BooleanSequence, lastSeq2);

    virtual void compute(Ref<BooleanSequence> first, Ref<BooleanSequence> second) = 0;
    void onSeq1(Ref<BooleanSeqToken> token);
    void onSeq2(Ref<BooleanSeqToken> token);

protected:
    TwoBoolSeqsPro();

private:
    void answerWhenBothKnown();
};

// ---- TwoTextSeqsPro: two text sequences ------------------------------------------------------
class TwoTextSeqsPro : public StdProcessor {
public:
    VN_DATA_INPUT(seq1);
    VN_DATA_INPUT(seq2);
    VN_LINK(TextSequence, lastSeq1);
    VN_LINK(TextSequence, lastSeq2);

    virtual void compute(Ref<TextSequence> first, Ref<TextSequence> second) = 0;
    void onSeq1(Ref<TextSeqToken> token);
    void onSeq2(Ref<TextSeqToken> token);

protected:
    TwoTextSeqsPro();

private:
    void answerWhenBothKnown();
};

// ---- BoolSeqIsEmpty --------------------------------------------------------------------------
class BoolSeqIsEmpty : public BoolSeqBoolPro {
    VN_OBJ(BoolSeqIsEmpty)
    BoolSeqIsEmpty() = default;
    bool compute(Ref<BooleanSequence> sequence) override { return sequence->elts.isEmpty(); }
};

// ---- BoolSeqNotEmpty -------------------------------------------------------------------------
class BoolSeqNotEmpty : public BoolSeqBoolPro {
    VN_OBJ(BoolSeqNotEmpty)
    BoolSeqNotEmpty() = default;
    bool compute(Ref<BooleanSequence> sequence) override { return sequence->elts.hasElements(); }
};

// ---- TextSeqIsEmpty --------------------------------------------------------------------------
class TextSeqIsEmpty : public TextSeqBoolPro {
    VN_OBJ(TextSeqIsEmpty)
    TextSeqIsEmpty() = default;
    bool compute(Ref<TextSequence> sequence) override { return sequence->elts.isEmpty(); }
};

// ---- TextSeqNotEmpty -------------------------------------------------------------------------
class TextSeqNotEmpty : public TextSeqBoolPro {
    VN_OBJ(TextSeqNotEmpty)
    TextSeqNotEmpty() = default;
    bool compute(Ref<TextSequence> sequence) override { return sequence->elts.hasElements(); }
};

// ---- BoolSeqIncludes: some element equals elt ------------------------------------------------
class BoolSeqIncludes : public BoolSeqAndBoolPro {
    VN_OBJ(BoolSeqIncludes)
    VN_DATA_OUTPUT(res);
    BoolSeqIncludes();
    void compute(Ref<BooleanSequence> sequence, bool element) override;
};

// ---- BoolSeqCount: elements equal to elt -----------------------------------------------------
class BoolSeqCount : public BoolSeqAndBoolPro {
    VN_OBJ(BoolSeqCount)
    VN_DATA_OUTPUT(res);
    BoolSeqCount();
    void compute(Ref<BooleanSequence> sequence, bool element) override;
};

// ---- TextSeqIncludes: some text equals elt ---------------------------------------------------
class TextSeqIncludes : public TextSeqAndTextPro {
    VN_OBJ(TextSeqIncludes)
    VN_DATA_OUTPUT(res);
    TextSeqIncludes();
    void compute(Ref<TextSequence> sequence, const Str& element) override;
};

// ---- TextSeqCount: texts equal to elt --------------------------------------------------------
class TextSeqCount : public TextSeqAndTextPro {
    VN_OBJ(TextSeqCount)
    VN_DATA_OUTPUT(res);
    TextSeqCount();
    void compute(Ref<TextSequence> sequence, const Str& element) override;
};

// ---- TextSeqCompare: one Boolean per text, true where it equals elt --------------------------
class TextSeqCompare : public TextSeqAndTextPro {
    VN_OBJ(TextSeqCompare)
    VN_DATA_OUTPUT(res);
    TextSeqCompare();
    void compute(Ref<TextSequence> sequence, const Str& element) override;
};

// ---- BoolSeqEq: same values in the same order ------------------------------------------------
class BoolSeqEq : public TwoBoolSeqsPro {
    VN_OBJ(BoolSeqEq)
    VN_DATA_OUTPUT(res);
    BoolSeqEq();
    void compute(Ref<BooleanSequence> first, Ref<BooleanSequence> second) override;
};

// ---- TextSeqIncludesAll: every text of seq2 occurs in seq1 -----------------------------------
class TextSeqIncludesAll : public TwoTextSeqsPro {
    VN_OBJ(TextSeqIncludesAll)
    VN_DATA_OUTPUT(res);
    TextSeqIncludesAll();
    void compute(Ref<TextSequence> first, Ref<TextSequence> second) override;
};

// ---- TextSeqEq: same texts in the same order -------------------------------------------------
class TextSeqEq : public TwoTextSeqsPro {
    VN_OBJ(TextSeqEq)
    VN_DATA_OUTPUT(res);
    TextSeqEq();
    void compute(Ref<TextSequence> first, Ref<TextSequence> second) override;
};

} // namespace vn
