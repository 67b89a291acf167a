// The block cosine transform and the tile codec: the transform's constants and exactness, the
// bit codes of counts, signed values and DC changes, the quantisation tables, what each block
// writes to which stream, transform round trips within the quantisation step, and whole tiles.
#include "engine3d/render/panorama/BlockDct.h"
#include "engine3d/render/panorama/TileCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <array>
#include <algorithm>
#include <string>

namespace {

using namespace vn::e3d;

std::string bitText(const BitBuffer& buffer)
{
    std::string text;
    for (bool bit : buffer.bits())
        text += bit ? '1' : '0';
    return text;
}

BitReader readerOf(const BitBuffer& buffer)
{
    const std::size_t size = (std::size_t(buffer.bitCount()) + 7) / 8;
    return BitReader(std::vector<uint8_t>(buffer.bytes(), buffer.bytes() + size), buffer.bitCount());
}

// The orthonormal 2-D DCT-II in double precision.
void referenceDct(const float in[64], double out[64])
{
    const double pi = 3.14159265358979323846;
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            double sum = 0;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    sum += in[8 * r + c] * std::cos((2 * r + 1) * u * pi / 16) * std::cos((2 * c + 1) * v * pi / 16);
            const double cu = u ? std::sqrt(0.25) : std::sqrt(0.125), cv = v ? std::sqrt(0.25) : std::sqrt(0.125);
            out[8 * u + v] = cu * cv * sum;
        }
}

void randomBlock(std::mt19937& random, float block[64], float low = 0, float high = 1)
{
    std::uniform_real_distribution<float> value(low, high);
    for (int i = 0; i < 64; ++i)
        block[i] = value(random);
}

TEST(BlockDct, ConstantsAsTheFactorisationGivesThem)
{
    const BlockDctConstants& k = blockDctConstants();
    const std::pair<float, float> table[] = {
        {k.k0, 0.353553385f}, {k.r2, 1.41421354f},  {k.f0, 0.293968886f}, {k.f1, -0.0975451469f},
        {k.f2, -0.490392625f}, {k.g0, 0.346759945f}, {k.g1, -0.415734798f}, {k.g2, -0.277785093f},
        {k.h0, 0.191341698f}, {k.h1, 0.270598054f},  {k.h2, -0.65328145f}};
    for (const auto& [value, expected] : table)
        EXPECT_NEAR(value, expected, 1e-7f);
}

TEST(BlockDct, ForwardIsTheOrthonormalDctAndInverseUndoesIt)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial) {
        alignas(16) float block[64], original[64];
        randomBlock(random, block, -1, 1);
        std::copy(block, block + 64, original);
        double reference[64];
        referenceDct(block, reference);
        forwardBlockDct(block);
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR(block[i], reference[i], 2e-6) << i;
        inverseBlockDct(block, 7);
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR(block[i], original[i], 2e-6) << i;
    }
}

TEST(BlockDct, ConstantBlockHasOnlyItsDcAndComesBackFromRowZero)
{
    alignas(16) float block[64];
    std::fill(block, block + 64, 0.75f);
    forwardBlockDct(block);
    EXPECT_NEAR(block[0], 6.0f, 1e-5f);
    for (int i = 1; i < 64; ++i)
        EXPECT_NEAR(block[i], 0.0f, 1e-6f) << i;
    std::fill(block + 1, block + 64, 0.0f);
    inverseBlockDct(block, 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(block[i], 0.75f, 1e-6f) << i;
}

TEST(BlockDct, SkippedRowGroupsGiveWhatTheFullInverseGives)
{
    std::mt19937 random(3);
    for (int lastRow : {0, 3}) {
        alignas(16) float a[64], b[64];
        randomBlock(random, a, -2, 2);
        std::fill(a + 8 * (lastRow + 1), a + 64, 0.0f);
        std::copy(a, a + 64, b);
        inverseBlockDct(a, lastRow);
        inverseBlockDct(b, 7);
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-6f) << "lastRow " << lastRow << " at " << i;
    }
}

TEST(TileCodecBits, TheCodesOfTheFormat)
{
    struct Case {
        const char* what;
        void (*put)(BitBuffer&);
        const char* bits;
    };
    const Case cases[] = {
        {"count 0", [](BitBuffer& b) { b.putCount(0); }, "1"},
        {"count 1", [](BitBuffer& b) { b.putCount(1); }, "010"},
        {"count 2", [](BitBuffer& b) { b.putCount(2); }, "011"},
        {"count 3", [](BitBuffer& b) { b.putCount(3); }, "00100"},
        {"count 4", [](BitBuffer& b) { b.putCount(4); }, "001101"},
        {"count 10", [](BitBuffer& b) { b.putCount(10); }, "00111111"},
        {"count 11", [](BitBuffer& b) { b.putCount(11); }, "0000000"},
        {"count 12", [](BitBuffer& b) { b.putCount(12); }, "00010001"},
        {"signed -1", [](BitBuffer& b) { b.putSigned(-1); }, "11"},
        {"signed +2", [](BitBuffer& b) { b.putSigned(2); }, "0010"},
        {"DC 5 after 0",
         [](BitBuffer& b) {
             int16_t p = 0;
             b.putDC(5, p);
         },
         "10001101"},
        {"DC unchanged",
         [](BitBuffer& b) {
             int16_t p = 9;
             b.putDC(9, p);
         },
         "0"},
    };
    for (const Case& c : cases) {
        BitBuffer buffer;
        c.put(buffer);
        EXPECT_EQ(bitText(buffer), c.bits) << c.what;
    }
}

TEST(TileCodecBits, EveryValueReadsBackAndTheEndReadsAsZeros)
{
    BitBuffer buffer;
    const uint16_t counts[] = {0, 1, 2, 3, 10, 11, 12, 255, 1000, 32778};
    const int16_t signeds[] = {1, -1, 2, -300, 32767, -32768};
    const int16_t dcs[] = {0, 5, 5, -40, 32767, -32768, 12};
    for (uint16_t n : counts)
        buffer.putCount(n);
    for (int16_t s : signeds)
        buffer.putSigned(s);
    int16_t predictor = 0;
    for (int16_t v : dcs)
        buffer.putDC(v, predictor);

    BitReader reader = readerOf(buffer);
    for (uint16_t n : counts)
        EXPECT_EQ(reader.readCount(), n);
    for (int16_t s : signeds)
        EXPECT_EQ(reader.readSigned(), s);
    int16_t readPredictor = 0;
    for (int16_t v : dcs)
        EXPECT_EQ(reader.readDC(readPredictor), v);
    EXPECT_EQ(reader.position(), buffer.bitCount());
    // Past the end: a count reads 11, a DC keeps its predictor, a bit is 0.
    EXPECT_EQ(reader.readCount(), 11);
    EXPECT_EQ(reader.readDC(readPredictor), 12);
    EXPECT_FALSE(reader.getBit());
    EXPECT_EQ(reader.position(), buffer.bitCount());
}

TEST(TileCodecBits, BufferGrowsPastItsFirstSixteenBytesAndWritesItsCountAndBytes)
{
    BitBuffer buffer;
    for (int i = 0; i < 200; ++i)
        buffer.putBit(i % 3 == 0);
    std::ostringstream out;
    buffer.writeTo(out);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 4u + 25u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xC8\0\0\0", 4));
    EXPECT_EQ(uint8_t(bytes[4]), 0x49);   // bits 0, 3, 6
    BitReader reader = readerOf(buffer);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(reader.getBit(), i % 3 == 0) << i;
}

TEST(QuantTables, ScaleOneIsFinestScaleZeroCoarsestDcAlways32)
{
    const QuantTable fine(1.0f, 256), coarse(0.0f, 256), below(-3.0f, 256), above(7.0f, 256);
    EXPECT_EQ(fine.forward[0], 32.0f);
    EXPECT_EQ(coarse.forward[0], 32.0f);
    for (int k = 1; k < 64; ++k) {
        EXPECT_EQ(fine.forward[k], 256.0f) << k;
        EXPECT_EQ(above.forward[k], 256.0f) << k;
        EXPECT_EQ(below.forward[k], coarse.forward[k]) << k;
    }
    EXPECT_FLOAT_EQ(coarse.forward[1], 256.0f / (5 * 11 + 1));    // base (0,1) = 11
    EXPECT_FLOAT_EQ(coarse.forward[63], 256.0f / (5 * 99 + 1));   // base (7,7) = 99
    EXPECT_FLOAT_EQ(fine.inverse[0], 1.0f / 32);
}

TEST(ZigZag, TheOrderOfTheStandardWalk)
{
    const std::pair<int, int> start[] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 1}, {3, 0}};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(zigZagOrder[k].row, start[k].first) << k;
        EXPECT_EQ(zigZagOrder[k].column, start[k].second) << k;
    }
    EXPECT_EQ(zigZagOrder[62].row, 7);
    EXPECT_EQ(zigZagOrder[62].column, 6);
    EXPECT_EQ(zigZagOrder[63].row, 7);
    EXPECT_EQ(zigZagOrder[63].column, 7);
}

// A block whose transform holds the coefficients given (zig-zag index -> value).
void blockWithCoefficients(std::initializer_list<std::pair<int, float>> coefficients, float block[64])
{
    std::fill(block, block + 64, 0.0f);
    for (auto [k, value] : coefficients)
        block[zigZagOrder[k].row * 8 + zigZagOrder[k].column] = value;
    inverseBlockDct(block, 7);
}

std::vector<std::string> streamTexts(const ChannelStreamsOut& out)
{
    std::vector<std::string> texts;
    for (const BitBuffer& stream : out.streams)
        texts.push_back(bitText(stream));
    return texts;
}

TEST(TileCodecBlocks, WhatEachBlockWritesToWhichStream)
{
    const QuantTable table(1.0f, 256);   // AC x 256, DC x 32
    ChannelStreamsOut out;
    alignas(16) float block[64];

    // All zero: one count bit, no DC, predictor kept.
    std::fill(block, block + 64, 0.0f);
    encodeBlock(table, block, out);
    EXPECT_EQ(streamTexts(out), (std::vector<std::string>{"1", "", "", "", ""}));

    // Only the DC: count 1 and the DC code of 4 x 32 = 128 (after predictor 0).
    ChannelStreamsOut dcOnly;
    std::fill(block, block + 64, 0.5f);
    encodeBlock(table, block, dcOnly);
    BitBuffer expectedDc;
    int16_t p = 0;
    expectedDc.putDC(128, p);
    EXPECT_EQ(streamTexts(dcOnly), (std::vector<std::string>{"010", "", "", "", bitText(expectedDc)}));
    EXPECT_EQ(dcOnly.predictor, 128);

    // Position 63 alone: one 0 flag, a run of 61 more zeros, the value without a flag bit.
    ChannelStreamsOut last;
    blockWithCoefficients({{63, 1.0f}}, block);
    encodeBlock(table, block, last);
    BitBuffer count64, run61, value256;
    count64.putCount(64);
    run61.putCount(61);
    value256.putSigned(256);
    EXPECT_EQ(streamTexts(last), (std::vector<std::string>{bitText(count64), "0", bitText(value256), bitText(run61), "0"}));
}

TEST(TileCodecBlocks, TheDcPredictorSkipsBlocksThatCodeNothing)
{
    const QuantTable table(1.0f, 256);
    ChannelStreamsOut out;
    alignas(16) float block[64];
    for (float level : {0.5f, 0.0f, 0.5078125f}) {   // DC 128, nothing, DC 130
        std::fill(block, block + 64, level);
        encodeBlock(table, block, out);
    }
    BitBuffer expected;
    int16_t p = 0;
    expected.putDC(128, p);
    expected.putDC(130, p);
    EXPECT_EQ(bitText(out.streams[kDCStream]), bitText(expected));
    EXPECT_EQ(bitText(out.streams[kCountsStream]), "0101010");
}

ChannelStreamsIn streamsIn(const ChannelStreamsOut& out)
{
    ChannelStreamsIn in;
    for (int i = 0; i < kChannelStreams; ++i)
        in.streams[i] = readerOf(out.streams[i]);
    return in;
}

TEST(TileCodecBlocks, RoundTripKeepsEveryCoefficientWithinHalfItsQuantisationStep)
{
    std::mt19937 random(11);
    for (float scale : {1.0f, 0.6f, 0.3f, 0.0f}) {
        const QuantTable table(scale, 256);
        ChannelStreamsOut out;
        std::vector<std::array<float, 64>> originals;
        for (int b = 0; b < 30; ++b) {
            alignas(16) float block[64];
            randomBlock(random, block, b % 2 ? -0.5f : 0.0f, 1.0f);
            alignas(16) float coefficients[64];
            std::copy(block, block + 64, coefficients);
            forwardBlockDct(coefficients);
            originals.emplace_back();
            std::copy(coefficients, coefficients + 64, originals.back().begin());
            encodeBlock(table, block, out);
        }
        ChannelStreamsIn in = streamsIn(out);
        for (const auto& original : originals) {
            alignas(16) float decoded[64];
            decodeBlock(table, in, decoded);
            forwardBlockDct(decoded);
            for (int i = 0; i < 64; ++i)
                ASSERT_LE(std::fabs(decoded[i] - original[i]), 0.5f * table.inverse[i] + 1e-4f)
                    << "scale " << scale << " coefficient " << i;
        }
        for (int s = 0; s < kChannelStreams; ++s)
            EXPECT_EQ(in.streams[s].position(), out.streams[s].bitCount()) << "stream " << s;
    }
}

TEST(TileCodecBlocks, DamagedStreamsStayWithinTheBlock)
{
    // Counts of 11 everywhere (zeros past the end), runs reaching past 63, huge values.
    ChannelStreamsIn in;
    BitBuffer counts, runs;
    counts.putCount(32000);
    runs.putCount(32000);
    in.streams[kCountsStream] = readerOf(counts);
    in.streams[kZeroRunsStream] = readerOf(runs);
    const QuantTable table(0.5f, 256);
    alignas(16) float out[64];
    for (int b = 0; b < 4; ++b) {
        decodeBlock(table, in, out);
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v));
    }
}

void fillTile(uint8_t texels[kTileBytes], int seed)
{
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column) {
            uint8_t* t = texels + (row * 16 + column) * 3;
            t[0] = uint8_t(40 + 8 * column + seed);
            t[1] = uint8_t(30 + 10 * row);
            t[2] = uint8_t(200 - 5 * (row + column) + seed);
        }
}

TileStreamsIn tileStreamsIn(TileStreamsOut& out)
{
    TileStreamsIn in;
    for (int i = 0; i < kTileStreams; ++i)
        in.stream(i) = readerOf(out.stream(i));
    return in;
}

TEST(TileCodecTiles, FlatTilesComeBackExactlyAndSmoothOnesCloseAtFineQuality)
{
    const QuantTable tables[3] = {{1.0f, 256}, {0.75f, 256}, {0.5f, 256}};
    uint8_t black[kTileBytes] = {}, white[kTileBytes], smooth[kTileBytes];
    std::fill(white, white + kTileBytes, 255);
    fillTile(smooth, 0);
    TileStreamsOut out;
    for (const uint8_t* tile : {black, white, smooth})
        encodeTile(tile, tables, out);
    EXPECT_EQ(bitText(out.tileFlags), "000");

    TileStreamsIn in = tileStreamsIn(out);
    uint8_t decoded[kTileBytes];
    decodeTile(tables, in, decoded);
    EXPECT_TRUE(std::equal(decoded, decoded + kTileBytes, black));
    decodeTile(tables, in, decoded);
    EXPECT_TRUE(std::equal(decoded, decoded + kTileBytes, white));
    decodeTile(tables, in, decoded);
    int worst = 0;
    for (int i = 0; i < kTileBytes; ++i)
        worst = std::max(worst, std::abs(int(decoded[i]) - int(smooth[i])));
    EXPECT_LE(worst, 6);
}

} // namespace
