#include "platform/sys/HostNames.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/NumberText.h"

#include <cstdio>
#include <optional>

namespace plat {

namespace {

constexpr char32_t kStrayByteBase = 0xDC00; // a stray byte b is the code point kStrayByteBase + b

bool isStrayByte(char32_t value) { return value >= kStrayByteBase + 0x80 && value <= kStrayByteBase + 0xFF; }

// The code point of a "{U+XXXX}" form at the position and the form's length; nothing when no
// such form starts there (also for a surrogate that stands for no stray byte, past U+10FFFF,
// NUL and '/').
std::optional<char32_t> escapeAt(std::string_view text, std::size_t position, std::size_t& length)
{
    if (text.size() < position + 8 || text[position] != '{' || (text[position + 1] != 'U' && text[position + 1] != 'u')
        || text[position + 2] != '+')
        return std::nullopt;
    char32_t value = 0;
    std::size_t digits = 0;
    for (std::size_t i = position + 3; i < text.size() && digits < 6; ++i, ++digits) {
        const int digit = hexDigitValue(static_cast<unsigned char>(text[i]));
        if (digit < 0)
            break;
        value = value * 16 + char32_t(digit);
    }
    const std::size_t end = position + 3 + digits;
    // No name holds a NUL or a '/': such a form would cut the path short or split the name.
    if (digits < 4 || end >= text.size() || text[end] != '}' || value > 0x10FFFF || value == 0 || value == '/'
        || (value >= 0xD800 && value <= 0xDFFF && !isStrayByte(value)))
        return std::nullopt;
    length = end + 1 - position;
    return value;
}

void appendEscape(std::string& out, char32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "{U+%04X}", unsigned(value));
    out += text;
}

} // namespace

std::string ansiFromHostName(std::string_view hostName)
{
    std::string out;
    out.reserve(hostName.size());
    for (std::size_t i = 0; i < hostName.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> value = nextUtf8CodePoint(hostName, i);
        if (!value) {
            appendEscape(out, kStrayByteBase + static_cast<unsigned char>(hostName[start]));
            continue;
        }
        std::size_t length = 0;
        const char ansi = ansiFromCodePoint(*value);
        if ((ansi == '?' && *value != '?') || *value == '\\' || (*value == '{' && escapeAt(hostName, start, length)))
            appendEscape(out, *value);
        else
            out += ansi;
    }
    return out;
}

std::string hostNameFromAnsi(std::string_view ansiName)
{
    std::string out;
    out.reserve(ansiName.size());
    for (std::size_t i = 0; i < ansiName.size();) {
        std::size_t length = 0;
        if (const std::optional<char32_t> value = escapeAt(ansiName, i, length)) {
            if (isStrayByte(*value))
                out += static_cast<char>(*value - kStrayByteBase);
            else
                appendUtf8(out, *value);
            i += length;
        } else {
            appendUtf8(out, codePointFromAnsi(ansiName[i++]));
        }
    }
    return out;
}

std::string ansiFromHostPath(std::string_view hostPath)
{
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = hostPath.find('/', start);
        out += ansiFromHostName(hostPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return out;
        out += '/';
        start = end + 1;
    }
}

} // namespace plat
