#include "engine3d/procedural/VertexScrambler.h"

namespace vn::e3d {

namespace {

constexpr uint32_t kMultiplier = 1664525u;
constexpr uint32_t kAddend = 1013904223u;
constexpr uint32_t kSeedBase = 0x2545F491u;

thread_local VertexScrambler t_scrambler;

} // namespace

void VertexScrambler::seed(const char* text)
{
    uint32_t state = kSeedBase;
    if (text)
        for (const char* c = text; *c; ++c)
            state += uint32_t(int32_t(static_cast<signed char>(*c)));
    m_state = state;
}

uint32_t VertexScrambler::draw()
{
    m_state = m_state * kMultiplier + kAddend;
    return (m_state >> 16) & 0x7FFFu;
}

void VertexScrambler::scramble(const void* bytes, int length, char* out)
{
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (int i = 0; i + 2 < length; i += 3) {
        uint32_t value = uint32_t(in[i]) | uint32_t(in[i + 1]) << 8 | uint32_t(in[i + 2]) << 16;
        for (int k = 0; k < 4; ++k)
            *out++ = char(((value >> (6 * k)) & 63u) ^ (draw() & 63u)) + kFirstCharacter;
    }
    *out = 0;
}

bool VertexScrambler::unscramble(const char* text, int length, void* bytes)
{
    auto* out = static_cast<uint8_t*>(bytes);
    bool valid = true;
    for (int i = 0; i + 3 < length; i += 4) {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            int field = text[i + k] - kFirstCharacter;
            if (field < 0 || field > 63)
                valid = false;
            value |= ((uint32_t(field) & 63u) ^ (draw() & 63u)) << (6 * k);
        }
        *out++ = uint8_t(value);
        *out++ = uint8_t(value >> 8);
        *out++ = uint8_t(value >> 16);
    }
    return valid;
}

void seedScrambler(const char* text) { t_scrambler.seed(text); }

void scrambleBytes(const void* bytes, int length, char* out) { t_scrambler.scramble(bytes, length, out); }

} // namespace vn::e3d
