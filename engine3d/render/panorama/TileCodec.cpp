#include "engine3d/render/panorama/TileCodec.h"

#include "core/ColorMath.h"
#include "core/ColorTables.h"
#include "engine3d/render/panorama/BlockDct.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace vn::e3d {

namespace {

constexpr uint8_t kJpegLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

constexpr int significantBits(uint32_t v)
{
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// The channel values of a texel: luma, chroma 1, chroma 2.
inline void texelToChannels(const uint8_t* texel, float out[3])
{
    const float rgb[3] = {byteToUnit[texel[2]], byteToUnit[texel[1]], byteToUnit[texel[0]]};
    applyColorMatrix(rgbToYiq, rgb, out);
}

inline uint8_t channelByte(float unit)
{
    return uint8_t(std::clamp(unit * 255.9f, 0.0f, 255.9f));
}

// The top-left texel of block b (0 to 3) of a tile.
inline int blockOrigin(int b) { return (b / 2) * 8 * kTileSide + (b % 2) * 8; }

} // namespace

// --- BitBuffer ---------------------------------------------------------------------------------

void BitBuffer::putBit(bool bit)
{
    const std::size_t byte = std::size_t(m_bitCount) >> 3;
    if (byte >= m_bytes.size())
        m_bytes.resize(m_bytes.size() * 2, 0);
    if (bit)
        m_bytes[byte] |= uint8_t(1u << (m_bitCount & 7));
    ++m_bitCount;
}

void BitBuffer::putBits(uint32_t value, int length)
{
    for (int i = 0; i < length; ++i)
        putBit((value >> i) & 1u);
}

void BitBuffer::putCount(uint16_t n)
{
    if (n == 0) {
        putBit(true);
        return;
    }
    putBit(false);
    if (n <= 2) {
        putBit(true);
        putBit(n == 2);
        return;
    }
    putBit(false);
    const uint32_t v = n - 3u;
    if (v < 8) {
        const int length = significantBits(v);
        putBit(true);
        putBits(uint32_t(length), 2);
        putBits(v, length);
    } else {
        const int length = significantBits(v - 8);
        putBit(false);
        putBits(uint32_t(length), 4);
        putBits(v - 8, length);
    }
}

void BitBuffer::putSigned(int16_t s)
{
    const int value = s;
    putBit(value < 0);
    putCount(uint16_t(std::abs(value) - 1));
}

void BitBuffer::putDC(int16_t v, int16_t& predictor)
{
    const int16_t d = int16_t(uint16_t(v) - uint16_t(predictor));
    if (d == 0) {
        putBit(false);
    } else {
        putBit(true);
        putSigned(d);
    }
    predictor = v;
}

void BitBuffer::writeTo(std::ostream& out) const
{
    const uint32_t count = uint32_t(m_bitCount);
    const char head[4] = {char(count), char(count >> 8), char(count >> 16), char(count >> 24)};
    out.write(head, 4);
    out.write(reinterpret_cast<const char*>(m_bytes.data()), std::streamsize((std::size_t(m_bitCount) + 7) / 8));
}

std::vector<bool> BitBuffer::bits() const
{
    std::vector<bool> out(static_cast<std::size_t>(m_bitCount));
    for (int32_t k = 0; k < m_bitCount; ++k)
        out[std::size_t(k)] = (m_bytes[std::size_t(k) >> 3] >> (k & 7)) & 1;
    return out;
}

// --- BitReader ---------------------------------------------------------------------------------

BitReader::BitReader(std::vector<uint8_t> bytes, int32_t bitCount)
    : m_bytes(std::move(bytes)), m_bitCount(std::clamp<int64_t>(bitCount, 0, int64_t(m_bytes.size()) * 8))
{
}

bool BitReader::getBit()
{
    if (m_position >= m_bitCount)
        return false;
    const bool bit = (m_bytes[std::size_t(m_position) >> 3] >> (m_position & 7)) & 1;
    ++m_position;
    return bit;
}

uint32_t BitReader::getBits(int length)
{
    uint32_t value = 0;
    for (int i = 0; i < length; ++i)
        value |= uint32_t(getBit()) << i;
    return value;
}

uint16_t BitReader::readCount()
{
    if (getBit())
        return 0;
    if (getBit())
        return getBit() ? 2 : 1;
    if (getBit())
        return uint16_t(3 + getBits(int(getBits(2))));
    return uint16_t(3 + 8 + getBits(int(getBits(4))));
}

int16_t BitReader::readSigned()
{
    const bool negative = getBit();
    const int magnitude = readCount() + 1;
    return int16_t(uint16_t(negative ? -magnitude : magnitude));
}

int16_t BitReader::readDC(int16_t& predictor)
{
    if (getBit())
        predictor = int16_t(uint16_t(predictor) + uint16_t(readSigned()));
    return predictor;
}

// --- Quantisation and blocks -------------------------------------------------------------------

QuantTable::QuantTable(float scale, float range)
{
    const float s = std::clamp(scale, 0.0f, 1.0f);
    const float v = std::clamp(6.0f / (5.0f * s + 1.0f) - 1.0f, 0.0f, 5.0f);
    for (int k = 0; k < 64; ++k) {
        const float q = float(kJpegLuminance[k]) * v + 1.0f;
        forward[k] = range / q;
    }
    forward[0] = range / 8.0f;
    for (int k = 0; k < 64; ++k)
        inverse[k] = 1.0f / forward[k];
}

void encodeBlock(const QuantTable& table, float block[64], ChannelStreamsOut& out)
{
    forwardBlockDct(block);
    int16_t q[64];
    int n = 0;
    for (int k = 0; k < 64; ++k) {
        const int index = zigZagOrder[k].row * 8 + zigZagOrder[k].column;
        const float scaled = std::floor(block[index] * table.forward[index] + 0.5f);
        q[k] = int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
        if (q[k] != 0)
            n = k + 1;
    }
    out.streams[kCountsStream].putCount(uint16_t(n));
    if (n == 0)
        return;
    out.streams[kDCStream].putDC(q[0], out.predictor);
    bool afterRun = false;
    int i = 1;
    while (i < n) {
        if (!afterRun)
            out.streams[kNonZeroStream].putBit(q[i] != 0);
        afterRun = false;
        if (q[i] != 0) {
            out.streams[kValuesStream].putSigned(q[i]);
            ++i;
            continue;
        }
        int run = 0;
        while (q[i + run + 1] == 0)   // q[n - 1] is non-zero: the run ends before it
            ++run;
        out.streams[kZeroRunsStream].putCount(uint16_t(run));
        i += run + 1;
        afterRun = true;
    }
}

void decodeBlock(const QuantTable& table, ChannelStreamsIn& in, float out[64])
{
    std::fill(out, out + 64, 0.0f);
    // A count above 64 only comes from a damaged stream: it is cut to the block.
    const int n = std::min<int>(in.streams[kCountsStream].readCount(), 64);
    if (n == 0) {
        return;
    }
    int16_t q[64] = {};
    q[0] = in.streams[kDCStream].readDC(in.predictor);
    bool afterRun = false;
    int i = 1;
    while (i < n) {
        const bool nonZero = afterRun || in.streams[kNonZeroStream].getBit();
        afterRun = false;
        if (nonZero) {
            q[i++] = in.streams[kValuesStream].readSigned();
        } else {
            i += in.streams[kZeroRunsStream].readCount() + 1;
            afterRun = true;
        }
    }
    int lastRow = 0;
    for (int k = 0; k < n; ++k) {
        const int index = zigZagOrder[k].row * 8 + zigZagOrder[k].column;
        out[index] = float(q[k]) * table.inverse[index];
        lastRow = std::max<int>(lastRow, zigZagOrder[k].row);
    }
    inverseBlockDct(out, lastRow);
}

// --- Tiles -------------------------------------------------------------------------------------

void encodeTile(const uint8_t texels[kTileBytes], const QuantTable tables[3], TileStreamsOut& out)
{
    out.tileFlags.putBit(false);
    for (int b = 0; b < 4; ++b) {
        alignas(16) float blocks[3][64];
        const uint8_t* origin = texels + blockOrigin(b) * 3;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                float channels[3];
                texelToChannels(origin + (row * kTileSide + column) * 3, channels);
                for (int c = 0; c < 3; ++c)
                    blocks[c][row * 8 + column] = channels[c];
            }
        for (int c = 0; c < 3; ++c)
            encodeBlock(tables[c], blocks[c], out.channels[c]);
    }
}

void decodeTile(const QuantTable tables[3], TileStreamsIn& in, uint8_t texels[kTileBytes])
{
    in.tileFlags.getBit();
    for (int b = 0; b < 4; ++b) {
        alignas(16) float blocks[3][64];
        for (int c = 0; c < 3; ++c)
            decodeBlock(tables[c], in.channels[c], blocks[c]);
        uint8_t* origin = texels + blockOrigin(b) * 3;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                const int k = row * 8 + column;
                const float channels[3] = {blocks[0][k], blocks[1][k], blocks[2][k]};
                float rgb[3];
                applyColorMatrix(yiqToRgb, channels, rgb);
                uint8_t* texel = origin + (row * kTileSide + column) * 3;
                texel[0] = channelByte(rgb[2]);
                texel[1] = channelByte(rgb[1]);
                texel[2] = channelByte(rgb[0]);
            }
    }
}

} // namespace vn::e3d
