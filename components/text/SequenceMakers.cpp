#include "components/text/SequenceMakers.h"

namespace vn {

// ---- BoolSeqMaker ----------------------------------------------------------------------------

BoolSeqMaker::BoolSeqMaker()
{
    boolSeq = makeObj<BooleanSequence>();
    declareInput<&BoolSeqMaker::onPrepend>(prepend, "BooleanToken");
    declareInput<&BoolSeqMaker::onAppend>(append, "BooleanToken");
    declareInput<&BoolSeqMaker::onClear>(clear, "StatelessToken");
    declareOutput(seq, "BooleanSeqToken");
}

void BoolSeqMaker::onPrepend(Ref<BooleanToken> token)
{
    boolSeq->prepend(token->value());
    emitSequence();
}

void BoolSeqMaker::onAppend(Ref<BooleanToken> token)
{
    boolSeq->append(token->value());
    emitSequence();
}

void BoolSeqMaker::onClear()
{
    boolSeq->elts.removeAll();
    emitSequence();
}

void BoolSeqMaker::emitSequence() { seq->emit(makeObj<BoolSeqTk>(Ref<BooleanSequence>(boolSeq.get()))); }

// ---- TextSeqMaker ----------------------------------------------------------------------------

TextSeqMaker::TextSeqMaker()
{
    textSequence = makeObj<TextSequence>();
    declareInput<&TextSeqMaker::onPrepend>(prepend, "TextToken");
    declareInput<&TextSeqMaker::onAppend>(append, "TextToken");
    declareInput<&TextSeqMaker::onClear>(clear, "StatelessToken");
    declareOutput(seq, "TextSeqToken");
}

void TextSeqMaker::onPrepend(Ref<TextToken> token)
{
    textSequence->prepend(token->value());
    emitSequence();
}

void TextSeqMaker::onAppend(Ref<TextToken> token)
{
    textSequence->append(token->value());
    emitSequence();
}

void TextSeqMaker::onClear()
{
    textSequence->elts.removeAll();
    emitSequence();
}

void TextSeqMaker::emitSequence() { seq->emit(makeObj<TextSeqTk>(Ref<TextSequence>(textSequence.get()))); }

} // namespace vn
