#include "engine3d/procedural/VertexScrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vn::e3d {
namespace {

std::string scrambled(VertexScrambler& scrambler, const float (&xyz)[3])
{
    char out[80];
    scrambler.scramble(xyz, int(sizeof xyz), out);
    return out;
}

TEST(VertexScrambler, TheSameSeedGivesTheSameStreamAndReadsBack)
{
    const float vertex[3] = {1.5f, -2.25f, 1e6f};
    VertexScrambler writer;
    writer.seed("WHEEL");
    std::string first = scrambled(writer, vertex);
    std::string second = scrambled(writer, vertex);
    ASSERT_EQ(first.size(), 16u);
    EXPECT_NE(first, second);   // the stream moved on
    for (char c : first + second) {
        EXPECT_GE(c, '?');
        EXPECT_LE(c, '~');
    }
    // Names whose characters have the same sum give the same stream.
    VertexScrambler other;
    other.seed("WHELE");
    EXPECT_EQ(scrambled(other, vertex), first);

    VertexScrambler reader;
    reader.seed("WHEEL");
    float decoded[3];
    ASSERT_TRUE(reader.unscramble(first.c_str(), 16, decoded));
    EXPECT_EQ(std::memcmp(decoded, vertex, sizeof vertex), 0);
    ASSERT_TRUE(reader.unscramble(second.c_str(), 16, decoded));
    EXPECT_EQ(std::memcmp(decoded, vertex, sizeof vertex), 0);
    EXPECT_FALSE(reader.unscramble("<<<<<<<<<<<<<<<<", 16, decoded));   // outside the alphabet
}

TEST(VertexScrambler, ZeroBytesMakeAnEmptyTextAndNoDraw)
{
    const float vertex[3] = {0, 0, 0};
    VertexScrambler a;
    VertexScrambler b;
    a.seed("");
    b.seed(nullptr);
    char out[4] = {'x', 'x', 'x', 'x'};
    a.scramble(vertex, 0, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(scrambled(a, vertex), scrambled(b, vertex));
}

TEST(VertexScrambler, TheThreadsScramblerServesTheWriter)
{
    const float vertex[3] = {3, 4, 5};
    seedScrambler("TRI");
    char out[80];
    scrambleBytes(vertex, 12, out);
    VertexScrambler same;
    same.seed("TRI");
    EXPECT_EQ(std::string(out), scrambled(same, vertex));
}

} // namespace
} // namespace vn::e3d
