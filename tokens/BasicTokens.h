// The signal, the unknown placeholder and the four basic value kinds. Each kind is an abstract
// token (the port type, its value getter first) with a carrier ...Tk that keeps the value in
// its attribute val and reads as text, and an editable form ...VarTk, the kind's default token.
//   BooleanToken  BoolTk / BoolVarTk   "True" / "False"
//   IntegerToken  IntTk / IntVarTk     decimal
//   RealToken     RealTk / RealVarTk   "%g" of the 32-bit value
//   TextToken     TextTk / TextVarTk   the text itself
// Every virtual function of these classes is defined here, in the class: none of them has a key
// function, so each file that makes one sees its virtual tables and the compiler builds it with
// plain stores (no lookups of the virtual-base offsets through the construction tables).
#pragma once

#include "core/Atom.h"
#include "core/Token.h"
#include "core/ValueText.h"
#include "tokens/Property.h"

#include <cstdint>

namespace vn {

// A pure signal: no value; a new one for every signal emitted.
class StatelessToken : public Token {
    VN_OBJ(StatelessToken)
    StatelessToken() = default;
};

// The token type answered for an unknown type name; no value.
class UnknownToken : public Token {
    VN_OBJ(UnknownToken)
    UnknownToken() = default;
};

class BooleanToken : public Token {
    VN_ABSTRACT_OBJ(BooleanToken)
    virtual bool value() const = 0;
    bool getValue() const { return value(); }
};

class IntegerToken : public Token {
    VN_ABSTRACT_OBJ(IntegerToken)
    virtual int32_t value() const = 0;
    int32_t getValue() const { return value(); }
};

class RealToken : public Token {
    VN_ABSTRACT_OBJ(RealToken)
    virtual float value() const = 0;
    float getValue() const { return value(); }
};

class TextToken : public Token {
    VN_ABSTRACT_OBJ(TextToken)
    // A copy of the text.
    virtual Str value() const = 0;
    Str getValue() const { return value(); }
    Str getText() const { return value(); }
};

class BoolTk : public BooleanToken, public IReadableProperty {
    VN_OBJ(BoolTk)
    VN_ATOM(bool, val, false);
    BoolTk() = default;
    explicit BoolTk(bool initial) : val(initial) {}
    bool value() const override { return val.get(); }
    Str getText() const override { return boolToText(val.get()); }
};

class BoolVarTk : public BoolTk, public IWritableProperty {
    VN_OBJ(BoolVarTk)
    BoolVarTk() = default;
    explicit BoolVarTk(bool initial) : BoolTk(initial) {}
    bool setText(const Str& text) override
    {
        val = textToBool(text);
        return true;
    }
};

class IntTk : public IntegerToken, public IReadableProperty {
    VN_OBJ(IntTk)
    VN_ATOM(int32_t, val, 0);
    IntTk() = default;
    explicit IntTk(int32_t initial) : val(initial) {}
    int32_t value() const override { return val.get(); }
    Str getText() const override { return intToText(val.get()); }
};

class IntVarTk : public IntTk, public IWritableProperty {
    VN_OBJ(IntVarTk)
    IntVarTk() = default;
    explicit IntVarTk(int32_t initial) : IntTk(initial) {}
    bool setText(const Str& text) override
    {
        val = textToLong(text);
        return true;
    }
};

class RealTk : public RealToken, public IReadableProperty {
    VN_OBJ(RealTk)
    VN_ATOM(float, val, 0.0f);
    RealTk() = default;
    explicit RealTk(float initial) : val(initial) {}
    float value() const override { return val.get(); }
    Str getText() const override { return floatToText(val.get()); }
};

class RealVarTk : public RealTk, public IWritableProperty {
    VN_OBJ(RealVarTk)
    RealVarTk() = default;
    explicit RealVarTk(float initial) : RealTk(initial) {}
    bool setText(const Str& text) override
    {
        val = float(textToReal(text));
        return true;
    }
};

class TextTk : public TextToken, public IReadableProperty {
    VN_OBJ(TextTk)
    VN_ATOM(Str, val);
    TextTk() = default;
    explicit TextTk(const Str& initial) : val(initial) {}
    Str value() const override { return val.get(); }
    Str getText() const override { return val.get(); }
};

class TextVarTk : public TextTk, public IWritableProperty {
    VN_OBJ(TextVarTk)
    TextVarTk() = default;
    explicit TextVarTk(const Str& initial) : TextTk(initial) {}
    bool setText(const Str& text) override
    {
        val = text;
        return true;
    }
};

} // namespace vn
