// Table converters: a function of one float evaluated by lookup with linear interpolation. The
// table has one entry per bucket of floats sharing their upper 16 bits, taken at the bucket's
// middle; a lookup interpolates from the bucket's lower end with the bucket width table. The
// library's inverse square root converter is filled when the library loads.
#pragma once

#include <cstdint>

namespace vn::e3d {

inline constexpr int kConverterEntries = 65536;

class RealToTConverter {
public:
    RealToTConverter() = default;
    virtual ~RealToTConverter();
    RealToTConverter(const RealToTConverter&) = delete;
    RealToTConverter& operator=(const RealToTConverter&) = delete;

    virtual float convert(float x) const = 0;

    // Entry i = convert of the float whose bits are (i << 16) | 0x8000; allocated when missing.
    void fillTable();
    // The table's value at x, interpolated within its bucket.
    float lookup(float x) const;
    const float* table() const { return m_table; }

private:
    float* m_table = nullptr;
};

class InterpolatedRealToRealConverter : public RealToTConverter {};

// sqrt(x) for x > 0, else 0.
class SqrtConverter : public InterpolatedRealToRealConverter {
public:
    float convert(float x) const override;
};

// 1 / sqrt(x) for x > 0, else 1e20.
class InvSqrtConverter : public InterpolatedRealToRealConverter {
public:
    float convert(float x) const override;
};

// Entry i: 1 / (float((i + 1) << 16) - float(i << 16)), float(b) being the float of bits b; the
// last entry 0.
const float* bucketWidthTable();

// The library's inverse square root converter, its table filled.
const InvSqrtConverter& invSqrtConverter();

} // namespace vn::e3d
