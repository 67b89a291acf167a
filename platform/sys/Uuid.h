#pragma once
// Random 128-bit unique identifiers (version 4) and their text form: 36 characters,
// 8-4-4-4-12 lower-case hexadecimal digits, no braces.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct Uuid {
    std::array<uint8_t, 16> bytes{}; // in the order of the text form

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

Uuid createUuid();
std::string uuidText(const Uuid& uuid);
// Reads the text form, digits of either case, with or without enclosing braces.
std::optional<Uuid> parseUuid(std::string_view text);

} // namespace plat
