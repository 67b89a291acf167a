// The shared conversion tables between colour bytes and unit reals (a component c of a
// Col24 stands for c / 255). Both are constant tables, complete before any code runs.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

namespace vn {

// Entry k is k / 255, divided in extended precision and stored as a 32-bit float.
extern const std::array<float, 256> byteToUnit;
inline const std::array<float, 256>& byteToUnitTable = byteToUnit;

// Indexed by the upper 16 bits of a float: entry i is the byte of the float whose upper bits
// are i and lower bits 0x8000 (the middle of the bucket): floor(clamp(255 x, 0, 255) + 0.5),
// 0 for zero, negative and NaN. So values of 1 and more give 255, infinities and NaN give 0,
// and unitToByte(byteToUnit[k]) == k for every byte k.
extern const std::array<uint8_t, 65536> unitToByteTable;

inline uint8_t unitToByte(float value) { return unitToByteTable[std::bit_cast<uint32_t>(value) >> 16]; }

// A real-to-byte converter: x gives 255 x (gain x x)^exponent, clamped to 0..255 and rounded
// half up, looked up in a table like unitToByteTable. The shared one (gain 1, exponent 1)
// gives exactly the entries of unitToByteTable.
class ColorComponentConverter {
public:
    ColorComponentConverter(double gain, double exponent);

    uint8_t toByte(float value) const { return m_table[std::bit_cast<uint32_t>(value) >> 16]; }
    const uint8_t* table() const { return m_table.get(); }

    static const ColorComponentConverter& shared();

private:
    std::unique_ptr<uint8_t[]> m_table;
};

} // namespace vn
