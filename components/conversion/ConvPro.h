// The converter bases between two value kinds, XToYConvPro. Each declares `a` with the input
// kind's token type and `res` with the output kind's, and converts every token arriving at `a`:
// it reads the token's value, calls convert, and emits a new token of the output kind's plain
// readable class holding the result. No comparison with the previous result: one emission per
// arriving token. Tokens of another class are dropped by the input manager. The concrete
// converter adds only convert, its type record and its palette entry.
#pragma once

#include "components/conversion/ConversionProcessor.h"
#include "core/Col24.h"
#include "core/Str.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/RangeSizeTokens.h"

#include <cstdint>

namespace vn {

// A value kind: its registered token type name, its token class, the value read from a token
// and the result token made from a value.
struct BooleanKind {
    using TokenClass = BooleanToken;
    using Value = bool;
    static constexpr const char* typeName = "BooleanToken";
    static Value read(TokenClass& token) { return token.value(); }
    static Ref<Token> make(const Value& value) { return makeObj<BoolTk>(value); }
};

struct IntegerKind {
    using TokenClass = IntegerToken;
    using Value = int32_t;
    static constexpr const char* typeName = "IntegerToken";
    static Value read(TokenClass& token) { return token.value(); }
    static Ref<Token> make(const Value& value) { return makeObj<IntTk>(value); }
};

struct RealKind {
    using TokenClass = RealToken;
    using Value = float;
    static constexpr const char* typeName = "RealToken";
    static Value read(TokenClass& token) { return token.value(); }
    static Ref<Token> make(const Value& value) { return makeObj<RealTk>(value); }
};

struct TextKind {
    using TokenClass = TextToken;
    using Value = Str;
    static constexpr const char* typeName = "TextToken";
    static Value read(TokenClass& token) { return token.value(); }
    static Ref<Token> make(const Value& value) { return makeObj<TextTk>(value); }
};

// Colours are converted as bytes: components become bytes on reading, bytes become components
// through the byte-to-unit table for the result token.
struct ColorKind {
    using TokenClass = ColorToken;
    using Value = Col24;
    static constexpr const char* typeName = "ColorToken";
    static Value read(TokenClass& token) { return token.toCol24(); }
    static Ref<Token> make(const Value& value);
};

struct RangeKind {
    using TokenClass = RangeToken;
    using Value = DRange;
    static constexpr const char* typeName = "RangeToken";
    static Value read(TokenClass& token) { return token.value(); }
    static Ref<Token> make(const Value& value) { return makeObj<RangeTk>(value); }
};

struct SizeKind {
    using TokenClass = SizeToken;
    using Value = Dims;
    static constexpr const char* typeName = "SizeToken";
    static Value read(TokenClass& token) { return token.value(); }
    static Ref<Token> make(const Value& value) { return makeObj<SizeTk>(value); }
};

[[noreturn]] void throwNoConversionToken();

template <class In, class Out>
class ConvPro : public ConversionProcessor {
public:
    using InValue = typename In::Value;
    using OutValue = typename Out::Value;

    // The result for one arriving value; called once per token by onA.
    virtual OutValue convert(const InValue& value) = 0;

    // Runs for each token taken from `a`; an empty reference raises ConcreteUndefinedExcep.
    void onA(Ref<typename In::TokenClass> token)
    {
        if (!token)
            throwNoConversionToken();
        const OutValue result = convert(In::read(*token));
        res->emit(Out::make(result));
    }

protected:
    // `a` (with the type's default token and the class's shared input manager), then `res`.
    ConvPro()
    {
        declareInput<&ConvPro::onA>(a, In::typeName);
        declareOutput(res, Out::typeName);
    }
};

using ColorToTextConvPro = ConvPro<ColorKind, TextKind>;
using TextToColorConvPro = ConvPro<TextKind, ColorKind>;
using ColorToIntegerConvPro = ConvPro<ColorKind, IntegerKind>;
using IntegerToColorConvPro = ConvPro<IntegerKind, ColorKind>;
using RangeToTextConvPro = ConvPro<RangeKind, TextKind>;
using TextToRangeConvPro = ConvPro<TextKind, RangeKind>;
using SizeToTextConvPro = ConvPro<SizeKind, TextKind>;
using TextToSizeConvPro = ConvPro<TextKind, SizeKind>;
using BoolToIntConvPro = ConvPro<BooleanKind, IntegerKind>;
using BoolToRealConvPro = ConvPro<BooleanKind, RealKind>;
using BoolToTextConvPro = ConvPro<BooleanKind, TextKind>;
using IntToBoolConvPro = ConvPro<IntegerKind, BooleanKind>;
using IntToRealConvPro = ConvPro<IntegerKind, RealKind>;
using IntToTextConvPro = ConvPro<IntegerKind, TextKind>;
using RealToBoolConvPro = ConvPro<RealKind, BooleanKind>;
using RealToIntConvPro = ConvPro<RealKind, IntegerKind>;
using RealToTextConvPro = ConvPro<RealKind, TextKind>;
using TextToBoolConvPro = ConvPro<TextKind, BooleanKind>;
using TextToIntConvPro = ConvPro<TextKind, IntegerKind>;
using TextToRealConvPro = ConvPro<TextKind, RealKind>;

// Made once, in the library.
extern template class ConvPro<ColorKind, TextKind>;
extern template class ConvPro<TextKind, ColorKind>;
extern template class ConvPro<ColorKind, IntegerKind>;
extern template class ConvPro<IntegerKind, ColorKind>;
extern template class ConvPro<RangeKind, TextKind>;
extern template class ConvPro<TextKind, RangeKind>;
extern template class ConvPro<SizeKind, TextKind>;
extern template class ConvPro<TextKind, SizeKind>;
extern template class ConvPro<BooleanKind, IntegerKind>;
extern template class ConvPro<BooleanKind, RealKind>;
extern template class ConvPro<BooleanKind, TextKind>;
extern template class ConvPro<IntegerKind, BooleanKind>;
extern template class ConvPro<IntegerKind, RealKind>;
extern template class ConvPro<IntegerKind, TextKind>;
extern template class ConvPro<RealKind, BooleanKind>;
extern template class ConvPro<RealKind, IntegerKind>;
extern template class ConvPro<RealKind, TextKind>;
extern template class ConvPro<TextKind, BooleanKind>;
extern template class ConvPro<TextKind, IntegerKind>;
extern template class ConvPro<TextKind, RealKind>;

} // namespace vn
