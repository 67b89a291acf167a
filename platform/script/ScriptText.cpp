#include "platform/script/ScriptText.h"

#include "platform/sys/Collation.h"
#include "platform/sys/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <wctype.h>

namespace plat::script {

std::u16string toUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        uint8_t lead = static_cast<uint8_t>(text[index]);
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            length = 0;
        }
        if (length == 0 || index + length > text.size()) {
            result.push_back(0xFFFD);
            ++index;
            continue;
        }
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            uint8_t next = static_cast<uint8_t>(text[index + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF) {
            result.push_back(0xFFFD);
            ++index;
            continue;
        }
        index += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
    }
    return result;
}

std::string toUtf8(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        uint32_t code = text[index];
        if (code >= 0xD800 && code < 0xDC00 && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[index + 1] - 0xDC00);
            ++index;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

namespace {

// Letters past Latin-1 (Greek, Cyrillic, Latin Extended ...) change case by the C library's
// Unicode tables; without them they stay as they are.
locale_t unicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

char16_t mappedUnit(char16_t character, wint_t (*map)(wint_t, locale_t))
{
    if (character >= 0xD800 && character <= 0xDFFF) // half of a pair: no letter by itself
        return character;
    locale_t locale = unicodeLocale();
    if (!locale)
        return character;
    wint_t mapped = map(character, locale);
    return mapped <= 0xFFFF && (mapped < 0xD800 || mapped > 0xDFFF) ? char16_t(mapped) : character;
}

} // namespace

char16_t foldCase(char16_t character)
{
    if (character >= u'A' && character <= u'Z')
        return character + 32;
    if (character >= 0xC0 && character <= 0xDE && character != 0xD7)
        return character + 32;
    if (character < 0x100)
        return character;
    return mappedUnit(character, towlower_l);
}

char16_t upperCase(char16_t character)
{
    if (character >= u'a' && character <= u'z')
        return character - 32;
    if (character >= 0xE0 && character <= 0xFE && character != 0xF7)
        return character - 32;
    if (character == 0xFF) // y with diaeresis: its capital (U+0178) lies past Latin-1
        return 0x178;
    if (character < 0x100)
        return character;
    return mappedUnit(character, towupper_l);
}

std::u16string foldCase(std::u16string_view text)
{
    std::u16string result(text);
    for (auto& character : result)
        character = foldCase(character);
    return result;
}

std::u16string upperCase(std::u16string_view text)
{
    std::u16string result(text);
    for (auto& character : result)
        character = upperCase(character);
    return result;
}

bool equalsFolded(std::u16string_view left, std::u16string_view right)
{
    if (left.size() != right.size())
        return false;
    for (size_t index = 0; index < left.size(); ++index) {
        if (foldCase(left[index]) != foldCase(right[index]))
            return false;
    }
    return true;
}

int compareText(std::u16string_view left, std::u16string_view right, bool ignoreCase)
{
    // Text comparison is alphabetical: an accented letter with its base letter, case ignored
    // (also of the letters past the code page, folded here).
    if (ignoreCase)
        return plat::compareIgnoringCase(foldCase(left), foldCase(right));
    size_t common = std::min(left.size(), right.size());
    for (size_t index = 0; index < common; ++index) {
        if (left[index] != right[index])
            return left[index] < right[index] ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

std::u16string formatDouble(double value, int significantDigits)
{
    if (std::isnan(value))
        return u"NaN";
    if (std::isinf(value))
        return value < 0 ? u"-1.#INF" : u"1.#INF";
    if (value == 0)
        return u"0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", significantDigits, value);
    std::string text(buffer);
    // The exponent keeps at least two digits ("1E+20", "1E-05"), as glibc already writes it.
    return toUtf16(text);
}

bool isSpace(char16_t character)
{
    return character == u' ' || character == u'\t' || character == u'\r' || character == u'\n' || character == 0xA0
        || character == u'\v' || character == u'\f';
}

std::u16string_view trimSpaces(std::u16string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

// The value of a numeric text as parseNumber reads it, infinite when it lies out of range.
std::optional<double> scanNumber(std::u16string_view text)
{
    text = trimSpaces(text);
    if (text.empty())
        return std::nullopt;
    if (text[0] == u'&' && text.size() >= 2) {
        int base = 8;
        size_t start = 1;
        if (text[1] == u'H' || text[1] == u'h') {
            base = 16;
            start = 2;
        } else if (text[1] == u'O' || text[1] == u'o') {
            start = 2;
        }
        if (start >= text.size())
            return std::nullopt;
        uint64_t value = 0;
        for (size_t index = start; index < text.size(); ++index) {
            char16_t c = text[index];
            const int digit = plat::hexDigitValue(c);
            if (digit < 0 || digit >= base)
                return std::nullopt;
            value = value * base + digit;
            if (value > 0xFFFFFFFFull)
                return std::nullopt;
        }
        // Hex texts are 32-bit patterns: "&HFFFFFFFF" is -1; up to "&HFFFF" they are 16-bit.
        if (value <= 0xFFFF)
            return double(int16_t(uint16_t(value)));
        return double(int32_t(uint32_t(value)));
    }
    std::string ascii;
    ascii.reserve(text.size());
    size_t index = 0;
    if (text[index] == u'+' || text[index] == u'-')
        ascii.push_back(static_cast<char>(text[index++]));
    // The US locale's number texts: a dollar sign before the digits, commas between them.
    if (index < text.size() && text[index] == u'$')
        ++index;
    size_t digits = 0;
    auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    while (isDigit(index) || (digits > 0 && index < text.size() && text[index] == u',' && isDigit(index + 1))) {
        if (text[index] != u',') {
            ascii.push_back(static_cast<char>(text[index]));
            ++digits;
        }
        ++index;
    }
    if (index < text.size() && text[index] == u'.') {
        ascii.push_back('.');
        ++index;
        while (index < text.size() && text[index] >= u'0' && text[index] <= u'9') {
            ascii.push_back(static_cast<char>(text[index++]));
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (index < text.size() && (text[index] == u'e' || text[index] == u'E' || text[index] == u'd' || text[index] == u'D')) {
        ascii.push_back('e');
        ++index;
        if (index < text.size() && (text[index] == u'+' || text[index] == u'-'))
            ascii.push_back(static_cast<char>(text[index++]));
        size_t exponentDigits = 0;
        while (index < text.size() && text[index] >= u'0' && text[index] <= u'9') {
            ascii.push_back(static_cast<char>(text[index++]));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (index != text.size())
        return std::nullopt;
    return std::strtod(ascii.c_str(), nullptr);
}

} // namespace

std::optional<double> parseNumber(std::u16string_view text)
{
    auto value = scanNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

bool isNumberOutOfRange(std::u16string_view text)
{
    auto value = scanNumber(text);
    return value && !std::isfinite(*value);
}

} // namespace plat::script
