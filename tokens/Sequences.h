// Ordered lists of texts and Booleans, shared by the tokens that carry them (never copied).
// Elements are kept oldest first and read 1-based; destroying a sequence destroys its elements.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Type.h"

namespace vn {

class ITextSeq : public virtual Obj {
public:
    virtual void append(const Str& text) = 0;
    virtual void prepend(const Str& text) = 0;
    // True at the first element equal to the text, byte by byte.
    virtual bool includes(const Str& text) const = 0;
};

class IBoolSeq : public virtual Obj {
public:
    virtual void append(bool value) = 0;
    virtual void prepend(bool value) = 0;
    virtual bool includes(bool value) const = 0;
};

class TextElt : public virtual Obj {
    VN_OBJ(TextElt)
    VN_ATOM(Str, str);
    TextElt() = default;
    explicit TextElt(const Str& text) : str(text) {}
};

class BoolElt : public virtual Obj {
    VN_OBJ(BoolElt)
    VN_ATOM(bool, val, false);
    BoolElt() = default;
    explicit BoolElt(bool value) : val(value) {}
};

class TextSequence : public ITextSeq {
    VN_OBJ(TextSequence)
    VN_LINKS(TextElt, elts);

    void append(const Str& text) override;
    void prepend(const Str& text) override;
    bool includes(const Str& text) const override;
    // Same texts in the same order; an empty argument raises ConcreteUndefinedExcep.
    bool equals(const Ref<TextSequence>& other) const;
    // Every text of the other one is included (true for an empty other); empty argument raises.
    bool includesAll(const Ref<TextSequence>& other) const;
    int size() const { return elts.size(); }
    // The text at a 1-based position; "" when there is none.
    Str textAt(int position) const;
};

class BooleanSequence : public IBoolSeq {
    VN_OBJ(BooleanSequence)
    VN_LINKS(BoolElt, elts);

    void append(bool value) override;
    void prepend(bool value) override;
    bool includes(bool value) const override;
    bool equals(const Ref<BooleanSequence>& other) const;
    int size() const { return elts.size(); }
    // The value at a 1-based position; a missing element counts as absent (false).
    bool valueAt(int position) const;
};

} // namespace vn
