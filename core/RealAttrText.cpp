#include "core/RealAttrText.h"

#include "core/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vn {

Str floatToAttrText(const float& value)
{
    if (std::isinf(value))
        return value < 0 ? Str("-1e+999") : Str("1e+999");
    if (std::isnan(value))
        return floatToText(value);
    // The shortest digits that read back to this float, in scientific form ("1.234567e+06").
    char buffer[32];
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    int digits = 0;
    for (const char* p = buffer; p != shortest.ptr && *p != 'e'; ++p)
        digits += (*p >= '0' && *p <= '9') ? 1 : 0;
    // Those digits in the "%g" layout, six places at least as "%g" writes: the double nearest
    // the decimal gives back exactly its digits.
    double decimal = 0;
    std::from_chars(buffer, shortest.ptr, decimal);
    return formatReal(decimal, std::max(6, digits));
}

} // namespace vn
