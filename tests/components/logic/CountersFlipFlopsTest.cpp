// Counters and flip-flops through networks, from their first state.
#include "LogicTestSupport.h"

#include "components/logic/Counters.h"

#include <limits>

using namespace logic_test;

namespace {

TEST(FlipFlops, PresentFalseBeforeAnyConnection)
{
    for (const char* type : {"TFlipFlop", "SRFlipFlop"}) {
        Network network;
        Ref<Processor> flipFlop = network.add(type);
        Ref<Watcher> watcher = network.watch(flipFlop, "q");   // the current token, at connection
        EXPECT_EQ(watcher->bools(), std::vector<bool>{false}) << type;
        network.link();   // signal inputs get nothing at link time
        EXPECT_EQ(watcher->count(), 1u) << type;
    }
}

TEST(FlipFlops, ToggleOnEverySignalFromEverySupplier)
{
    Network network;
    Ref<Processor> flipFlop = network.add("TFlipFlop");
    Ref<Feeder> first = network.feeder();
    Ref<Feeder> second = network.feeder();
    network.connect(first, "signal", flipFlop, "clk");
    network.connect(second, "signal", flipFlop, "clk");
    Ref<Watcher> watcher = network.watch(flipFlop, "q");
    watcher->clear();
    first->sendSignal();
    second->sendSignal();
    first->sendSignal();
    EXPECT_EQ(watcher->bools(), (std::vector<bool>{true, false, true}));
}

struct SetResetCase {
    const char* signals;   // s: set, r: reset
    std::vector<bool> emitted;
};

TEST(FlipFlops, SetResetEmitsOnlyChanges)
{
    const SetResetCase cases[] = {
        {"s", {true}}, {"ss", {true}}, {"r", {}}, {"sr", {true, false}}, {"rs", {true}}, {"srrss", {true, false, true}},
    };
    for (const SetResetCase& each : cases) {
        Network network;
        Ref<Processor> flipFlop = network.add("SRFlipFlop");
        Ref<Feeder> set = network.feeder();
        Ref<Feeder> reset = network.feeder();
        network.connect(set, "signal", flipFlop, "set");
        network.connect(reset, "signal", flipFlop, "reset");
        Ref<Watcher> watcher = network.watch(flipFlop, "q");
        watcher->clear();
        for (const char* signal = each.signals; *signal; ++signal)
            (*signal == 's' ? set : reset)->sendSignal();
        EXPECT_EQ(watcher->bools(), each.emitted) << each.signals;
    }
}

TEST(Counters, AfterKeyStrokePresentsZeroForLaterConnections)
{
    Network network;
    Ref<Processor> counter = network.add("IntCounter");
    EXPECT_FALSE(counter->findOutput(Str("val"))->getCurrentToken());
    counter->afterKeyStroke();   // what the view does right after making the window
    Ref<Watcher> watcher = network.watch(counter, "val");
    EXPECT_EQ(watcher->ints(), std::vector<int32_t>{0});
}

// Signals: + inc, - dec, 0 reset.
struct CountCase {
    const char* type;
    const char* signals;
    std::vector<float> counts;
};

TEST(Counters, CountWithTheDefaultStepFromZero)
{
    const CountCase cases[] = {
        {"IntCounter", "+++-00", {1, 2, 3, 2, 0, 0}},
        {"RealCounter", "+++-00", {1, 2, 3, 2, 0, 0}},
        {"IntCounter", "--+", {-1, -2, -1}},
    };
    for (const CountCase& each : cases) {
        Network network;
        Ref<Processor> counter = network.add(each.type);
        Ref<Feeder> feed = network.feeder();
        network.connect(feed, "signal", counter, "inc");
        Ref<Feeder> down = network.feeder();
        network.connect(down, "signal", counter, "dec");
        Ref<Feeder> reset = network.feeder();
        network.connect(reset, "signal", counter, "reset");
        Ref<Watcher> watcher = network.watch(counter, "val");
        network.link();   // the unconnected step delivers its default 1
        for (const char* signal = each.signals; *signal; ++signal)
            (*signal == '+' ? feed : *signal == '-' ? down : reset)->sendSignal();
        std::vector<float> counts;
        for (const Seen& seen : watcher->seen())
            counts.push_back(seen.kind == Seen::Kind::integer ? float(seen.integer) : seen.real);
        EXPECT_EQ(counts, each.counts) << each.type << " " << each.signals;
    }
}

TEST(Counters, StepChangesSilentlyAndAConnectedStepWithoutTokenLeavesZero)
{
    Network network;
    Ref<Processor> counter = network.add("IntCounter");
    Ref<Feeder> feed = network.feeder();
    Ref<Feeder> stepFeed = network.feeder();
    network.connect(feed, "signal", counter, "inc");
    network.connect(stepFeed, "integer", counter, "step");
    Ref<Watcher> watcher = network.watch(counter, "val");
    network.link();
    feed->sendSignal();   // step still 0: the count stays and is emitted
    EXPECT_EQ(watcher->ints(), std::vector<int32_t>{0});
    stepFeed->sendInt(5);
    EXPECT_EQ(watcher->count(), 1u);
    feed->sendSignal();
    EXPECT_EQ(watcher->ints(), (std::vector<int32_t>{0, 5}));
}

TEST(Counters, IntegerCountsWrap)
{
    Network network;
    Ref<IntCounter> counter = refCast<IntCounter>(network.add("IntCounter"));
    ASSERT_TRUE(counter);
    Ref<Watcher> watcher = network.watch(counter, "val");
    network.link();
    counter->n = std::numeric_limits<int32_t>::max();
    Network::inject(counter, "inc", makeObj<StatelessToken>());
    EXPECT_EQ(watcher->ints().back(), std::numeric_limits<int32_t>::min());
    Network::inject(counter, "dec", makeObj<StatelessToken>());
    EXPECT_EQ(watcher->ints().back(), std::numeric_limits<int32_t>::max());
}

TEST(Counters, RealCountsAreSinglePrecision)
{
    Network network;
    Ref<RealCounter> counter = refCast<RealCounter>(network.add("RealCounter"));
    ASSERT_TRUE(counter);
    Ref<Watcher> watcher = network.watch(counter, "val");
    network.link();
    counter->n = 16777216.0f;
    Network::inject(counter, "inc", makeObj<StatelessToken>());
    EXPECT_EQ(watcher->reals().back(), 16777216.0f);   // 2^24 + 1 is no float
    Network::inject(counter, "reset", makeObj<StatelessToken>());
    Network::inject(counter, "step", makeObj<RealTk>(0.1f));
    float expected = 0.0f;
    for (int i = 0; i < 3; ++i) {
        Network::inject(counter, "inc", makeObj<StatelessToken>());
        expected += 0.1f;
        EXPECT_TRUE(sameFloat(expected, watcher->reals().back()));
    }
    EXPECT_NE(double(watcher->reals().back()), 0.3);
}

} // namespace
