#include "core/ColorTables.h"

#include <cmath>

namespace vn {

namespace {

constexpr std::array<float, 256> makeByteToUnit()
{
    std::array<float, 256> table{};
    for (int k = 0; k < 256; ++k)
        table[k] = static_cast<float>(static_cast<long double>(k) / 255.0L);
    return table;
}

// The float in the middle of bucket i: upper bits i, lower bits 0x8000.
constexpr float bucketMiddle(uint32_t index) { return std::bit_cast<float>((index << 16) | 0x8000u); }

// floor(clamp(scaled, 0, 255) + 0.5) for a positive scaled value.
constexpr uint8_t roundedByte(double scaled)
{
    if (!(scaled > 0))
        return 0;
    if (scaled > 255)
        scaled = 255;
    return static_cast<uint8_t>(scaled + 0.5);   // non-negative: truncation is floor
}

constexpr std::array<uint8_t, 65536> makeUnitToByte()
{
    std::array<uint8_t, 65536> table{};
    for (uint32_t i = 0; i < 65536; ++i) {
        const float x = bucketMiddle(i);
        table[i] = x > 0 ? roundedByte(255.0 * static_cast<double>(x)) : 0;
    }
    return table;
}

} // namespace

constinit const std::array<float, 256> byteToUnit = makeByteToUnit();
constinit const std::array<uint8_t, 65536> unitToByteTable = makeUnitToByte();

ColorComponentConverter::ColorComponentConverter(double gain, double exponent)
    : m_table(new uint8_t[65536])
{
    for (uint32_t i = 0; i < 65536; ++i) {
        const float x = bucketMiddle(i);
        m_table[i] = x > 0 ? roundedByte(255.0 * std::pow(gain * static_cast<double>(x), exponent)) : 0;
    }
}

const ColorComponentConverter& ColorComponentConverter::shared()
{
    static const ColorComponentConverter converter(1.0, 1.0);
    return converter;
}

} // namespace vn
