#include "tokens/SequenceTokens.h"

#include "core/ValueText.h"

namespace vn {

Str textSeqToText(const Ref<TextSequence>& sequence)
{
    std::vector<Str> texts;
    if (sequence)
        for (TextElt* element : sequence->elts)
            texts.push_back(element->str.get());
    return joinListText(texts);
}

Ref<TextSequence> textSeqFromText(const Str& text)
{
    std::vector<Str> texts;
    if (!splitListText(text, texts))
        return Ref<TextSequence>();
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const Str& each : texts)
        sequence->append(each);
    return sequence;
}

Str boolSeqToText(const Ref<BooleanSequence>& sequence)
{
    std::vector<Str> texts;
    if (sequence)
        for (BoolElt* element : sequence->elts)
            texts.push_back(boolToText(element->val.get()));
    return joinListText(texts);
}

Ref<BooleanSequence> boolSeqFromText(const Str& text)
{
    std::vector<Str> texts;
    if (!splitListText(text, texts))
        return Ref<BooleanSequence>();
    Ref<BooleanSequence> sequence = makeObj<BooleanSequence>();
    for (const Str& each : texts)
        sequence->append(textToBool(each));
    return sequence;
}

Str TextSeqToken::getTextForm() const { return textSeqToText(value()); }

bool TextSeqToken::setTextForm(const Str& text)
{
    Ref<TextSequence> sequence = textSeqFromText(text);
    return sequence && adoptSequence(sequence);
}

NullTextSeqTk::NullTextSeqTk() { tSeq = makeObj<TextSequence>(); }

Str NullTextSeqTk::getText() const
{
    return tSeq && tSeq->elts.hasElements() ? getTextForm() : Str("Empty Seq. of Text");
}

bool NullTextSeqTk::adoptSequence(const Ref<TextSequence>& sequence)
{
    tSeq = sequence;
    return true;
}

Str BooleanSeqToken::getTextForm() const { return boolSeqToText(value()); }

bool BooleanSeqToken::setTextForm(const Str& text)
{
    Ref<BooleanSequence> sequence = boolSeqFromText(text);
    return sequence && adoptSequence(sequence);
}

NullBoolSeqTk::NullBoolSeqTk() { seq = makeObj<BooleanSequence>(); }

Str NullBoolSeqTk::getText() const
{
    return seq && seq->elts.hasElements() ? getTextForm() : Str("Empty Seq. of Boolean");
}

bool NullBoolSeqTk::adoptSequence(const Ref<BooleanSequence>& sequence)
{
    seq = sequence;
    return true;
}

} // namespace vn
