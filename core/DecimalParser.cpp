#include "core/DecimalParser.h"

#include <charconv>
#include <limits>
#include <string>

namespace vn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isExponentLetter(char c, ExponentLetters letters)
{
    if (c == 'e' || c == 'E')
        return true;
    return letters == ExponentLetters::EOrD && (c == 'd' || c == 'D');
}

// Exponents beyond this are out of range for any double whatever the digits are.
constexpr long kExponentLimit = 100000;

} // namespace

size_t parseDecimalPrefix(const char* text, double& value, ExponentLetters letters)
{
    value = 0;
    if (!text)
        return 0;
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    std::string digits;    // mantissa digits without the point
    long integerDigits = 0;
    while (isDigit(*p)) {
        digits += *p++;
        ++integerDigits;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p))
            digits += *p++;
    }
    if (digits.empty())
        return 0;
    const char* end = p;

    long exponent = 0;
    if (isExponentLetter(*p, letters)) {
        const char* q = p + 1;
        bool exponentNegative = false;
        if (*q == '+' || *q == '-') {
            exponentNegative = *q == '-';
            ++q;
        }
        if (isDigit(*q)) {
            while (isDigit(*q)) {
                if (exponent < kExponentLimit)
                    exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            if (exponentNegative)
                exponent = -exponent;
            end = q;
        }
    }

    const size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        value = negative ? -0.0 : 0.0;
        return static_cast<size_t>(end - text);
    }
    // Scientific form d.ddd e(E): the decimal exponent of the first significant digit.
    const long scale = integerDigits - 1 - static_cast<long>(firstNonZero) + exponent;
    std::string normal;
    normal.reserve(digits.size() + 16);
    normal += digits[firstNonZero];
    normal += '.';
    normal.append(digits, firstNonZero + 1, std::string::npos);
    normal += 'e';
    normal += std::to_string(scale);

    double magnitude = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range)
        magnitude = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    value = negative ? -magnitude : magnitude;
    return static_cast<size_t>(end - text);
}

double decimalTextToDouble(const char* text, ExponentLetters letters)
{
    if (!text)
        return 0;
    while (isSpace(*text))
        ++text;
    double value = 0;
    parseDecimalPrefix(text, value, letters);
    return value;
}

} // namespace vn
