// Boolean logic through networks: truth tables, the waiting rule of the two-input operators,
// the emissions when a network is linked.
#include "LogicTestSupport.h"

#include "components/logic/BooleanLogic.h"
#include "core/Exceptions.h"

using namespace logic_test;

namespace {

struct TruthCase {
    const char* type;
    bool results[4];   // for (a, b) = (F, F), (F, T), (T, F), (T, T)
};

const TruthCase s_truth[] = {
    {"AND", {false, false, false, true}},  {"OR", {false, true, true, true}},
    {"XOR", {false, true, true, false}},   {"NAND", {true, true, true, false}},
    {"NOR", {true, false, false, false}},  {"XNOR", {true, false, false, true}},
};

TEST(BooleanLogic, TruthTablesOfTheTwoInputOperators)
{
    for (const TruthCase& each : s_truth) {
        for (int row = 0; row < 4; ++row) {
            Network network;
            Ref<Processor> op = network.add(each.type);
            Ref<Feeder> feedA = network.feeder();
            Ref<Feeder> feedB = network.feeder();
            network.connect(feedA, "boolean", op, "a");
            network.connect(feedB, "boolean", op, "b");
            Ref<Watcher> watcher = network.watch(op, "res");
            feedA->sendBool(row >= 2);
            EXPECT_EQ(watcher->count(), 0u) << each.type << " waits for b";
            feedB->sendBool(row % 2 == 1);
            EXPECT_EQ(watcher->bools(), std::vector<bool>{each.results[row]}) << each.type << " row " << row;
        }
    }
}

TEST(BooleanLogic, NotAnswersEveryTokenAtOnce)
{
    Network network;
    Ref<Processor> op = network.add("NOT");
    Ref<Feeder> feed = network.feeder();
    network.connect(feed, "boolean", op, "a");
    Ref<Watcher> watcher = network.watch(op, "res");
    feed->sendBool(true);
    feed->sendBool(false);
    feed->sendBool(false);
    EXPECT_EQ(watcher->bools(), (std::vector<bool>{false, true, true}));
}

TEST(BooleanLogic, UnconnectedNotEmitsTrueWhenLinked)
{
    Network network;
    Ref<Processor> op = network.add("NOT");
    Ref<Watcher> watcher = network.watch(op, "res");
    network.link();
    EXPECT_EQ(watcher->bools(), std::vector<bool>{true});
}

TEST(BooleanLogic, BothInputsUnconnectedEmitOnceWhenTheSecondDefaultArrives)
{
    for (const TruthCase& each : s_truth) {
        Network network;
        Ref<Processor> op = network.add(each.type);
        Ref<Watcher> watcher = network.watch(op, "res");
        network.link();
        EXPECT_EQ(watcher->bools(), std::vector<bool>{each.results[0]}) << each.type;
    }
}

TEST(BooleanLogic, ConnectedInputWithoutCurrentTokenKeepsTheOperatorWaiting)
{
    Network network;
    Ref<Processor> op = network.add("AND");
    Ref<Feeder> feedA = network.feeder();
    network.connect(feedA, "boolean", op, "a");
    Ref<Watcher> watcher = network.watch(op, "res");
    network.link();   // b gets its default false; a has nothing yet
    EXPECT_EQ(watcher->count(), 0u);
    feedA->sendBool(true);
    EXPECT_EQ(watcher->bools(), std::vector<bool>{false});
}

TEST(BooleanLogic, DesignerValueOfBPassesAThrough)
{
    Network network;
    Ref<Processor> op = network.add("AND");
    op->findInput(Str("b"))->setDefaultToken(makeObj<BoolVarTk>(true));
    Ref<Feeder> feedA = network.feeder();
    network.connect(feedA, "boolean", op, "a");
    Ref<Watcher> watcher = network.watch(op, "res");
    network.link();
    feedA->sendBool(true);
    feedA->sendBool(false);
    feedA->sendBool(true);
    EXPECT_EQ(watcher->bools(), (std::vector<bool>{true, false, true}));
}

TEST(BooleanLogic, EqualResultsAreEmittedAgainAsNewTokens)
{
    Network network;
    Ref<Processor> op = network.add("OR");
    Ref<Feeder> feedA = network.feeder();
    Ref<Feeder> feedB = network.feeder();
    network.connect(feedA, "boolean", op, "a");
    network.connect(feedB, "boolean", op, "b");
    Ref<Watcher> watcher = network.watch(op, "res");
    feedB->sendBool(false);
    feedA->sendBool(true);
    feedA->sendBool(true);
    std::vector<Seen> seen = watcher->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].boolean && seen[1].boolean);
    EXPECT_NE(seen[0].object, seen[1].object);
    // A token at b recomputes with the last value of a, however long ago it came.
    feedB->sendBool(false);
    EXPECT_EQ(watcher->bools().back(), true);
}

TEST(BooleanLogic, TwoConstantSuppliersEmitOnceWhenConnected)
{
    // Both suppliers hold a current token before the connections exist: the connections hand
    // them over one after the other and only the second delivery emits.
    Network network;
    Ref<Feeder> feedA = network.feeder();
    Ref<Feeder> feedB = network.feeder();
    feedA->sendBool(true);
    feedB->sendBool(true);
    Ref<Processor> op = network.add("NAND");
    Ref<Watcher> watcher = network.watch(op, "res");
    network.connect(feedA, "boolean", op, "a");
    EXPECT_EQ(watcher->count(), 0u);
    network.connect(feedB, "boolean", op, "b");
    EXPECT_EQ(watcher->bools(), std::vector<bool>{false});
}

TEST(BooleanLogic, LogicalStatesAndTheirConversion)
{
    Network network;
    Ref<BinaryBooleanOperator> op = refCast<BinaryBooleanOperator>(network.add("XOR"));
    ASSERT_TRUE(op);
    EXPECT_EQ(op->stateA(), 0);
    EXPECT_EQ(op->stateB(), 0);
    Network::inject(op, "a", makeObj<BoolTk>(true));
    Network::inject(op, "b", makeObj<BoolTk>(false));
    EXPECT_EQ(op->stateA(), 2);
    EXPECT_EQ(op->stateB(), 1);
    EXPECT_FALSE(logicalStateToBool(1));
    EXPECT_TRUE(logicalStateToBool(2));
    EXPECT_THROW(logicalStateToBool(0), LSConvExcep);
    EXPECT_THROW(logicalStateToBool(3), LSConvExcep);
    char buffer[64];
    EXPECT_EQ(LSConvExcep().message(buffer, sizeof buffer), 24);
    EXPECT_STREQ(buffer, "LogicalState conversion");
    EXPECT_THROW(toLogicalState(Ref<BooleanToken>()), ConcreteUndefinedExcep);
}

TEST(BooleanLogic, TokensOfAnotherTypeAreDropped)
{
    Network network;
    Ref<Processor> op = network.add("NOT");
    Ref<Watcher> watcher = network.watch(op, "res");
    Network::inject(op, "a", makeObj<IntTk>(1));
    EXPECT_EQ(watcher->count(), 0u);
}

} // namespace
