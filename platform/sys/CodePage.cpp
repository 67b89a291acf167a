#include "platform/sys/CodePage.h"

#include <cstdint>
#include <optional>

namespace plat {

namespace {

// Code points of the bytes 0x80-0x9F; the unassigned ones keep their own value.
constexpr char16_t highBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at position; a malformed one yields U+FFFD and consumes one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& position)
{
    return nextUtf8CodePoint(text, position).value_or(replacementCharacter);
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

// Decodes one UTF-16 unit or surrogate pair; a lone surrogate yields U+FFFD.
char32_t decodeUtf16(std::u16string_view text, std::size_t& position)
{
    const char16_t first = text[position++];
    if (first < 0xD800 || first > 0xDFFF)
        return first;
    if (first <= 0xDBFF && position < text.size() && text[position] >= 0xDC00 && text[position] <= 0xDFFF) {
        const char16_t second = text[position++];
        return 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(second) - 0xDC00);
    }
    return replacementCharacter;
}

} // namespace

std::optional<char32_t> nextUtf8CodePoint(std::string_view text, std::size_t& position)
{
    auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++position;
        return std::nullopt;
    }
    if (position + length > text.size()) {
        ++position;
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byte(position + i);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++position;
        return std::nullopt;
    }
    position += length;
    return value;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t codePointFromAnsi(char byte)
{
    const auto value = static_cast<uint8_t>(byte);
    if (value >= 0x80 && value <= 0x9F)
        return highBlock[value - 0x80];
    return value;
}

char ansiFromCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (highBlock[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string utf8FromAnsi(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (char byte : ansi)
        appendUtf8(out, codePointFromAnsi(byte));
    return out;
}

std::string ansiFromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        out += ansiFromCodePoint(decodeUtf8(utf8, i));
    return out;
}

std::u16string utf16FromAnsi(std::string_view ansi)
{
    std::u16string out;
    out.reserve(ansi.size());
    for (char byte : ansi)
        out += static_cast<char16_t>(codePointFromAnsi(byte));
    return out;
}

std::string ansiFromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size();)
        out += ansiFromCodePoint(decodeUtf16(utf16, i));
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size();)
        appendUtf8(out, decodeUtf16(utf16, i));
    return out;
}

std::u16string utf16FromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        appendUtf16(out, decodeUtf8(utf8, i));
    return out;
}

std::u32string codePointsFromUtf8(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        out += decodeUtf8(utf8, i);
    return out;
}

std::u32string codePointsFromAnsi(std::string_view ansi)
{
    std::u32string out;
    out.reserve(ansi.size());
    for (char byte : ansi)
        out += codePointFromAnsi(byte);
    return out;
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        if (decodeUtf8(bytes, i) == replacementCharacter && bytes.substr(start, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

bool ansiHolds(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (c != '?' && ansiFromCodePoint(c) == '?')
            return false;
    }
    return true;
}

std::string utf8FromUserText(std::string_view bytes)
{
    return isUtf8(bytes) ? std::string(bytes) : utf8FromAnsi(bytes);
}

std::string ansiFromUserText(std::string_view bytes)
{
    return isUtf8(bytes) ? ansiFromUtf8(bytes) : std::string(bytes);
}

char32_t foldCase(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    switch (c) {
    case 0x0160: return 0x0161; // Š
    case 0x0152: return 0x0153; // Œ
    case 0x017D: return 0x017E; // Ž
    case 0x0178: return 0x00FF; // Ÿ
    default: return c;
    }
}

char lowerAnsi(char byte)
{
    return ansiFromCodePoint(foldCase(codePointFromAnsi(byte)));
}

char upperAnsi(char byte)
{
    const char32_t c = codePointFromAnsi(byte);
    char32_t upper = c;
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        upper = c - 0x20;
    else if (c == 0x0161)
        upper = 0x0160;
    else if (c == 0x0153)
        upper = 0x0152;
    else if (c == 0x017E)
        upper = 0x017D;
    else if (c == 0x00FF)
        upper = 0x0178;
    return upper == c ? byte : ansiFromCodePoint(upper);
}

} // namespace plat
