#include "engine3d/procedural/TableConverters.h"

#include "engine3d/AlignedMemory.h"

#include <bit>
#include <cmath>
#include <memory>

namespace vn::e3d {

namespace {

float floatOfBits(uint32_t bits) { return std::bit_cast<float>(bits); }

struct BucketWidths {
    BucketWidths()
    {
        for (uint32_t i = 0; i + 1 < uint32_t(kConverterEntries); ++i)
            widths[i] = 1.0f / (floatOfBits((i + 1) << 16) - floatOfBits(i << 16));
        widths[kConverterEntries - 1] = 0;
    }
    float widths[kConverterEntries];
};

const BucketWidths& bucketWidths()
{
    static const auto* s_widths = new BucketWidths();
    return *s_widths;
}

// Built when the library loads, with the bucket widths, so that renderers never race to build
// them.
struct InvSqrtHolder {
    InvSqrtHolder()
    {
        bucketWidths();
        converter.fillTable();
    }
    InvSqrtConverter converter;
};
const InvSqrtHolder s_invSqrt;

} // namespace

RealToTConverter::~RealToTConverter() { alignedFree(m_table); }

void RealToTConverter::fillTable()
{
    if (!m_table)
        m_table = static_cast<float*>(alignedAlloc16(sizeof(float) * kConverterEntries));
    if (!m_table)
        return;
    for (uint32_t i = 0; i < uint32_t(kConverterEntries); ++i)
        m_table[i] = convert(floatOfBits((i << 16) | 0x8000));
}

float RealToTConverter::lookup(float x) const
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const uint32_t i = bits >> 16;
    const float low = floatOfBits(bits & 0xFFFF0000u);
    const float next = i + 1 < uint32_t(kConverterEntries) ? m_table[i + 1] : m_table[i];
    return m_table[i] + (next - m_table[i]) * bucketWidthTable()[i] * (x - low);
}

float SqrtConverter::convert(float x) const { return x > 0 ? std::sqrt(x) : 0.0f; }

float InvSqrtConverter::convert(float x) const { return x > 0 ? 1.0f / std::sqrt(x) : 1e20f; }

const float* bucketWidthTable() { return bucketWidths().widths; }

const InvSqrtConverter& invSqrtConverter() { return s_invSqrt.converter; }

} // namespace vn::e3d
