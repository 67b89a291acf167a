#include "components/text/TextSeqAccess.h"

namespace vn {

namespace {

// The text at that position of the held sequence; "" without a sequence or an element there.
Str elementText(const Link<TextSequence>& sequence, int32_t position)
{
    if (!sequence)
        return Str();
    Ref<TextElt> element = sequence->elts.at(position);
    return element ? element->str.get() : Str();
}

} // namespace

// ---- TextSeqAt -------------------------------------------------------------------------------

TextSeqAt::TextSeqAt()
{
    declareInput<&TextSeqAt::onSeq>(seq, "TextSeqToken");
    declareInput<&TextSeqAt::onIndex>(i, "IntegerToken");
    i->setDefaultToken(makeObj<IntVarTk>(1));
    declareOutput(res, "TextToken");
}

void TextSeqAt::onSeq(Ref<TextSeqToken> token)
{
    lastSeq = token->value();
    sendElement();
}

void TextSeqAt::onIndex(Ref<IntegerToken> token)
{
    index = token->value();
    sendElement();
}

void TextSeqAt::sendElement() { res->emit(makeObj<TextTk>(elementText(lastSeq, index))); }

// ---- TextSeqAtEv -----------------------------------------------------------------------------

TextSeqAtEv::TextSeqAtEv()
{
    declareInput<&TextSeqAtEv::onSeq>(seq, "TextSeqToken");
    declareInput<&TextSeqAtEv::onIndex>(i, "IntegerToken");
    i->setDefaultToken(makeObj<IntVarTk>(1));
    declareOutput(res, "TextToken");
}

void TextSeqAtEv::onSeq(Ref<TextSeqToken> token) { lastSeq = token->value(); }

void TextSeqAtEv::onIndex(Ref<IntegerToken> token)
{
    index = token->value();
    sendElement();
}

void TextSeqAtEv::sendElement() { res->emit(makeObj<TextTk>(elementText(lastSeq, index))); }

} // namespace vn
