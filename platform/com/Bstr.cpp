#include "platform/com/Bstr.h"

#include "platform/sys/CodePage.h"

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
    return utf16FromUtf8(text);
}

std::string utf16ToUtf8(std::u16string_view text)
{
    return utf8FromUtf16(text);
}

BSTR bstrFromAnsi(std::string_view text)
{
    return bstrFromText(utf16FromAnsi(text));
}

std::string bstrToAnsi(const char16_t* text)
{
    return ansiFromUtf16(bstrView(text));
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
