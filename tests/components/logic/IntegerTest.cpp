// Integer arithmetic, bitwise operators and integer comparisons through networks: results for
// pairs of operands, wrap-around, division by zero, and the emissions when a network is linked.
#include "LogicTestSupport.h"

#include <limits>

using namespace logic_test;

namespace {

constexpr int32_t s_min = std::numeric_limits<int32_t>::min();
constexpr int32_t s_max = std::numeric_limits<int32_t>::max();

struct BinaryCase {
    const char* type;
    int32_t a;
    int32_t b;
    int32_t result;
};

// Feeds a, then b, and answers the last result.
int32_t computeBinary(const char* type, int32_t a, int32_t b, size_t* emitted = nullptr)
{
    Network network;
    Ref<Processor> op = network.add(type);
    Ref<Feeder> feedA = network.feeder();
    Ref<Feeder> feedB = network.feeder();
    network.connect(feedA, "integer", op, "a");
    network.connect(feedB, "integer", op, "b");
    Ref<Watcher> watcher = network.watch(op, "res");
    feedA->sendInt(a);
    feedB->sendInt(b);
    if (emitted)
        *emitted = watcher->count();
    std::vector<Seen> all = watcher->seen();
    if (all.empty())
        return -12345;
    return all.back().kind == Seen::Kind::boolean ? int32_t(all.back().boolean) : all.back().integer;
}

TEST(IntegerArithmetic, TwoOperandResults)
{
    const BinaryCase cases[] = {
        {"IntAdd", 2, 3, 5},          {"IntAdd", s_max, 1, s_min},        {"IntSub", s_min, 1, s_max},
        {"IntSub", 3, 5, -2},         {"IntMul", 65536, 65536, 0},        {"IntMul", s_max, 2, -2},
        {"IntMul", -3, 7, -21},       {"IntDiv", 7, 2, 3},                {"IntDiv", -7, 2, -3},
        {"IntDiv", 7, -2, -3},        {"IntDiv", 5, 0, 2147418112},       {"IntDiv", -5, 0, -2147418112},
        {"IntDiv", 0, 0, 0},          {"IntDiv", s_min, -1, s_min},       {"IntRemain", 7, 2, 1},
        {"IntRemain", -7, 2, -1},     {"IntRemain", 7, -2, 1},            {"IntRemain", 5, 0, 0},
        {"IntRemain", -5, 0, 0},      {"IntRemain", s_min, -1, 0},        {"IntMin", 3, 3, 3},
        {"IntMin", -4, 2, -4},        {"IntMax", -1, 1, 1},               {"IntMax", 9, -9, 9},
        {"BitwiseAND", -1, 255, 255}, {"BitwiseOR", s_min, 1, -2147483647}, {"BitwiseXOR", 0x1234, 0x1234, 0},
        {"BitwiseXOR", 12, 10, 6},    {"BitwiseXNOR", 77, 77, -1},        {"BitwiseNAND", -1, -1, 0},
        {"BitwiseNAND", 12, 10, ~8},  {"BitwiseNOR", 0, 0, -1},           {"BitwiseNOR", 12, 0, -13},
    };
    for (const BinaryCase& each : cases) {
        size_t emitted = 0;
        EXPECT_EQ(computeBinary(each.type, each.a, each.b, &emitted), each.result)
            << each.type << "(" << each.a << ", " << each.b << ")";
        EXPECT_EQ(emitted, 2u) << each.type << ": one result per arriving token";
    }
}

struct UnaryCase {
    const char* type;
    int32_t a;
    int32_t result;
};

TEST(IntegerArithmetic, OneOperandResults)
{
    const UnaryCase cases[] = {
        {"IntNeg", 5, -5},          {"IntNeg", s_min, s_min}, {"IntNeg", 0, 0},       {"IntAbs", -5, 5},
        {"IntAbs", s_min, s_min},   {"IntAbs", 7, 7},         {"BitwiseNOT", 0, -1},  {"BitwiseNOT", 5, -6},
        {"BitwiseNOT", -1, 0},
    };
    for (const UnaryCase& each : cases) {
        Network network;
        Ref<Processor> op = network.add(each.type);
        Ref<Feeder> feed = network.feeder();
        network.connect(feed, "integer", op, "a");
        Ref<Watcher> watcher = network.watch(op, "res");
        feed->sendInt(each.a);
        EXPECT_EQ(watcher->ints(), std::vector<int32_t>{each.result}) << each.type << "(" << each.a << ")";
    }
}

TEST(IntegerArithmetic, AnOperandThatNeverArrivedCountsAsZero)
{
    const BinaryCase cases[] = {
        {"IntDiv", 6, 0, 2147418112}, {"BitwiseNOR", 12, 0, -13}, {"IntSub", 6, 0, 6}, {"IntGreater", 7, 0, 1},
    };
    for (const BinaryCase& each : cases) {
        Network network;
        Ref<Processor> op = network.add(each.type);
        Ref<Feeder> feed = network.feeder();
        network.connect(feed, "integer", op, "a");
        Ref<Watcher> watcher = network.watch(op, "res");
        feed->sendInt(each.a);
        ASSERT_EQ(watcher->count(), 1u) << each.type;
        const Seen seen = watcher->seen()[0];
        EXPECT_EQ(seen.kind == Seen::Kind::boolean ? int32_t(seen.boolean) : seen.integer, each.result) << each.type;
    }
}

TEST(IntegerArithmetic, LinkingAnUnconnectedProcessorSendsOneResultPerInput)
{
    const BinaryCase twoInputs[] = {
        {"IntAdd", 0, 0, 0},      {"BitwiseNAND", 0, 0, -1}, {"BitwiseNOR", 0, 0, -1}, {"BitwiseXNOR", 0, 0, -1},
        {"BitwiseAND", 0, 0, 0},  {"BitwiseOR", 0, 0, 0},    {"BitwiseXOR", 0, 0, 0},  {"IntDiv", 0, 0, 0},
    };
    for (const BinaryCase& each : twoInputs) {
        Network network;
        Ref<Watcher> watcher = network.watch(network.add(each.type), "res");
        network.link();
        EXPECT_EQ(watcher->ints(), (std::vector<int32_t>{each.result, each.result})) << each.type;
    }
    Network network;
    Ref<Watcher> watcher = network.watch(network.add("BitwiseNOT"), "res");
    network.link();
    EXPECT_EQ(watcher->ints(), std::vector<int32_t>{-1});
}

TEST(IntegerArithmetic, EqualValuesTwiceSendTwoResults)
{
    Network network;
    Ref<Processor> op = network.add("IntAdd");
    Ref<Feeder> feed = network.feeder();
    network.connect(feed, "integer", op, "a");
    Ref<Watcher> watcher = network.watch(op, "res");
    feed->sendInt(4);
    feed->sendInt(4);
    std::vector<Seen> seen = watcher->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].integer, 4);
    EXPECT_EQ(seen[1].integer, 4);
    EXPECT_NE(seen[0].object, seen[1].object);
    // The data output keeps the last result for connections made later.
    Ref<Watcher> late = network.watch(op, "res");
    EXPECT_EQ(late->ints(), std::vector<int32_t>{4});
}

struct CompareCase {
    int32_t a;
    int32_t b;
    // IntEqual, IntDiff, IntGreater, IntLess, IntGreaterOrEq, IntLessOrEq
    bool answers[6];
};

TEST(IntegerComparisons, AnswersForPairs)
{
    const char* types[] = {"IntEqual", "IntDiff", "IntGreater", "IntLess", "IntGreaterOrEq", "IntLessOrEq"};
    const CompareCase cases[] = {
        {-1, 1, {false, true, false, true, false, true}},
        {s_min, s_max, {false, true, false, true, false, true}},
        {5, 5, {true, false, false, false, true, true}},
        {3, 4, {false, true, false, true, false, true}},
        {s_max, s_min, {false, true, true, false, true, false}},
    };
    for (const CompareCase& each : cases)
        for (int type = 0; type < 6; ++type)
            EXPECT_EQ(computeBinary(types[type], each.a, each.b) != 0, each.answers[type])
                << types[type] << "(" << each.a << ", " << each.b << ")";
}

TEST(IntegerComparisons, LinkingSendsTheAnswerForTheDefaultsTwice)
{
    const struct {
        const char* type;
        bool answer;
    } cases[] = {{"IntEqual", true},  {"IntDiff", false},       {"IntGreater", false},
                 {"IntLess", false},  {"IntGreaterOrEq", true}, {"IntLessOrEq", true}};
    for (const auto& each : cases) {
        Network network;
        Ref<Watcher> watcher = network.watch(network.add(each.type), "res");
        network.link();
        EXPECT_EQ(watcher->bools(), (std::vector<bool>{each.answer, each.answer})) << each.type;
    }
}

TEST(IntegerComparisons, RepeatedEqualTokensAnswerEachTime)
{
    Network network;
    Ref<Processor> op = network.add("IntEqual");
    Ref<Feeder> feedA = network.feeder();
    Ref<Feeder> feedB = network.feeder();
    network.connect(feedA, "integer", op, "a");
    network.connect(feedB, "integer", op, "b");
    Ref<Watcher> watcher = network.watch(op, "res");
    feedB->sendInt(3);
    feedA->sendInt(3);
    feedA->sendInt(3);
    EXPECT_EQ(watcher->bools(), (std::vector<bool>{false, true, true}));
}

} // namespace
