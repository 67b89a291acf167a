// Real arithmetic, real comparisons and math functions through networks: 32-bit results, NaN,
// infinities and signed zeros, and the emissions when a network is linked.
#include "LogicTestSupport.h"

#include <limits>

using namespace logic_test;

namespace {

const float s_inf = std::numeric_limits<float>::infinity();
const float s_nan = std::numeric_limits<float>::quiet_NaN();
const float s_largest = std::numeric_limits<float>::max();
const float s_pi = 3.14159265358979323846f;

// Feeds the operands in order (a then b, or x then y) and answers every result.
std::vector<Seen> feed(const char* type, const char* first, float a, const char* second, float b)
{
    Network network;
    Ref<Processor> op = network.add(type);
    Ref<Feeder> feedA = network.feeder();
    network.connect(feedA, "real", op, first);
    Ref<Feeder> feedB = network.feeder();
    if (second)
        network.connect(feedB, "real", op, second);
    Ref<Watcher> watcher = network.watch(op, "res");
    feedA->sendReal(a);
    if (second)
        feedB->sendReal(b);
    return watcher->seen();
}

struct RealCase {
    const char* type;
    float a;
    float b;
    float result;
};

TEST(RealArithmetic, ResultsBitForBit)
{
    const RealCase cases[] = {
        {"Add", 1.5f, 2.25f, 3.75f},         {"Add", s_largest, s_largest, s_inf},
        {"Add", 0.1f, 0.2f, 0.1f + 0.2f},    {"Sub", 1.0f, 3.0f, -2.0f},
        {"Mul", 1e30f, 1e30f, s_inf},        {"Mul", -1e-30f, 1e-30f, -0.0f},
        {"Mul", s_inf, 0.0f, s_nan},         {"Div", 1.0f, 0.0f, s_inf},
        {"Div", -1.0f, 0.0f, -s_inf},        {"Div", 1.0f, -0.0f, -s_inf},
        {"Div", 0.0f, 0.0f, s_nan},          {"Div", s_inf, s_inf, s_nan},
        {"Div", 1.0f, 3.0f, 1.0f / 3.0f},    {"Average", 1.0f, 2.0f, 1.5f},
        {"Average", 3.0f, -3.0f, 0.0f},      {"Average", s_largest, s_largest, s_largest},
        {"Min", 0.0f, -0.0f, 0.0f},          {"Max", 0.0f, -0.0f, -0.0f},
        {"Min", s_nan, 1.0f, s_nan},         {"Min", 1.0f, s_nan, 1.0f},
        {"Max", s_nan, 1.0f, 1.0f},          {"Max", 1.0f, s_nan, s_nan},
        {"Min", 2.0f, -7.0f, -7.0f},         {"Max", 2.0f, -7.0f, 2.0f},
    };
    for (const RealCase& each : cases) {
        std::vector<Seen> seen = feed(each.type, "a", each.a, "b", each.b);
        ASSERT_EQ(seen.size(), 2u) << each.type;
        EXPECT_TRUE(sameFloat(each.result, seen.back().real)) << each.type << "(" << each.a << ", " << each.b << ")";
    }
}

TEST(RealArithmetic, NegationAndAbsoluteValueFlipAndClearTheSign)
{
    const RealCase cases[] = {
        {"Neg", 0.0f, 0, -0.0f}, {"Neg", -0.0f, 0, 0.0f}, {"Neg", 2.5f, 0, -2.5f}, {"Neg", s_nan, 0, s_nan},
        {"Abs", -0.0f, 0, 0.0f}, {"Abs", -3.0f, 0, 3.0f}, {"Abs", -s_inf, 0, s_inf},
    };
    for (const RealCase& each : cases) {
        std::vector<Seen> seen = feed(each.type, "a", each.a, nullptr, 0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(sameFloat(each.result, seen[0].real)) << each.type << "(" << each.a << ")";
    }
}

TEST(RealArithmetic, LinkingEmitsOncePerUnconnectedInput)
{
    Network network;
    Ref<Watcher> neg = network.watch(network.add("Neg"), "res");
    Ref<Watcher> div = network.watch(network.add("Div"), "res");
    network.link();
    ASSERT_EQ(neg->count(), 1u);
    EXPECT_TRUE(sameFloat(-0.0f, neg->reals()[0]));
    ASSERT_EQ(div->count(), 2u);
    EXPECT_TRUE(std::isnan(div->reals()[1]));   // 0 / 0 with both defaults
}

TEST(RealArithmetic, AnUnsetDivisorIsTheDefaultZeroAndMulWithoutBGivesZeroOrNaN)
{
    std::vector<Seen> seen = feed("Div", "a", 2.0f, nullptr, 0);
    EXPECT_TRUE(sameFloat(s_inf, seen.back().real));
    EXPECT_TRUE(sameFloat(0.0f, feed("Mul", "a", 5.0f, nullptr, 0).back().real));
    EXPECT_TRUE(sameFloat(-0.0f, feed("Mul", "a", -5.0f, nullptr, 0).back().real));
    EXPECT_TRUE(std::isnan(feed("Mul", "a", s_inf, nullptr, 0).back().real));
}

struct CompareCase {
    float a;
    float b;
    // Equal, Diff, Greater, Less, GreaterOrEq, LessOrEq
    bool answers[6];
};

TEST(RealComparisons, ExactAnswersWithNaNsAndSignedZeros)
{
    const char* types[] = {"Equal", "Diff", "Greater", "Less", "GreaterOrEq", "LessOrEq"};
    const float next = std::nextafter(1.0f, 2.0f);
    const CompareCase cases[] = {
        {0.0f, -0.0f, {true, false, false, false, true, true}},
        {-0.0f, 0.0f, {true, false, false, false, true, true}},
        {1.0f, next, {false, true, false, true, false, true}},
        {s_nan, 1.0f, {true, false, false, true, false, true}},
        {1.0f, s_nan, {true, false, false, true, false, true}},
        {s_nan, s_nan, {true, false, false, true, false, true}},
        {s_inf, s_largest, {false, true, true, false, true, false}},
        {s_inf, s_inf, {true, false, false, false, true, true}},
        {-s_inf, -1.0f, {false, true, false, true, false, true}},
    };
    for (const CompareCase& each : cases)
        for (int type = 0; type < 6; ++type) {
            std::vector<Seen> seen = feed(types[type], "a", each.a, "b", each.b);
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen.back().boolean, each.answers[type]) << types[type] << "(" << each.a << ", " << each.b << ")";
        }
}

TEST(RealComparisons, LinkingAnswersTwiceForTheDefaults)
{
    const struct {
        const char* type;
        bool answer;
    } cases[] = {{"Equal", true}, {"Diff", false}, {"Greater", false}, {"Less", false}, {"GreaterOrEq", true},
                 {"LessOrEq", true}};
    for (const auto& each : cases) {
        Network network;
        Ref<Watcher> watcher = network.watch(network.add(each.type), "res");
        network.link();
        EXPECT_EQ(watcher->bools(), (std::vector<bool>{each.answer, each.answer})) << each.type;
    }
}

TEST(RealComparisons, OnlyBConnectedComparesWithTheDefaultOfA)
{
    Network network;
    Ref<Processor> op = network.add("Greater");
    op->findInput(Str("a"))->setDefaultToken(makeObj<RealVarTk>(2.0f));
    Ref<Feeder> feedB = network.feeder();
    network.connect(feedB, "real", op, "b");
    Ref<Watcher> watcher = network.watch(op, "res");
    network.link();
    feedB->sendReal(1.0f);
    feedB->sendReal(3.0f);
    feedB->sendReal(3.0f);
    EXPECT_EQ(watcher->bools(), (std::vector<bool>{true, true, false, false}));
}

struct MathCase {
    const char* type;
    float x;
    float result;
};

TEST(MathFunctions, ValuesPolesAndDomainsRoundedToFloats)
{
    const MathCase cases[] = {
        {"Sqrt", 4.0f, 2.0f},          {"Sqrt", -1.0f, s_nan},         {"Log", 0.0f, -s_inf},
        {"Log", -1.0f, s_nan},         {"Log10", 0.0f, -s_inf},        {"Log10", -1.0f, s_nan},
        {"Log10", 1000.0f, 3.0f},      {"Reciproc", 0.0f, s_inf},      {"Reciproc", -0.0f, -s_inf},
        {"Reciproc", 4.0f, 0.25f},     {"ArcCos", 2.0f, s_nan},        {"ArcSin", -2.0f, s_nan},
        {"ArcCos", 0.0f, float(std::acos(0.0))}, {"ArcTan", 1.0f, float(std::atan(1.0))},
        {"Exp", 100.0f, s_inf},        {"Exp", -200.0f, 0.0f},         {"CosH", 100.0f, s_inf},
        {"SinH", -100.0f, -s_inf},     {"TanH", 20.0f, 1.0f},          {"Sqr", 1e20f, s_inf},
        {"Sqr", -3.0f, 9.0f},          {"NormExp", 0.0f, 0.0f},        {"NormExp", 1.0f, 1.0f},
        {"Ceil", -0.5f, -0.0f},        {"Floor", -0.5f, -1.0f},        {"Ceil", 2.0f, 2.0f},
        {"Floor", 2.0f, 2.0f},         {"Cos", 0.0f, 1.0f},            {"Sin", 0.5f, float(std::sin(0.5))},
        {"Log", 1.0f, 0.0f},           {"Exp", 1.0f, float(std::exp(1.0))},
    };
    for (const MathCase& each : cases) {
        std::vector<Seen> seen = feed(each.type, "x", each.x, nullptr, 0);
        ASSERT_EQ(seen.size(), 1u) << each.type;
        EXPECT_TRUE(sameFloat(each.result, seen[0].real)) << each.type << "(" << each.x << ")";
    }
}

TEST(MathFunctions, TangentOfTheFloatNearestHalfPiIsLargeNegativeAndFinite)
{
    const float halfPi = s_pi / 2.0f;
    std::vector<Seen> seen = feed("Tan", "x", halfPi, nullptr, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(std::isfinite(seen[0].real));
    EXPECT_LT(seen[0].real, -1e6f);
}

TEST(MathFunctions, EveryArrivalEmitsANewToken)
{
    Network network;
    Ref<Processor> op = network.add("Sqrt");
    Ref<Feeder> feed = network.feeder();
    network.connect(feed, "real", op, "x");
    Ref<Watcher> watcher = network.watch(op, "res");
    feed->sendReal(4.0f);
    feed->sendReal(4.0f);
    std::vector<Seen> seen = watcher->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].real, 2.0f);
    EXPECT_EQ(seen[1].real, 2.0f);
    EXPECT_NE(seen[0].object, seen[1].object);
}

TEST(MathFunctions, LinkingAnUnconnectedXEmitsTheFunctionOfItsDefault)
{
    const MathCase cases[] = {{"ArcCos", 0, float(std::acos(0.0))}, {"Cos", 0, 1.0f}, {"Log", 0, -s_inf}};
    for (const MathCase& each : cases) {
        Network network;
        Ref<Watcher> watcher = network.watch(network.add(each.type), "res");
        network.link();
        ASSERT_EQ(watcher->count(), 1u) << each.type;
        EXPECT_TRUE(sameFloat(each.result, watcher->reals()[0])) << each.type;
    }
}

TEST(MathFunctions, PowerKeepsBothOperands)
{
    Network network;
    Ref<Processor> power = network.add("Power");
    Ref<Watcher> watcher = network.watch(power, "res");
    network.link();   // x^0 with y still 0, then x^1
    EXPECT_EQ(watcher->reals(), (std::vector<float>{1.0f, 0.0f}));
    Network::inject(power, "x", makeObj<RealTk>(2.0f));
    Network::inject(power, "y", makeObj<RealTk>(3.0f));
    EXPECT_EQ(watcher->reals().back(), 8.0f);
    Network::inject(power, "y", makeObj<RealTk>(0.5f));
    Network::inject(power, "x", makeObj<RealTk>(-8.0f));
    EXPECT_TRUE(std::isnan(watcher->reals().back()));
    Network::inject(power, "y", makeObj<RealTk>(-1.0f));
    Network::inject(power, "x", makeObj<RealTk>(0.0f));
    EXPECT_TRUE(sameFloat(s_inf, watcher->reals().back()));
}

TEST(MathFunctions, PowerWithOnlyYReceivedRaisesZero)
{
    Network network;
    Ref<Processor> power = network.add("Power");
    Ref<Watcher> watcher = network.watch(power, "res");
    const float exponents[] = {2.0f, 0.0f, -1.0f};
    for (float y : exponents)
        Network::inject(power, "y", makeObj<RealTk>(y));
    std::vector<float> results = watcher->reals();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(sameFloat(0.0f, results[0]));
    EXPECT_TRUE(sameFloat(1.0f, results[1]));
    EXPECT_TRUE(sameFloat(s_inf, results[2]));
}

} // namespace
