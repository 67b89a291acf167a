// The object-file text of 32-bit reals: the shortest text that reads back the same float, bit
// for bit, in the "%g" layout; older texts read as they did.
#include "core/RealAttrText.h"
#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace vn;

namespace {

// The same float, bit for bit, after its object-file text is read back as a REAL attribute is.
uint32_t bitsReadBack(const Str& text) { return std::bit_cast<uint32_t>(static_cast<float>(textToReal(text))); }

TEST(RealAttrTextTest, FloatAttrTextIsTheShortestThatReadsBackTheSameFloat)
{
    const struct { float value; const char* expected; } cases[] = {
        {1234567.0f, "1234567"}, {16777215.0f, "16777215"}, {16777216.0f, "16777216"}, {0.1f, "0.1"},
        {1e-38f, "1e-038"}, {-0.0f, "-0"}, {0.0f, "0"}, {3.4028235e38f, "3.4028235e+038"},
        {-3.4028235e38f, "-3.4028235e+038"}, {1.0f / 3.0f, "0.33333334"}, {123456.7f, "123456.7"},
        {std::numeric_limits<float>::min(), "1.1754944e-038"}, {std::numeric_limits<float>::denorm_min(), "1e-045"},
        // What "%g" kept whole is written as "%g" wrote it.
        {1e20f, "1e+020"}, {1e6f, "1e+006"}, {1.5e7f, "1.5e+007"}, {0.0001f, "0.0001"}, {1e-5f, "1e-005"},
        {-2.5e-7f, "-2.5e-007"}, {123456.0f, "123456"},
        // Infinities as a number beyond every float.
        {std::numeric_limits<float>::infinity(), "1e+999"}, {-std::numeric_limits<float>::infinity(), "-1e+999"}};
    for (const auto& c : cases) {
        const Str text = floatToAttrText(c.value);
        EXPECT_EQ(text, c.expected) << c.value;
        EXPECT_EQ(bitsReadBack(text), std::bit_cast<uint32_t>(c.value)) << c.expected;
    }
    // Displays and conversions keep "%g".
    EXPECT_EQ(floatToText(1234567.0f), "1.23457e+006");
}

TEST(RealAttrTextTest, FloatAttrTextsReadBackBitForBitAcrossEveryExponent)
{
    // Bit patterns spread over every exponent and both signs, denormals included (NaN aside:
    // no number text reads back as one).
    int checked = 0;
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 65521) {
        const float value = std::bit_cast<float>(uint32_t(bits));
        if (std::isnan(value))
            continue;
        const Str text = floatToAttrText(value);
        ASSERT_EQ(bitsReadBack(text), uint32_t(bits)) << text.c_str();
        ++checked;
    }
    EXPECT_GT(checked, 60000);
}

TEST(RealAttrTextTest, OlderRealAttrTextsReadAsBefore)
{
    const struct { const char* text; float expected; } cases[] = {
        {"1.23457e+006", 1234570.0f}, {"1e+020", 1e20f}, {"1.5d2", 150.0f}, {"0.1", 0.1f}, {"1.#INF", 1.0f},
        {"-1.#IND", -1.0f}, {"abc", 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(bitsReadBack(c.text), std::bit_cast<uint32_t>(c.expected)) << c.text;
}

} // namespace
