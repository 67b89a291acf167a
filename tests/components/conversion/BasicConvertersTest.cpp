// The basic converters through networks: each conversion from a feeder's output to a probe,
// every token converted and sent again when it repeats, saturation and wrapping, the values
// that must never reach an undefined conversion (NaN, infinities, huge reals), and the
// selector and the binary splitter.
#include "ConversionTestSupport.h"

#include "components/conversion/BasicConverters.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace conversion_test {
namespace {

using BasicConvertersTest = ConversionNetworkTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

struct Case {
    const char* type;
    const char* kind;   // the feeder's output
    Ref<Token> value;
    const char* result;   // the text form of what res sends
};

TEST_F(BasicConvertersTest, EachConversionOfATokenAndOfItsRepetition)
{
    const Case cases[] = {
        {"BoolToInt", "boolean", boolean(true), "1"},
        {"BoolToInt", "boolean", boolean(false), "0"},
        {"BoolToReal", "boolean", boolean(true), "1"},
        {"BoolToText", "boolean", boolean(true), "True"},
        {"BoolToText", "boolean", boolean(false), "False"},
        {"IntToBool", "integer", integer(0), "False"},
        {"IntToBool", "integer", integer(-1), "True"},
        {"IntToReal", "integer", integer(-5), "-5"},
        {"IntToReal", "integer", integer(16777217), "1.67772e+007"},
        {"IntToText", "integer", integer(-12), "-12"},
        {"IntToText", "integer", integer(INT32_MIN), "-2147483648"},
        {"HexaIntToText", "integer", integer(255), "ff"},
        {"HexaIntToText", "integer", integer(-1), "ffffffff"},
        {"HexaIntToText", "integer", integer(0), "0"},
        {"RealToBool", "real", real(-0.0f), "False"},
        {"RealToBool", "real", real(kNaN), "False"},
        {"RealToBool", "real", real(1e-30f), "True"},
        {"RealToBool", "real", real(-kInfinity), "True"},
        {"RealToText", "real", real(0.1f), "0.1"},
        {"RealToText", "real", real(100000.0f), "100000"},
        {"RealToText", "real", real(1000000.0f), "1e+006"},
        {"RealToText", "real", real(1234567.0f), "1.23457e+006"},
        {"RealToText", "real", real(0.000001f), "1e-006"},
        {"RealToText", "real", real(2.5f), "2.5"},
        {"RealToText", "real", real(-3e38f), "-3e+038"},
        {"RealToText", "real", real(kInfinity), "1.#INF"},
        {"TextToBool", "text", text("True"), "True"},
        {"TextToBool", "text", text("tree"), "True"},
        {"TextToBool", "text", text("T"), "True"},
        {"TextToBool", "text", text("yes"), "False"},
        {"TextToBool", "text", text("1"), "False"},
        {"TextToBool", "text", text(" True"), "False"},
        {"TextToBool", "text", text(""), "False"},
        {"TextToInt", "text", text("  42abc"), "42"},
        {"TextToInt", "text", text("-7"), "-7"},
        {"TextToInt", "text", text("+5"), "5"},
        {"TextToInt", "text", text("abc"), "0"},
        {"TextToInt", "text", text("4294967297"), "1"},
        {"TextToInt", "text", text("2147483648"), "-2147483648"},
        {"TextToInt", "text", text("99999999999999999999"), "1661992959"},
        {"HexaTextToInt", "text", text("ff"), "255"},
        {"HexaTextToInt", "text", text("FF"), "255"},
        {"HexaTextToInt", "text", text("0x1A"), "26"},
        {"HexaTextToInt", "text", text(" -10"), "-16"},
        {"HexaTextToInt", "text", text("ffffffff"), "-1"},
        {"HexaTextToInt", "text", text("123456789"), "591751049"},   // 0x23456789: the last eight digits
        {"HexaTextToInt", "text", text("xyz"), "0"},
        {"TextToReal", "text", text("3.5"), "3.5"},
        {"TextToReal", "text", text(" -1e3x"), "-1000"},
        {"TextToReal", "text", text("abc"), "0"},
        {"TextToReal", "text", text("1e39"), "1.#INF"},   // beyond the floats: an infinity
    };
    for (const Case& each : cases) {
        Ref<Processor> converter = add(each.type);
        watch(converter, "res");
        feed(converter, "a");
        send(each.kind, each.value);
        send(each.kind, each.value);
        EXPECT_EQ(take(), (std::vector<std::string>{std::string("res ") + each.result, std::string("res ") + each.result}))
            << each.type << " of " << tokenToText(each.value).c_str();
    }
}

TEST_F(BasicConvertersTest, RealsToIntegersRoundHalfUpAndSaturateAlsoForNaNAndInfinities)
{
    struct Rounding {
        float value;
        int32_t round;
        int32_t ceiling;
        int32_t floor;
    };
    const float belowHalf = std::nextafter(0.5f, 0.0f);
    const Rounding cases[] = {
        {2.5f, 3, 3, 2},
        {-2.5f, -2, -2, -3},
        {0.5f, 1, 1, 0},
        {-0.5f, 0, 0, -1},
        {-0.7f, -1, 0, -1},
        {1.2f, 1, 2, 1},
        {-1.2f, -1, -1, -2},
        {1.9f, 2, 2, 1},
        {belowHalf, 1, 1, 0},   // the sum rounds to 1.0
        {8388609.0f, 8388610, 8388610, 8388610},   // 2^23 + 1: the sum rounds to the even neighbour
        {-8388609.0f, -8388608, -8388608, -8388608},
        {2147483520.0f, 2147483520, 2147483520, 2147483520},   // the largest float below 2^31
        {3e9f, 2147483632, 2147483632, 2147483632},
        {-3e9f, -2147483632, -2147483632, -2147483632},
        {-2147483648.0f, -2147483632, -2147483632, -2147483632},
        {FLT_MAX, 2147483632, 2147483632, 2147483632},
        {-FLT_MAX, -2147483632, -2147483632, -2147483632},
        {kInfinity, 2147483632, 2147483632, 2147483632},
        {-kInfinity, -2147483632, -2147483632, -2147483632},
        {kNaN, 0, 0, 0},
        {-kNaN, 0, 0, 0},
    };
    Ref<Processor> round = add("Round");
    Ref<Processor> ceiling = add("IntCeil");
    Ref<Processor> floor = add("IntFloor");
    // One feeder's output drives the three, in the order they were connected.
    Ref<OutputPort> source = feed(round, "a");
    ASSERT_TRUE(connectPorts(source, ceiling->findInput(Str("a"))));
    ASSERT_TRUE(connectPorts(source, floor->findInput(Str("a"))));
    for (const Ref<Processor>& each : {round, ceiling, floor})
        watch(each, "res");
    for (const Rounding& each : cases) {
        source->emit(real(each.value));
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(integerOf(log[0].token), each.round) << "Round of " << each.value;
        EXPECT_EQ(integerOf(log[1].token), each.ceiling) << "IntCeil of " << each.value;
        EXPECT_EQ(integerOf(log[2].token), each.floor) << "IntFloor of " << each.value;
        log.clear();
    }
}

TEST_F(BasicConvertersTest, ExactRealsOfIntegersAndTexts)
{
    Ref<Processor> toReal = add("IntToReal");
    Ref<Processor> textToReal = add("TextToReal");
    watch(toReal, "res");
    watch(textToReal, "res");
    inject(toReal, "a", integer(16777217));
    inject(toReal, "a", integer(INT32_MAX));
    inject(textToReal, "a", text("0.1"));
    inject(textToReal, "a", text("1e3"));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(realOf(log[0].token), 16777216.0f);
    EXPECT_EQ(realOf(log[1].token), 2147483648.0f);
    EXPECT_EQ(realOf(log[2].token), 0.1f);
    EXPECT_EQ(realOf(log[3].token), 1000.0f);
}

TEST(RoundToInt, DoublesBeyondTheFloatsSaturateToo)
{
    EXPECT_EQ(roundToInt(1e300), 2147483632);
    EXPECT_EQ(roundToInt(-1e300), -2147483632);
    EXPECT_EQ(roundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(roundToInt(-0.0), 0);
    EXPECT_EQ(roundToInt(2147483583.0), 2147483520);   // the sum rounds down to a float below 2^31
}

// --- the integer selector and the binary splitter --------------------------------------------------

TEST_F(BasicConvertersTest, SelectorEmitsTheIndexOfEverySignalAndNothingAtLinking)
{
    Ref<Processor> selector = add("IntSelector");
    watch(selector, "num");
    link();
    EXPECT_TRUE(take().empty());
    for (const char* input : {"s3", "s3", "s7", "s0", "s9"})
        inject(selector, input, makeObj<StatelessToken>());
    EXPECT_EQ(take(), (std::vector<std::string>{"num 3", "num 3", "num 7", "num 0", "num 9"}));
    // A signal's default token, applied by the designer, selects its index.
    selector->findInput(Str("s5"))->applyDefaultToken();
    EXPECT_EQ(take(), std::vector<std::string>{"num 5"});
}

TEST_F(BasicConvertersTest, BinarySplitterSendsTheLowEightBitsFromB0Up)
{
    Ref<Processor> splitter = add("IntToBinary");
    for (const char* bit : {"b7", "b6", "b5", "b4", "b3", "b2", "b1", "b0"})
        watch(splitter, bit);
    link();   // the default 0
    const std::vector<std::string> allFalse{"b0 False", "b1 False", "b2 False", "b3 False",
                                            "b4 False", "b5 False", "b6 False", "b7 False"};
    const std::vector<std::string> allTrue{"b0 True", "b1 True", "b2 True", "b3 True",
                                           "b4 True", "b5 True", "b6 True", "b7 True"};
    EXPECT_EQ(take(), allFalse);
    feed(splitter, "num");
    send("integer", integer(5));
    EXPECT_EQ(take(), (std::vector<std::string>{"b0 True", "b1 False", "b2 True", "b3 False", "b4 False", "b5 False",
                                                "b6 False", "b7 False"}));
    for (int32_t saturated : {255, 256, 1000, INT32_MAX}) {
        send("integer", integer(saturated));
        EXPECT_EQ(take(), allTrue) << saturated;
    }
    for (int32_t clamped : {-1, INT32_MIN, 0, 0}) {
        send("integer", integer(clamped));
        EXPECT_EQ(take(), allFalse) << clamped;
    }
    // A later connection from b3 hands it the last b3 token at once.
    send("integer", integer(8));
    take();
    watch(splitter, "b3", "late b3");
    EXPECT_EQ(take(), std::vector<std::string>{"late b3 True"});
}

} // namespace
} // namespace conversion_test
