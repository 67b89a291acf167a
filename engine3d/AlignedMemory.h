// Aligned memory for vector data (four-lane float operands): plain allocations aligned to 16,
// 32 or 128 bytes, and a small owning array of floats padded to whole groups of four.
#pragma once

#include <cstddef>

namespace vn::e3d {

// Null when memory runs out (or for a size of 0).
void* alignedAlloc16(std::size_t size);
void* alignedAlloc32(std::size_t size);
void* alignedAlloc128(std::size_t size);
// Null is ignored.
void alignedFree(void* block);

// Rounds a count of floats up to a whole number of groups of four.
constexpr int paddedToFour(int count) { return (count + 3) & ~3; }

// An owned 16-byte aligned float array of `count` entries padded to four, all 0.
class AlignedFloats {
public:
    explicit AlignedFloats(int count);
    ~AlignedFloats() { alignedFree(m_data); }
    AlignedFloats(const AlignedFloats&) = delete;
    AlignedFloats& operator=(const AlignedFloats&) = delete;

    float* data() { return m_data; }
    const float* data() const { return m_data; }
    float& operator[](int i) { return m_data[i]; }
    float operator[](int i) const { return m_data[i]; }
    int size() const { return m_size; }

private:
    float* m_data;
    int m_size;
};

} // namespace vn::e3d
