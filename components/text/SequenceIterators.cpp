#include "components/text/SequenceIterators.h"

#include <algorithm>

namespace vn {

namespace {

// The twins share their steps; E is the element class, S the sequence class.
template <class S, class E>
struct Walk {
    Link<S>& sequence;
    Link<E>& current;

    // 1-based index of the current element in the held sequence; -1 when none or gone.
    int currentIndex() const
    {
        if (!sequence || !current)
            return -1;
        return sequence->elts.indexOf(current.get());
    }

    void take(const Ref<S>& arriving)
    {
        int position = 1;
        if (sequence && current)
            position = currentIndex();
        if (sequence.get() != arriving.get())
            sequence = arriving;
        S* held = sequence.supplierOrThrow();
        const int chosen = std::min(position, held->size());
        current = chosen >= 1 ? held->elts.at(chosen) : Ref<E>();
    }

    void moveFirst()
    {
        if (sequence)
            current = sequence->elts.first();
    }

    void moveLast()
    {
        if (sequence)
            current = sequence->elts.last();
    }

    void movePrev(bool looping)
    {
        const int index = currentIndex();
        if (index == -1)
            return;
        if (index == 1 && looping)
            current = sequence->elts.last();
        else if (Ref<E> previous = sequence->elts.at(index - 1))
            current = previous;
    }

    void moveNext(bool looping)
    {
        const int index = currentIndex();
        if (index == -1)
            return;
        if (index == sequence->size() && looping)
            current = sequence->elts.first();
        else if (Ref<E> following = sequence->elts.at(index + 1))
            current = following;
    }
};

} // namespace

// ---- BoolSeqIterate --------------------------------------------------------------------------

BoolSeqIterate::BoolSeqIterate()
{
    declareInput<&BoolSeqIterate::onSeq>(seq, "BooleanSeqToken");
    declareInput<&BoolSeqIterate::onFirst>(first, "StatelessToken");
    declareInput<&BoolSeqIterate::onPrev>(prev, "StatelessToken");
    declareInput<&BoolSeqIterate::onNext>(next, "StatelessToken");
    declareInput<&BoolSeqIterate::onLast>(last, "StatelessToken");
    declareInput<&BoolSeqIterate::onLoop>(loop, "BooleanToken");
    declareOutput(cur, "BooleanToken");
}

void BoolSeqIterate::onSeq(Ref<BooleanSeqToken> token)
{
    Walk<BooleanSequence, BoolElt>{lastSeq, curElt}.take(token->value());
    emitCurrent();
}

void BoolSeqIterate::onFirst()
{
    moveFirst();
    emitCurrent();
}

void BoolSeqIterate::onPrev()
{
    movePrev();
    emitCurrent();
}

void BoolSeqIterate::onNext()
{
    moveNext();
    emitCurrent();
}

void BoolSeqIterate::onLast()
{
    moveLast();
    emitCurrent();
}

void BoolSeqIterate::moveFirst() { Walk<BooleanSequence, BoolElt>{lastSeq, curElt}.moveFirst(); }
void BoolSeqIterate::moveLast() { Walk<BooleanSequence, BoolElt>{lastSeq, curElt}.moveLast(); }
void BoolSeqIterate::movePrev() { Walk<BooleanSequence, BoolElt>{lastSeq, curElt}.movePrev(looping); }
void BoolSeqIterate::moveNext() { Walk<BooleanSequence, BoolElt>{lastSeq, curElt}.moveNext(looping); }

void BoolSeqIterate::emitCurrent()
{
    if (curElt)
        cur->emit(makeObj<BoolTk>(curElt->val.get()));
}

// ---- TextSeqIterate --------------------------------------------------------------------------

TextSeqIterate::TextSeqIterate()
{
    declareInput<&TextSeqIterate::onSeq>(seq, "TextSeqToken");
    declareInput<&TextSeqIterate::onFirst>(first, "StatelessToken");
    declareInput<&TextSeqIterate::onPrev>(prev, "StatelessToken");
    declareInput<&TextSeqIterate::onNext>(next, "StatelessToken");
    declareInput<&TextSeqIterate::onLast>(last, "StatelessToken");
    declareInput<&TextSeqIterate::onLoop>(loop, "BooleanToken");
    declareOutput(cur, "TextToken");
}

void TextSeqIterate::onSeq(Ref<TextSeqToken> token)
{
    Walk<TextSequence, TextElt>{lastSeq, curElt}.take(token->value());
    emitCurrent();
}

void TextSeqIterate::onFirst()
{
    moveFirst();
    emitCurrent();
}

void TextSeqIterate::onPrev()
{
    movePrev();
    emitCurrent();
}

void TextSeqIterate::onNext()
{
    moveNext();
    emitCurrent();
}

void TextSeqIterate::onLast()
{
    moveLast();
    emitCurrent();
}

void TextSeqIterate::moveFirst() { Walk<TextSequence, TextElt>{lastSeq, curElt}.moveFirst(); }
void TextSeqIterate::moveLast() { Walk<TextSequence, TextElt>{lastSeq, curElt}.moveLast(); }
void TextSeqIterate::movePrev() { Walk<TextSequence, TextElt>{lastSeq, curElt}.movePrev(looping); }
void TextSeqIterate::moveNext() { Walk<TextSequence, TextElt>{lastSeq, curElt}.moveNext(looping); }

void TextSeqIterate::emitCurrent()
{
    if (curElt)
        cur->emit(makeObj<TextTk>(curElt->str.get()));
}

} // namespace vn
