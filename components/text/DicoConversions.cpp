#include "components/text/DicoConversions.h"

namespace vn {

// ---- DicoMaker -------------------------------------------------------------------------------

DicoMaker::DicoMaker()
{
    declareInput<&DicoMaker::onKeys>(keys, "TextSeqToken");
    declareInput<&DicoMaker::onDefs>(defs, "TextSeqToken");
    declareOutput(dico, "DicoToken");
}

void DicoMaker::onKeys(Ref<TextSeqToken> token)
{
    Ref<TextSequence> sequence = token->value();
    if (keysSeq.get() != sequence.get())
        keysSeq = sequence;
    build();
}

void DicoMaker::onDefs(Ref<TextSeqToken> token)
{
    Ref<TextSequence> sequence = token->value();
    if (defsSeq.get() != sequence.get())
        defsSeq = sequence;
    build();
}

void DicoMaker::build()
{
    if (!keysSeq || !defsSeq)
        return;
    Ref<MapDico> made = makeObj<MapDico>();
    auto definition = defsSeq->elts.begin();
    const auto noMore = defsSeq->elts.end();
    for (TextElt* keyElement : keysSeq->elts) {
        if (!(definition != noMore))
            break;
        // The key is the first word; an empty one skips its definition.
        Str text = keyElement->str.get();
        const Str key = text.split(' ');
        if (!key.isEmpty())
            made->add(key, (*definition)->str.get());
        ++definition;
    }
    dico->emit(made);
}

// ---- TextSeqToDico ---------------------------------------------------------------------------

TextSeqToDico::TextSeqToDico()
{
    declareInput<&TextSeqToDico::onTSeq>(tSeq, "TextSeqToken");
    declareOutput(dico, "DicoToken");
}

void TextSeqToDico::onTSeq(Ref<TextSeqToken> token) { dico->emit(dicoFromTextSeq(token->value())); }

// ---- DicoToTextSeq ---------------------------------------------------------------------------

DicoToTextSeq::DicoToTextSeq()
{
    declareInput<&DicoToTextSeq::onDico>(dico, "DicoToken");
    declareOutput(tSeq, "TextSeqToken");
}

void DicoToTextSeq::onDico(Ref<DicoToken> token)
{
    Ref<TextSequence> lines = makeObj<TextSequence>();
    token->appendLines(*lines);
    tSeq->emit(makeObj<TextSeqTk>(lines));
}

} // namespace vn
