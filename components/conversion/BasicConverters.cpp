#include "components/conversion/BasicConverters.h"

#include "core/ValueText.h"

#include <cmath>

namespace vn {

int32_t roundToInt(double value)
{
    const float sum = static_cast<float>(value + 0.5);
    if (std::isnan(sum))
        return 0;
    // The run time's saturated answers, short of the 32-bit limits.
    if (std::fabs(sum) >= 2147483648.0f)
        return sum < 0 ? -2147483632 : 2147483632;
    return static_cast<int32_t>(std::floor(sum));
}

int32_t BoolToInt::convert(const bool& value) { return value ? 1 : 0; }

float BoolToReal::convert(const bool& value) { return value ? 1.0f : 0.0f; }

Str BoolToText::convert(const bool& value) { return boolToText(value); }

bool IntToBool::convert(const int32_t& value) { return value != 0; }

float IntToReal::convert(const int32_t& value) { return static_cast<float>(value); }

Str IntToText::convert(const int32_t& value) { return intToText(value); }

Str HexaIntToText::convert(const int32_t& value) { return intToHexText(value); }

// NaN is false too, as the run time's comparison answered it.
bool RealToBool::convert(const float& value) { return value != 0.0f && !std::isnan(value); }

int32_t Round::convert(const float& value) { return roundToInt(value); }

int32_t IntCeil::convert(const float& value) { return roundToInt(std::ceil(static_cast<double>(value))); }

int32_t IntFloor::convert(const float& value) { return roundToInt(std::floor(static_cast<double>(value))); }

Str RealToText::convert(const float& value) { return realToText(static_cast<double>(value)); }

bool TextToBool::convert(const Str& value) { return textToBool(value); }

int32_t TextToInt::convert(const Str& value) { return textToLong(value); }

int32_t HexaTextToInt::convert(const Str& value) { return hexTextToInt(value); }

float TextToReal::convert(const Str& value) { return static_cast<float>(textToReal(value)); }

} // namespace vn
