#include "platform/sys/NumberText.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace plat {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

// The bit pattern of the NaN that an invalid operation produces on the platform's processor.
constexpr uint64_t indefiniteNan = 0xFFF8000000000000ull;

} // namespace

std::string formatGeneral(double value, int precision)
{
    if (std::isinf(value))
        return value < 0 ? "-1.#INF" : "1.#INF";
    if (std::isnan(value)) {
        if (std::bit_cast<uint64_t>(value) == indefiniteNan)
            return "-1.#IND";
        return std::signbit(value) ? "-1.#QNAN" : "1.#QNAN";
    }
    if (precision < 0)
        precision = 6;
    if (precision == 0)
        precision = 1;
    if (precision > 40)
        precision = 40;
    char buffer[96];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, result.ptr);
    // Widen the exponent to three digits.
    auto e = text.find('e');
    if (e != std::string::npos) {
        std::size_t digits = text.size() - (e + 2);
        if (digits < 3)
            text.insert(e + 2, 3 - digits, '0');
    }
    return text;
}

std::string formatHex(uint32_t value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return std::string(buffer, result.ptr);
}

std::string formatDecimal(int32_t value)
{
    return std::to_string(value);
}

int32_t parseDecimal(std::string_view text)
{
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t parseHex(std::string_view text)
{
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = hexDigitValue(static_cast<unsigned char>(c));
        if (digit < 0)
            break;
        value = (value << 4) + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

double parseReal(std::string_view text)
{
    std::size_t i = skipSpace(text);
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // The number's text alone, converted in the "C" locale.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string number(text.substr(start, i - start));
    return ::strtod_l(number.c_str(), nullptr, cLocale);
}

} // namespace plat
