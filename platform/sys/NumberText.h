#pragma once
// Numbers to and from text as the C run time does it in the "C" locale, whatever the process's
// locale: the decimal point is always '.'.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The value of a hexadecimal digit ('0'-'9', 'a'-'f', 'A'-'F'); -1 for any other character.
constexpr int hexDigitValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// "%g": `precision` significant digits (6 by default; 0 counts as 1), trailing zeros of the
// fraction and a trailing point removed, exponent form when the exponent is below -4 or not
// below the precision; the exponent has its sign and at least three digits (1e+006, 1e-006).
// Infinities read "1.#INF" and "-1.#INF", not-a-number values "1.#QNAN", the indefinite value
// of an invalid operation "-1.#IND", as the platform's run time wrote them.
std::string formatGeneral(double value, int precision = 6);
// "%x": lower-case hexadecimal of the 32-bit value, no prefix, no leading zeros.
std::string formatHex(uint32_t value);
// "%d" / ltoa radix 10.
std::string formatDecimal(int32_t value);

// atol: leading white space, an optional sign, decimal digits up to the first other character,
// accumulated in 32 bits without overflow check (so out-of-range numbers wrap); 0 without digits.
int32_t parseDecimal(std::string_view text);
// sscanf "%x": leading white space, an optional sign, an optional 0x or 0X, hexadecimal digits
// (only the last eight count); 0 when no digit can be read.
int32_t parseHex(std::string_view text);
// atof: leading white space, an optional sign, digits with an optional point and an optional
// exponent, up to the first character that does not fit; 0.0 when nothing can be read. No
// "inf", "nan" or hexadecimal forms.
double parseReal(std::string_view text);

} // namespace plat
