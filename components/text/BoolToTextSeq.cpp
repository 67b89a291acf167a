#include "components/text/BoolToTextSeq.h"

namespace vn {

// ---- BoolToTextSeq ---------------------------------------------------------------------------

BoolToTextSeq::BoolToTextSeq()
{
    declareInput<&BoolToTextSeq::onSelSeq>(selSeq, "BooleanSeqToken");
    declareInput<&BoolToTextSeq::onFalseText>(falseText, "TextToken");
    declareInput<&BoolToTextSeq::onTrueText>(trueText, "TextToken");
    declareOutput(res, "TextSeqToken");
}

void BoolToTextSeq::onSelSeq(Ref<BooleanSeqToken> token)
{
    Ref<BooleanSequence> sequence = token->value();
    if (curSel.get() != sequence.get())
        curSel = sequence;
    build();
}

void BoolToTextSeq::onFalseText(Ref<TextToken> token)
{
    const Str text = token->value();
    if (text == lastFalseText)
        return;
    lastFalseText = text;
    build();
}

void BoolToTextSeq::onTrueText(Ref<TextToken> token)
{
    const Str text = token->value();
    if (text == lastTrueText)
        return;
    lastTrueText = text;
    build();
}

void BoolToTextSeq::build()
{
    Ref<TextSequence> texts = makeObj<TextSequence>();
    if (curSel)
        for (BoolElt* each : curSel->elts)
            texts->append(each->val.get() ? lastTrueText : lastFalseText);
    res->emit(makeObj<TextSeqTk>(texts));
}

} // namespace vn
