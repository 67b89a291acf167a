// Sequence tokens: they carry the very sequence object (no copy). Their text form is the
// elements in brackets joined by " | " ("[a | b]", "[]"); Booleans as "True" / "False".
//   TextSeqToken     value(): Ref<TextSequence>   TextSeqTk (attribute tSeq) / NullTextSeqTk
//   BooleanSeqToken  value(): Ref<BooleanSequence> BoolSeqTk (attribute seq) / NullBoolSeqTk
// The Null forms are the default tokens: each holds a new empty sequence of its own, and reads
// the text form into a new sequence it then holds.
#pragma once

#include "core/Token.h"
#include "tokens/Property.h"
#include "tokens/Sequences.h"
#include "tokens/TextForm.h"

namespace vn {

class TextSeqToken : public Token, public ITokenTextForm {
    VN_ABSTRACT_OBJ(TextSeqToken)
    virtual Ref<TextSequence> value() const = 0;
    Ref<TextSequence> getSeq() const { return value(); }
    Str getTextForm() const override;
    bool setTextForm(const Str& text) override;

protected:
    // Where a read text goes; false for tokens that cannot change their sequence.
    virtual bool adoptSequence(const Ref<TextSequence>&) { return false; }
};

class TextSeqTk : public TextSeqToken {
    VN_OBJ(TextSeqTk)
    VN_LINK(TextSequence, tSeq);
    TextSeqTk() = default;
    explicit TextSeqTk(const Ref<TextSequence>& sequence) { tSeq = sequence; }
    Ref<TextSequence> value() const override { return Ref<TextSequence>(tSeq.get()); }
};

class NullTextSeqTk : public TextSeqTk, public IReadableProperty {
    VN_OBJ(NullTextSeqTk)
    NullTextSeqTk();
    // "Empty Seq. of Text"; the text form once a text gave it elements.
    Str getText() const override;

protected:
    bool adoptSequence(const Ref<TextSequence>& sequence) override;
};

class BooleanSeqToken : public Token, public ITokenTextForm {
    VN_ABSTRACT_OBJ(BooleanSeqToken)
    virtual Ref<BooleanSequence> value() const = 0;
    Str getTextForm() const override;
    bool setTextForm(const Str& text) override;

protected:
    virtual bool adoptSequence(const Ref<BooleanSequence>&) { return false; }
};

class BoolSeqTk : public BooleanSeqToken {
    VN_OBJ(BoolSeqTk)
    VN_LINK(BooleanSequence, seq);
    BoolSeqTk() = default;
    explicit BoolSeqTk(const Ref<BooleanSequence>& sequence) { seq = sequence; }
    Ref<BooleanSequence> value() const override { return Ref<BooleanSequence>(seq.get()); }
};

class NullBoolSeqTk : public BoolSeqTk, public IReadableProperty {
    VN_OBJ(NullBoolSeqTk)
    NullBoolSeqTk();
    // "Empty Seq. of Boolean"; the text form once a text gave it elements.
    Str getText() const override;

protected:
    bool adoptSequence(const Ref<BooleanSequence>& sequence) override;
};

// The text form of sequences, also used by the object dump and the dictionary form.
Str textSeqToText(const Ref<TextSequence>& sequence);
// A new sequence from the text form; empty when the text is not bracketed.
Ref<TextSequence> textSeqFromText(const Str& text);
Str boolSeqToText(const Ref<BooleanSequence>& sequence);
Ref<BooleanSequence> boolSeqFromText(const Str& text);

} // namespace vn
