#include "core/Str.h"

#include <cstring>
#include <utility>

namespace vn {

namespace {

// Every empty Str points here, so that moves and empty texts need no allocation; the byte is
// never written.
char s_empty[1] = {0};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

char* copyText(const char* text, int length)
{
    if (length <= 0)
        return s_empty;
    char* copy = new char[length + 1];
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = 0;
    return copy;
}

void freeText(char* text)
{
    if (text != s_empty)
        delete[] text;
}

int boundedLength(const char* buffer, int length)
{
    if (!buffer || length <= 0)
        return 0;
    const void* zero = std::memchr(buffer, 0, static_cast<size_t>(length));
    return zero ? static_cast<int>(static_cast<const char*>(zero) - buffer) : length;
}

} // namespace

Str::Str() : m_text(s_empty) {}

Str::Str(const char* text)
    : m_text(text ? copyText(text, static_cast<int>(std::strlen(text))) : s_empty) {}

Str::Str(const char* buffer, int length) : m_text(copyText(buffer, boundedLength(buffer, length))) {}

Str::Str(const Str& other) : m_text(copyText(other.m_text, other.length())) {}

Str::Str(Str&& other) noexcept : m_text(other.m_text) { other.m_text = s_empty; }

Str::~Str() { freeText(m_text); }

void Str::assign(const char* text, int length)
{
    char* copy = copyText(text, length);   // copy first: text may point into m_text
    freeText(m_text);
    m_text = copy;
}

Str& Str::operator=(const Str& other)
{
    if (this != &other)
        assign(other.m_text, other.length());
    return *this;
}

Str& Str::operator=(Str&& other) noexcept
{
    if (this != &other) {
        freeText(m_text);
        m_text = other.m_text;
        other.m_text = s_empty;
    }
    return *this;
}

Str& Str::operator=(const char* text)
{
    assign(text, text ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

Str& Str::operator+=(const Str& other)
{
    if (!other.isEmpty())
        *this = *this + other;
    return *this;
}

int Str::length() const { return static_cast<int>(std::strlen(m_text)); }

char Str::at(int position) const
{
    if (position <= 0 || position > length())
        return 0;
    return m_text[position - 1];
}

Str Str::cutPrefix(int prefixLength)
{
    Str prefix(m_text, prefixLength);
    const char* rest = m_text + prefixLength;
    assign(rest, static_cast<int>(std::strlen(rest)));
    return prefix;
}

Str Str::split(char separator)
{
    const char* found = separator ? std::strchr(m_text, separator) : nullptr;
    if (!found) {
        Str all(std::move(*this));
        return all;
    }
    Str before(m_text, static_cast<int>(found - m_text));
    assign(found + 1, static_cast<int>(std::strlen(found + 1)));
    return before;
}

void Str::replace(const Str& from, const Str& to)
{
    const int fromLength = from.length();
    if (fromLength == 0)
        return;
    const int toLength = to.length();
    int count = 0;
    for (const char* p = std::strstr(m_text, from.m_text); p; p = std::strstr(p + fromLength, from.m_text))
        ++count;
    if (count == 0)
        return;
    const int newLength = length() + count * (toLength - fromLength);
    char* result = newLength > 0 ? new char[newLength + 1] : s_empty;
    char* out = result;
    const char* in = m_text;
    for (const char* p = std::strstr(in, from.m_text); p; p = std::strstr(in, from.m_text)) {
        std::memcpy(out, in, static_cast<size_t>(p - in));
        out += p - in;
        std::memcpy(out, to.m_text, static_cast<size_t>(toLength));
        out += toLength;
        in = p + fromLength;
    }
    if (result != s_empty) {
        std::strcpy(out, in);
    }
    freeText(m_text);
    m_text = result;
}

bool Str::isIdentifier() const
{
    if (!isAsciiLetter(m_text[0]))
        return false;
    for (const char* p = m_text + 1; *p; ++p)
        if (!isAsciiLetter(*p) && !isDigit(*p) && *p != '_')
            return false;
    return true;
}

bool Str::isNumberChar(char c)
{
    return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

Str Str::takeNumber()
{
    int run = 0;
    while (m_text[run] && isNumberChar(m_text[run]))
        ++run;
    return cutPrefix(run);
}

Str Str::skipNonNumber()
{
    int run = 0;
    while (m_text[run] && !isNumberChar(m_text[run]))
        ++run;
    return cutPrefix(run);
}

Str operator+(const Str& left, const Str& right)
{
    const int leftLength = left.length();
    const int rightLength = right.length();
    if (rightLength == 0)
        return left;
    Str result;
    result.m_text = new char[leftLength + rightLength + 1];
    std::memcpy(result.m_text, left.m_text, static_cast<size_t>(leftLength));
    std::memcpy(result.m_text + leftLength, right.m_text, static_cast<size_t>(rightLength) + 1);
    return result;
}

bool operator==(const Str& left, const Str& right) { return std::strcmp(left.c_str(), right.c_str()) == 0; }
bool operator!=(const Str& left, const Str& right) { return !(left == right); }
bool operator<(const Str& left, const Str& right) { return std::strcmp(left.c_str(), right.c_str()) < 0; }
bool operator==(const Str& left, const char* right) { return std::strcmp(left.c_str(), right ? right : "") == 0; }
bool operator!=(const Str& left, const char* right) { return !(left == right); }

Str toUpper(const Str& text)
{
    Str result(text);
    for (char* p = result.m_text; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    return result;
}

Str toLower(const Str& text)
{
    Str result(text);
    for (char* p = result.m_text; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    return result;
}

void ensureTrailingBackslash(Str& path)
{
    const int length = path.length();
    if (length > 0 && path.at(length) != '\\')
        path += Str("\\");
}

} // namespace vn
