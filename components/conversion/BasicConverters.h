// The basic converters: one leaf per conversion between Booleans, integers, reals and texts,
// with a hexadecimal form of the integer-text pair each way. Each leaf is a converter of
// ConvPro.h and adds only convert; every token at `a` gives one new token on `res`, also when
// the value repeats. No conversion fails: texts without a number read as 0, integers read from
// texts wrap at 32 bits, reals taken to integers saturate (roundToInt).
#pragma once

#include "components/conversion/ConvPro.h"

#include <cstdint>

namespace vn {

// Rounds half up to a 32-bit integer: s = value + 0.5 rounded to a 32-bit float; NaN gives 0;
// |s| of 2^31 or more (infinities included) gives 2147483632 or -2147483632; otherwise the
// largest integer not above s. The checks come before any conversion, so no value is
// converted out of range.
int32_t roundToInt(double value);

class BoolToInt : public BoolToIntConvPro {
    VN_OBJ(BoolToInt)
    int32_t convert(const bool& value) override;
};

class BoolToReal : public BoolToRealConvPro {
    VN_OBJ(BoolToReal)
    float convert(const bool& value) override;
};

class BoolToText : public BoolToTextConvPro {
    VN_OBJ(BoolToText)
    Str convert(const bool& value) override;
};

class IntToBool : public IntToBoolConvPro {
    VN_OBJ(IntToBool)
    bool convert(const int32_t& value) override;
};

// Exact up to 2^24, beyond that the nearest float (ties to even).
class IntToReal : public IntToRealConvPro {
    VN_OBJ(IntToReal)
    float convert(const int32_t& value) override;
};

class IntToText : public IntToTextConvPro {
    VN_OBJ(IntToText)
    Str convert(const int32_t& value) override;
};

// Lower-case "%x": negatives as their 32-bit two's complement.
class HexaIntToText : public IntToTextConvPro {
    VN_OBJ(HexaIntToText)
    Str convert(const int32_t& value) override;
};

// -0.0 and NaN are false.
class RealToBool : public RealToBoolConvPro {
    VN_OBJ(RealToBool)
    bool convert(const float& value) override;
};

class Round : public RealToIntConvPro {
    VN_OBJ(Round)
    int32_t convert(const float& value) override;
};

// The ceiling (floor) in double precision, then roundToInt.
class IntCeil : public RealToIntConvPro {
    VN_OBJ(IntCeil)
    int32_t convert(const float& value) override;
};

class IntFloor : public RealToIntConvPro {
    VN_OBJ(IntFloor)
    int32_t convert(const float& value) override;
};

// "%g" with at least three exponent digits (one million is 1e+006).
class RealToText : public RealToTextConvPro {
    VN_OBJ(RealToText)
    Str convert(const float& value) override;
};

// True when the text begins with 't' or 'T'.
class TextToBool : public TextToBoolConvPro {
    VN_OBJ(TextToBool)
    bool convert(const Str& value) override;
};

class TextToInt : public TextToIntConvPro {
    VN_OBJ(TextToInt)
    int32_t convert(const Str& value) override;
};

class HexaTextToInt : public TextToIntConvPro {
    VN_OBJ(HexaTextToInt)
    int32_t convert(const Str& value) override;
};

// The decimal reading narrowed to the nearest 32-bit float.
class TextToReal : public TextToRealConvPro {
    VN_OBJ(TextToReal)
    float convert(const Str& value) override;
};

} // namespace vn
