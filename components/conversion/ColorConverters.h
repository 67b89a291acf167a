// The colour converters. A colour token's three float components become bytes before convert
// (through the unit-to-byte table) and the bytes of a converted colour become components after
// it (b / 255), so texts and integers always describe a colour by three bytes:
//   ColorToText  "red,green,blue" in decimal      TextToColor  the three first number runs
//   ColorToInt   red + 256 green + 65536 blue     IntToColor   bits 0-7, 8-15, 16-23
#pragma once

#include "components/conversion/ConvPro.h"

namespace vn {

class ColorToText : public ColorToTextConvPro {
    VN_OBJ(ColorToText)
    Str convert(const Col24& value) override;
};

class TextToColor : public TextToColorConvPro {
    VN_OBJ(TextToColor)
    Col24 convert(const Str& value) override;
};

class ColorToInt : public ColorToIntegerConvPro {
    VN_OBJ(ColorToInt)
    int32_t convert(const Col24& value) override;
};

class IntToColor : public IntegerToColorConvPro {
    VN_OBJ(IntToColor)
    Col24 convert(const int32_t& value) override;
};

} // namespace vn
