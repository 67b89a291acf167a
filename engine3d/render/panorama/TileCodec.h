// The tile codec of the panoramic tile store: a lossy transform coder of 16 x 16-texel tiles.
// A tile is four 8 x 8 blocks (top-left, top-right, bottom-left, bottom-right); each block is
// turned into one luma and two chroma channels (the rgbToYiq matrix of core/ColorMath.h), each
// channel block is transformed by the block cosine transform (BlockDct.h), quantised with a
// scaled JPEG luminance table and written in zig-zag order with a small variable-length integer
// code, spread over five bit streams per channel (counts, non-zero flags, values, zero runs, DC)
// plus one stream of tile flags: sixteen streams, which the panoramic tile file (DirCube.h)
// stores one after the other. Every bit is part of the file format.
//
// Bit codes (bits in the order they are appended; multi-bit fields least significant bit first):
//   count n   0: 1 | 1: 0 1 0 | 2: 0 1 1 | 3 + v: 0 0 then the long form of v
//   long v    v < 8: 1, L as 2 bits, v as L bits | else 0, L as 4 bits, v - 8 as L bits
//             (L = significant bits of the value that follows)
//   signed s  sign bit (1 negative), then the count code of |s| - 1
//   DC v      d = v - predictor: 0 when d = 0, else 1 and the signed code of d; predictor = v
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace vn::e3d {

inline constexpr int kTileSide = 16;
inline constexpr int kTileBytes = kTileSide * kTileSide * 3;   // blue, green, red per texel
inline constexpr int kCodecChannels = 3;
inline constexpr int kChannelStreams = 5;
inline constexpr int kTileStreams = kCodecChannels * kChannelStreams + 1;

// The zig-zag order: position k of a block's coefficients is (row, column) = zigZagOrder[k],
// along the anti-diagonals, alternately upwards and downwards: (0,0), (0,1), (1,0), (2,0), ...
struct ZigZagPosition {
    uint8_t row;
    uint8_t column;
};
constexpr std::array<ZigZagPosition, 64> makeZigZagOrder()
{
    std::array<ZigZagPosition, 64> order{};
    int k = 0;
    for (int sum = 0; sum < 15; ++sum) {
        const int low = sum < 8 ? 0 : sum - 7;
        const int high = sum < 8 ? sum : 7;
        for (int i = low; i <= high; ++i) {
            const int row = sum % 2 == 0 ? high - (i - low) : i;   // even diagonals run upwards
            order[std::size_t(k++)] = {uint8_t(row), uint8_t(sum - row)};
        }
    }
    return order;
}
inline constexpr std::array<ZigZagPosition, 64> zigZagOrder = makeZigZagOrder();

// A growing stream of bits: bit k is bit (k mod 8) of byte (k div 8).
class BitBuffer {
public:
    BitBuffer() : m_bytes(16, 0) {}

    void putBit(bool bit);
    // The low `length` bits of the value, least significant first.
    void putBits(uint32_t value, int length);
    void putCount(uint16_t n);
    // s is never 0.
    void putSigned(int16_t s);
    // Codes v as a change from the predictor, which becomes v.
    void putDC(int16_t v, int16_t& predictor);

    // The bit count (32-bit little-endian), then the bytes that hold the bits.
    void writeTo(std::ostream& out) const;

    int32_t bitCount() const { return m_bitCount; }
    const uint8_t* bytes() const { return m_bytes.data(); }
    // The bits in stream order (for tests and diagnostics).
    std::vector<bool> bits() const;

private:
    std::vector<uint8_t> m_bytes;
    int32_t m_bitCount = 0;
};

// Reads the bits of one stream back; past its end every bit reads 0.
class BitReader {
public:
    BitReader() = default;
    BitReader(std::vector<uint8_t> bytes, int32_t bitCount);

    bool getBit();
    uint32_t getBits(int length);
    uint16_t readCount();
    int16_t readSigned();
    int16_t readDC(int16_t& predictor);

    int32_t bitCount() const { return m_bitCount; }
    int32_t position() const { return m_position; }

private:
    std::vector<uint8_t> m_bytes;
    int32_t m_bitCount = 0;
    int32_t m_position = 0;
};

enum ChannelStream { kCountsStream, kNonZeroStream, kValuesStream, kZeroRunsStream, kDCStream };

struct ChannelStreamsOut {
    BitBuffer streams[kChannelStreams];
    int16_t predictor = 0;
};

struct ChannelStreamsIn {
    BitReader streams[kChannelStreams];
    int16_t predictor = 0;
};

struct TileStreamsOut {
    ChannelStreamsOut channels[kCodecChannels];
    BitBuffer tileFlags;
    // Stream i (0 to 15) in file order: channel i / 5, stream i % 5; 15 the tile flags.
    BitBuffer& stream(int i) { return i < 15 ? channels[i / 5].streams[i % 5] : tileFlags; }
};

struct TileStreamsIn {
    ChannelStreamsIn channels[kCodecChannels];
    BitReader tileFlags;
    BitReader& stream(int i) { return i < 15 ? channels[i / 5].streams[i % 5] : tileFlags; }
};

// Forward and inverse multipliers, row-major (row = vertical frequency).
struct QuantTable {
    // The scale (clamped to 0-1; 1 is the finest) picks Q = base x v + 1 with
    // v = 6 / (5 scale + 1) - 1; forward = range / Q, except the DC multiplier range / 8.
    QuantTable(float scale, float range);
    float forward[64];
    float inverse[64];
};

// One channel's 8 x 8 values, transformed in place and appended to the channel's streams.
void encodeBlock(const QuantTable& table, float block[64], ChannelStreamsOut& out);
// The next block of the channel's streams into out (64 values). Damaged streams give wrong but
// bounded values: no count or run can reach past the 64 coefficients.
void decodeBlock(const QuantTable& table, ChannelStreamsIn& in, float out[64]);

// A tile of 768 texel bytes (16 rows of 16 texels, blue, green, red) into the streams, and back.
void encodeTile(const uint8_t texels[kTileBytes], const QuantTable tables[3], TileStreamsOut& out);
void decodeTile(const QuantTable tables[3], TileStreamsIn& in, uint8_t texels[kTileBytes]);

} // namespace vn::e3d
