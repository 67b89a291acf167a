#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace plat {

BSTR bstrAllocate(const char16_t* characters, uint32_t length)
{
    size_t bytes = sizeof(uint32_t) + size_t(length) * sizeof(char16_t) + sizeof(char16_t);
    auto* block = static_cast<uint8_t*>(std::malloc(bytes));
    if (!block)
        throw std::bad_alloc();
    uint32_t byteLength = length * uint32_t(sizeof(char16_t));
    std::memcpy(block, &byteLength, sizeof byteLength);
    auto* text = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    if (characters)
        std::memcpy(text, characters, size_t(length) * sizeof(char16_t));
    else
        std::memset(text, 0, size_t(length) * sizeof(char16_t));
    text[length] = 0;
    return text;
}

BSTR bstrFromText(std::u16string_view text)
{
    return bstrAllocate(text.data(), uint32_t(text.size()));
}

BSTR bstrFromUtf8(std::string_view text)
{
    return bstrFromText(utf8ToUtf16(text));
}

void bstrFree(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t));
}

uint32_t bstrByteLength(const char16_t* text)
{
    if (!text)
        return 0;
    uint32_t byteLength;
    std::memcpy(&byteLength, reinterpret_cast<const uint8_t*>(text) - sizeof(uint32_t), sizeof byteLength);
    return byteLength;
}

uint32_t bstrLength(const char16_t* text)
{
    return bstrByteLength(text) / sizeof(char16_t);
}

std::u16string_view bstrView(const char16_t* text)
{
    if (!text)
        return {};
    return std::u16string_view(text, bstrLength(text));
}

std::string bstrToUtf8(const char16_t* text)
{
    return utf16ToUtf8(bstrView(text));
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        uint8_t lead = uint8_t(text[i]);
        uint32_t code = 0xFFFD;
        size_t extra = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else {
            result.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        size_t next = i + 1;
        bool valid = next + extra <= text.size();
        for (size_t k = 0; valid && k < extra; ++k) {
            uint8_t byte = uint8_t(text[next + k]);
            if ((byte & 0xC0) != 0x80)
                valid = false;
            else
                code = code << 6 | (byte & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            result.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i = next + extra;
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(char16_t(0xD800 + (code >> 10)));
            result.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(char16_t(code));
        }
    }
    return result;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            result.push_back(char(code));
        } else if (code < 0x800) {
            result.push_back(char(0xC0 | code >> 6));
            result.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(char(0xE0 | code >> 12));
            result.push_back(char(0x80 | (code >> 6 & 0x3F)));
            result.push_back(char(0x80 | (code & 0x3F)));
        } else {
            result.push_back(char(0xF0 | code >> 18));
            result.push_back(char(0x80 | (code >> 12 & 0x3F)));
            result.push_back(char(0x80 | (code >> 6 & 0x3F)));
            result.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

bool equalsIgnoringCase(std::u16string_view left, std::u16string_view right)
{
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        char16_t a = left[i];
        char16_t b = right[i];
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - 32);
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

} // namespace plat
