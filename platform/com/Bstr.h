// Automation texts: UTF-16 strings with a 32-bit byte-length prefix stored just before the
// characters, and a terminating zero after them. A null BSTR is the empty text.
// `Bstr` owns one; the free functions work on the raw pointer that crosses interfaces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace plat {

using BSTR = char16_t*;

// A new text holding `length` characters copied from `characters` (zero-filled when null).
BSTR bstrAllocate(const char16_t* characters, uint32_t length);
BSTR bstrFromText(std::u16string_view text);
BSTR bstrFromUtf8(std::string_view text);
void bstrFree(BSTR text);
uint32_t bstrLength(const char16_t* text);
uint32_t bstrByteLength(const char16_t* text);
std::u16string_view bstrView(const char16_t* text);
std::string bstrToUtf8(const char16_t* text);

// UTF-8 and UTF-16 conversions; malformed input becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
// The engine's 8-bit texts (the 1252 code page) at the component boundary; characters the
// code page lacks become '?'.
BSTR bstrFromAnsi(std::string_view text);
std::string bstrToAnsi(const char16_t* text);

// Case-insensitive comparison of names (ASCII letters fold), as member and key lookups use.
bool equalsIgnoringCase(std::u16string_view left, std::u16string_view right);

class Bstr {
public:
    Bstr() = default;
    Bstr(std::u16string_view text)
        : m_text(bstrFromText(text))
    {
    }
    Bstr(const char16_t* text)
        : Bstr(std::u16string_view(text ? text : u""))
    {
    }
    static Bstr fromUtf8(std::string_view text) { return adopt(bstrFromUtf8(text)); }
    static Bstr fromAnsi(std::string_view text) { return adopt(bstrFromAnsi(text)); }
    // Takes over a text the caller owns.
    static Bstr adopt(BSTR text)
    {
        Bstr result;
        result.m_text = text;
        return result;
    }

    Bstr(const Bstr& other)
        : m_text(other.m_text ? bstrAllocate(other.m_text, bstrLength(other.m_text)) : nullptr)
    {
    }
    Bstr(Bstr&& other) noexcept
        : m_text(std::exchange(other.m_text, nullptr))
    {
    }
    Bstr& operator=(Bstr other) noexcept
    {
        std::swap(m_text, other.m_text);
        return *this;
    }
    ~Bstr() { bstrFree(m_text); }

    BSTR get() const { return m_text; }
    BSTR detach() { return std::exchange(m_text, nullptr); }
    // Frees the held text and answers the address for an out parameter.
    BSTR* receive()
    {
        bstrFree(std::exchange(m_text, nullptr));
        return &m_text;
    }
    uint32_t length() const { return bstrLength(m_text); }
    bool empty() const { return length() == 0; }
    std::u16string_view view() const { return bstrView(m_text); }
    std::string utf8() const { return bstrToUtf8(m_text); }
    std::string ansi() const { return bstrToAnsi(m_text); }
    bool operator==(const Bstr& other) const { return view() == other.view(); }

private:
    BSTR m_text = nullptr;
};

} // namespace plat
