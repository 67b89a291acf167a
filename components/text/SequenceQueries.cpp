#include "components/text/SequenceQueries.h"

namespace vn {

namespace {

void emitBool(DataOutputPort& output, bool value) { output.emit(makeObj<BoolTk>(value)); }
void emitInt(DataOutputPort& output, int32_t value) { output.emit(makeObj<IntTk>(value)); }

// Keeps the token's sequence in the link; the same object again leaves it as it is.
template <class S>
void keep(Link<S>& link, const Ref<S>& sequence)
{
    if (link.get() != sequence.get())
        link = sequence;
}

} // namespace

// ---- BoolSeqSize -----------------------------------------------------------------------------

BoolSeqSize::BoolSeqSize()
{
    declareInput<&BoolSeqSize::onSeq>(seq, "BooleanSeqToken");
    declareOutput(res, "IntegerToken");
}

void BoolSeqSize::onSeq(Ref<BooleanSeqToken> token)
{
    Ref<BooleanSequence> sequence = token->value();
    emitInt(*res, sequence.supplierOrThrow()->size());
}

// ---- TextSeqSize -----------------------------------------------------------------------------

TextSeqSize::TextSeqSize()
{
    declareInput<&TextSeqSize::onSeq>(seq, "TextSeqToken");
    declareOutput(res, "IntegerToken");
}

void TextSeqSize::onSeq(Ref<TextSeqToken> token)
{
    Ref<TextSequence> sequence = token->value();
    emitInt(*res, sequence.supplierOrThrow()->size());
}

// ---- BoolSeqBoolPro --------------------------------------------------------------------------

BoolSeqBoolPro::BoolSeqBoolPro()
{
    declareInput<&BoolSeqBoolPro::onSeq>(seq, "BooleanSeqToken");
    declareOutput(res, "BooleanToken");
}

void BoolSeqBoolPro::onSeq(Ref<BooleanSeqToken> token)
{
    Ref<BooleanSequence> sequence = token->value();
    sequence.supplierOrThrow();
    emitBool(*res, compute(sequence));
}

// ---- TextSeqBoolPro --------------------------------------------------------------------------

TextSeqBoolPro::TextSeqBoolPro()
{
    declareInput<&TextSeqBoolPro::onSeq>(seq, "TextSeqToken");
    declareOutput(res, "BooleanToken");
}

void TextSeqBoolPro::onSeq(Ref<TextSeqToken> token)
{
    Ref<TextSequence> sequence = token->value();
    sequence.supplierOrThrow();
    emitBool(*res, compute(sequence));
}

// ---- BoolSeqAndBoolPro -----------------------------------------------------------------------

BoolSeqAndBoolPro::BoolSeqAndBoolPro()
{
    declareInput<&BoolSeqAndBoolPro::onSeq>(seq, "BooleanSeqToken");
    declareInput<&BoolSeqAndBoolPro::onElt>(elt, "BooleanToken");
}

void BoolSeqAndBoolPro::onSeq(Ref<BooleanSeqToken> token)
{
    keep(lastSeq, token->value());
    if (lastSeq)
        compute(Ref<BooleanSequence>(lastSeq.get()), lastElt);
}

void BoolSeqAndBoolPro::onElt(Ref<BooleanToken> token)
{
    lastElt = token->value();
    if (lastSeq)
        compute(Ref<BooleanSequence>(lastSeq.get()), lastElt);
}

// ---- TextSeqAndTextPro -----------------------------------------------------------------------

TextSeqAndTextPro::TextSeqAndTextPro()
{
    declareInput<&TextSeqAndTextPro::onSeq>(seq, "TextSeqToken");
    declareInput<&TextSeqAndTextPro::onElt>(elt, "TextToken");
}

void TextSeqAndTextPro::onSeq(Ref<TextSeqToken> token)
{
    keep(lastSeq, token->value());
    if (lastSeq)
        compute(Ref<TextSequence>(lastSeq.get()), lastElt);
}

void TextSeqAndTextPro::onElt(Ref<TextToken> token)
{
    lastElt = token->value();
    if (lastSeq)
        compute(Ref<TextSequence>(lastSeq.get()), lastElt);
}

// ---- TwoBoolSeqsPro --------------------------------------------------------------------------

TwoBoolSeqsPro::TwoBoolSeqsPro()
{
    declareInput<&TwoBoolSeqsPro::onSeq1>(seq1, "BooleanSeqToken");
    declareInput<&TwoBoolSeqsPro::onSeq2>(seq2, "BooleanSeqToken");
}

void TwoBoolSeqsPro::onSeq1(Ref<BooleanSeqToken> token)
{
    keep(lastSeq1, token->value());
    answerWhenBothKnown();
}

void TwoBoolSeqsPro::onSeq2(Ref<BooleanSeqToken> token)
{
    keep(lastSeq2, token->value());
    answerWhenBothKnown();
}

void TwoBoolSeqsPro::answerWhenBothKnown()
{
    if (lastSeq1 && lastSeq2)
        compute(Ref<BooleanSequence>(lastSeq1.get()), Ref<BooleanSequence>(lastSeq2.get()));
}

// ---- TwoTextSeqsPro --------------------------------------------------------------------------

TwoTextSeqsPro::TwoTextSeqsPro()
{
    declareInput<&TwoTextSeqsPro::onSeq1>(seq1, "TextSeqToken");
    declareInput<&TwoTextSeqsPro::onSeq2>(seq2, "TextSeqToken");
}

void TwoTextSeqsPro::onSeq1(Ref<TextSeqToken> token)
{
    keep(lastSeq1, token->value());
    answerWhenBothKnown();
}

void TwoTextSeqsPro::onSeq2(Ref<TextSeqToken> token)
{
    keep(lastSeq2, token->value());
    answerWhenBothKnown();
}

void TwoTextSeqsPro::answerWhenBothKnown()
{
    if (lastSeq1 && lastSeq2)
        compute(Ref<TextSequence>(lastSeq1.get()), Ref<TextSequence>(lastSeq2.get()));
}

// ---- BoolSeqIncludes -------------------------------------------------------------------------

BoolSeqIncludes::BoolSeqIncludes() { declareOutput(res, "BooleanToken"); }

void BoolSeqIncludes::compute(Ref<BooleanSequence> sequence, bool element) { emitBool(*res, sequence->includes(element)); }

// ---- BoolSeqCount ----------------------------------------------------------------------------

BoolSeqCount::BoolSeqCount() { declareOutput(res, "IntegerToken"); }

void BoolSeqCount::compute(Ref<BooleanSequence> sequence, bool element)
{
    int32_t count = 0;
    for (BoolElt* each : sequence->elts)
        if (each->val.get() == element)
            ++count;
    emitInt(*res, count);
}

// ---- TextSeqIncludes -------------------------------------------------------------------------

TextSeqIncludes::TextSeqIncludes() { declareOutput(res, "BooleanToken"); }

void TextSeqIncludes::compute(Ref<TextSequence> sequence, const Str& element) { emitBool(*res, sequence->includes(element)); }

// ---- TextSeqCount ----------------------------------------------------------------------------

TextSeqCount::TextSeqCount() { declareOutput(res, "IntegerToken"); }

void TextSeqCount::compute(Ref<TextSequence> sequence, const Str& element)
{
    int32_t count = 0;
    for (TextElt* each : sequence->elts)
        if (each->str.get() == element)
            ++count;
    emitInt(*res, count);
}

// ---- TextSeqCompare --------------------------------------------------------------------------

TextSeqCompare::TextSeqCompare() { declareOutput(res, "BooleanSeqToken"); }

void TextSeqCompare::compute(Ref<TextSequence> sequence, const Str& element)
{
    Ref<BooleanSequence> answer = makeObj<BooleanSequence>();
    for (TextElt* each : sequence->elts)
        answer->append(each->str.get() == element);
    res->emit(makeObj<BoolSeqTk>(answer));
}

// ---- BoolSeqEq -------------------------------------------------------------------------------

BoolSeqEq::BoolSeqEq() { declareOutput(res, "BooleanToken"); }

void BoolSeqEq::compute(Ref<BooleanSequence> first, Ref<BooleanSequence> second) { emitBool(*res, first->equals(second)); }

// ---- TextSeqIncludesAll ----------------------------------------------------------------------

TextSeqIncludesAll::TextSeqIncludesAll() { declareOutput(res, "BooleanToken"); }

void TextSeqIncludesAll::compute(Ref<TextSequence> first, Ref<TextSequence> second)
{
    emitBool(*res, first->includesAll(second));
}

// ---- TextSeqEq -------------------------------------------------------------------------------

TextSeqEq::TextSeqEq() { declareOutput(res, "BooleanToken"); }

void TextSeqEq::compute(Ref<TextSequence> first, Ref<TextSequence> second) { emitBool(*res, first->equals(second)); }

} // namespace vn
