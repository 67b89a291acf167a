#include "platform/sys/NumberText.h"
#include "platform/sys/RuntimeRandom.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Uuid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace plat;

namespace {

std::vector<int32_t> draw(int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(runtimeRand());
    return values;
}

} // namespace

TEST(RuntimeRandom, KnownSequences)
{
    runtimeSrand(1);
    EXPECT_EQ(draw(5), (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));
    runtimeSrand(0);
    EXPECT_EQ(draw(3), (std::vector<int32_t>{38, 7719, 21238}));
    runtimeSrand(1);
    EXPECT_EQ(draw(1), std::vector<int32_t>{41}) << "seeding restarts the sequence";
}

TEST(RuntimeRandom, EachThreadStartsAtStateOne)
{
    runtimeSrand(12345);
    runtimeRand();
    std::vector<int32_t> inThread;
    Thread thread([&] { inThread = draw(5); });
    thread.join();
    EXPECT_EQ(inThread, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));
    for (int32_t value : draw(1000))
        ASSERT_TRUE(value >= 0 && value <= runtimeRandMaximum);
}

TEST(NumberText, GeneralFormatTable)
{
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.0, 6, "0"},
        {-0.0, 6, "-0"},
        {1.0, 6, "1"},
        {1.5, 6, "1.5"},
        {0.1, 6, "0.1"},
        {100000.0, 6, "100000"},
        {1000000.0, 6, "1e+006"},
        {0.000001, 6, "1e-006"},
        {0.0001, 6, "0.0001"},
        {0.00012345, 6, "0.00012345"},
        {123456789.0, 6, "1.23457e+008"},
        {-2.5e-10, 6, "-2.5e-010"},
        {1e100, 6, "1e+100"},
        {1.7976931348623157e308, 6, "1.79769e+308"},
        {3.14159265358979, 12, "3.14159265359"},
        {0.3f, 6, "0.3"},
        {static_cast<double>(0.3f), 12, "0.300000011921"},
        {2.0 / 3.0, 0, "0.7"},
        {std::numeric_limits<double>::infinity(), 6, "1.#INF"},
        {-std::numeric_limits<double>::infinity(), 6, "-1.#INF"},
        {std::bit_cast<double>(0xFFF8000000000000ull), 6, "-1.#IND"},
        {std::bit_cast<double>(0x7FF8000000000000ull), 6, "1.#QNAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.precision), c.text) << c.text;
}

TEST(NumberText, IntegerFormats)
{
    EXPECT_EQ(formatHex(0), "0");
    EXPECT_EQ(formatHex(255), "ff");
    EXPECT_EQ(formatHex(static_cast<uint32_t>(-1)), "ffffffff");
    EXPECT_EQ(formatDecimal(-42), "-42");
    EXPECT_EQ(formatDecimal(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(NumberText, DecimalReadingTable)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 42}, {"  \t\n-17xyz", -17}, {"+8", 8}, {"", 0}, {"abc", 0}, {"- 5", 0},
        {"2147483647", 2147483647}, {"2147483648", -2147483647 - 1}, {"4294967297", 1},
        {"12.9", 12}, {"0x10", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
}

TEST(NumberText, HexReadingTable)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"ff", 255}, {"FF", 255}, {"0x1A", 26}, {"0X1a", 26}, {"  -10", -16}, {"+7g", 7},
        {"ffffffff", -1}, {"123456789", 0x23456789}, {"", 0}, {"xyz", 0}, {"0x", 0}, {"0xg", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseHex(c.text), c.value) << c.text;
}

TEST(NumberText, RealReadingTable)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {"  -2.25e2xyz", -225.0}, {"+.5", 0.5}, {"5.", 5.0}, {"1e", 1.0},
        {"1e+", 1.0}, {"1E-2", 0.01}, {"", 0.0}, {".", 0.0}, {"abc", 0.0}, {"inf", 0.0},
        {"nan", 0.0}, {"0x10", 0.0}, {"1,5", 1.0}, {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseReal(c.text), c.value) << c.text;
}

TEST(Uuid, TextFormAndParsing)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        Uuid uuid = createUuid();
        std::string text = uuidText(uuid);
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t j = 0; j < text.size(); ++j) {
            if (j == 8 || j == 13 || j == 18 || j == 23)
                ASSERT_EQ(text[j], '-') << text;
            else
                ASSERT_TRUE((text[j] >= '0' && text[j] <= '9') || (text[j] >= 'a' && text[j] <= 'f')) << text;
        }
        EXPECT_EQ(text[14], '4') << "version 4";
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << "variant";
        auto parsed = parseUuid(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, uuid);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, ParsingTable)
{
    auto parsed = parseUuid("{00112233-4455-6677-8899-AABBCCDDEEFF}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(uuidText(*parsed), "00112233-4455-6677-8899-aabbccddeeff");
    for (const char* bad : {"", "00112233-4455-6677-8899-aabbccddeef", "00112233-4455-6677-8899-aabbccddeeffa",
             "0011223-34455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-aabbccddeefg",
             "{00112233-4455-6677-8899-aabbccddeeff", "00112233+4455-6677-8899-aabbccddeeff"})
        EXPECT_FALSE(parseUuid(bad)) << bad;
}
