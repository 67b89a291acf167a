// Class ids and interface ids: 128-bit identifiers with the braced upper-case text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" that the registry keys and documents use.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4 {};

    constexpr bool operator==(const Guid&) const = default;
    constexpr auto operator<=>(const Guid&) const = default;

    constexpr bool isNull() const { return *this == Guid {}; }

    // Braced, upper-case hexadecimal: "{00020400-0000-0000-C000-000000000046}".
    std::string text() const;
    std::u16string text16() const;

    // Accepts the braced form and, leniently, the bare 8-4-4-4-12 form; any letter case.
    static std::optional<Guid> fromText(std::string_view text);
    static std::optional<Guid> fromText(std::u16string_view text);

    // A new random identifier (version 4).
    static Guid create();

    // The 16 bytes in the stored (little-endian fields) order, and back.
    std::array<uint8_t, 16> bytes() const;
    static Guid fromBytes(const uint8_t* bytes);
};

using ClassId = Guid;
using InterfaceId = Guid;

struct GuidHash {
    size_t operator()(const Guid& guid) const;
};

} // namespace plat
