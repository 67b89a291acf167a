#include "components/conversion/ColorConverters.h"

#include "core/ValueText.h"
#include "ui/GdiHelpers.h"

namespace vn {

Str ColorToText::convert(const Col24& value) { return col24ToText(value); }

Col24 TextToColor::convert(const Str& value) { return textToCol24(value); }

int32_t ColorToInt::convert(const Col24& value) { return static_cast<int32_t>(toColorRef(value)); }

// Bits 24 to 31 are ignored: a negative integer reads through its two's complement.
Col24 IntToColor::convert(const int32_t& value) { return col24FromColorRef(static_cast<plat::ColorRef>(value)); }

} // namespace vn
