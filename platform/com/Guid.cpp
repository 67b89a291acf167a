#include "platform/com/Guid.h"

#include "platform/sys/NumberText.h"

#include <cstdio>
#include <random>

namespace plat {

namespace {

template <typename Char>
std::optional<Guid> parseGuid(std::basic_string_view<Char> text)
{
    if (text.size() == 38) {
        if (text.front() != Char('{') || text.back() != Char('}'))
            return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36)
        return std::nullopt;
    // Positions of the four dashes in the 8-4-4-4-12 form.
    for (size_t dash : { 8u, 13u, 18u, 23u }) {
        if (text[dash] != Char('-'))
            return std::nullopt;
    }
    uint8_t bytes[16];
    size_t byteIndex = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == Char('-')) {
            ++i;
            continue;
        }
        int high = plat::hexDigitValue(char32_t(text[i]));
        int low = i + 1 < text.size() ? plat::hexDigitValue(char32_t(text[i + 1])) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[byteIndex++] = uint8_t(high * 16 + low);
        i += 2;
    }
    Guid guid;
    guid.data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    guid.data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    guid.data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = bytes[8 + i];
    return guid;
}

} // namespace

std::string Guid::text() const
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
        unsigned(data1), unsigned(data2), unsigned(data3), data4[0], data4[1], data4[2], data4[3],
        data4[4], data4[5], data4[6], data4[7]);
    return buffer;
}

std::u16string Guid::text16() const
{
    std::string narrow = text();
    return std::u16string(narrow.begin(), narrow.end());
}

std::optional<Guid> Guid::fromText(std::string_view text)
{
    return parseGuid(text);
}

std::optional<Guid> Guid::fromText(std::u16string_view text)
{
    return parseGuid(text);
}

Guid Guid::create()
{
    static thread_local std::mt19937_64 generator { std::random_device {}() };
    uint64_t high = generator();
    uint64_t low = generator();
    uint8_t bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = uint8_t(high >> (8 * i));
        bytes[8 + i] = uint8_t(low >> (8 * i));
    }
    Guid guid = fromBytes(bytes);
    guid.data3 = uint16_t((guid.data3 & 0x0FFF) | 0x4000);
    guid.data4[0] = uint8_t((guid.data4[0] & 0x3F) | 0x80);
    return guid;
}

std::array<uint8_t, 16> Guid::bytes() const
{
    std::array<uint8_t, 16> result {};
    for (int i = 0; i < 4; ++i)
        result[i] = uint8_t(data1 >> (8 * i));
    result[4] = uint8_t(data2);
    result[5] = uint8_t(data2 >> 8);
    result[6] = uint8_t(data3);
    result[7] = uint8_t(data3 >> 8);
    for (int i = 0; i < 8; ++i)
        result[8 + i] = data4[i];
    return result;
}

Guid Guid::fromBytes(const uint8_t* bytes)
{
    Guid guid;
    guid.data1 = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    guid.data2 = uint16_t(bytes[4] | bytes[5] << 8);
    guid.data3 = uint16_t(bytes[6] | bytes[7] << 8);
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = bytes[8 + i];
    return guid;
}

size_t GuidHash::operator()(const Guid& guid) const
{
    uint64_t value = uint64_t(guid.data1) << 32 | uint64_t(guid.data2) << 16 | guid.data3;
    for (uint8_t byte : guid.data4)
        value = value * 1099511628211ull ^ byte;
    return size_t(value);
}

} // namespace plat
