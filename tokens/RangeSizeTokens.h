// Range and size tokens.
//   RangeToken  value(): a DRange, min first   RangeTk (attribute val, [0 ; 0]) / RangeVarTk ([0 ; 1])
//   SizeToken   value(): Dims                  SizeTk (attribute val, 0 x 0) / SizeVarTk (0 x 0)
// Texts: "[ min ; max ]" and "w x h", read with textToRange and textToDims; both always accepted.
#pragma once

#include "core/Atom.h"
#include "core/Token.h"
#include "tokens/Property.h"

namespace vn {

class RangeToken : public Token {
    VN_ABSTRACT_OBJ(RangeToken)
    virtual DRange value() const = 0;
    DRange getValue() const { return value(); }
};

class RangeTk : public RangeToken, public IReadableProperty {
    VN_OBJ(RangeTk)
    VN_ATOM(DRange, val, DRange{0.0, 0.0});
    RangeTk() = default;
    explicit RangeTk(const DRange& initial) : val(initial) {}
    DRange value() const override { return val.get(); }
    Str getText() const override;
};

class RangeVarTk : public RangeTk, public IWritableProperty {
    VN_OBJ(RangeVarTk)
    RangeVarTk() : RangeTk(DRange{0.0, 1.0}) {}
    explicit RangeVarTk(const DRange& initial) : RangeTk(initial) {}
    bool setText(const Str& text) override;
};

class SizeToken : public Token {
    VN_ABSTRACT_OBJ(SizeToken)
    virtual Dims value() const = 0;
    Dims getValue() const { return value(); }
};

class SizeTk : public SizeToken, public IReadableProperty {
    VN_OBJ(SizeTk)
    VN_ATOM(Dims, val, Dims{});
    SizeTk() = default;
    explicit SizeTk(Dims initial) : val(initial) {}
    SizeTk(int16_t width, int16_t height) : val(Dims{width, height}) {}
    Dims value() const override { return val.get(); }
    Str getText() const override;
};

class SizeVarTk : public SizeTk, public IWritableProperty {
    VN_OBJ(SizeVarTk)
    SizeVarTk() = default;
    explicit SizeVarTk(Dims initial) : SizeTk(initial) {}
    bool setText(const Str& text) override;
};

} // namespace vn
