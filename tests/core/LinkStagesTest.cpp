// The link stages' default tokens on a chain: every processor's unconnected inputs get their
// default tokens at stage 2, and what the processors send meanwhile reaches the processors
// downstream once, each output's latest token, at the stage's end. The values at the end are
// those the tokens one by one would have left; a chain of N, in either order, costs some N
// handler runs, not the N * N / 2 of each new value carried down the whole rest of the chain.
#include "DataflowTestSupport.h"

#include "core/LinkStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace dataflow_test;

namespace {

// Two integer data inputs; sends their sum at every token on either, and counts its runs.
class CountingAdder : public StdProcessor {
    VN_OBJ(CountingAdder)
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    VN_DATA_OUTPUT(res);

    CountingAdder()
    {
        declareInput<&CountingAdder::onA>(a, "IntegerToken");
        declareInput<&CountingAdder::onB>(b, "IntegerToken");
        declareOutput(res, "IntegerToken");
    }
    void onA(Ref<IntegerToken> token) { m_a = token->value(); send(); }
    void onB(Ref<IntegerToken> token) { m_b = token->value(); send(); }
    static int& runs()
    {
        static int s_runs = 0;
        return s_runs;
    }

private:
    void send()
    {
        ++runs();
        res->emit(makeObj<IntTk>(m_a + m_b));
    }
    int32_t m_a = 0;
    int32_t m_b = 0;
};

constexpr int kLength = 300;

struct Chain {
    Ref<FakeContainer> container = makeObj<FakeContainer>();
    std::vector<Ref<CountingAdder>> adders;
    Ref<IntSink> sink = makeObj<IntSink>();
    std::vector<Ref<FakeView>> views;
};

// kLength adders, each b defaulting to its place in the chain (1 to kLength), each res into the
// next one's a, the last into a sink; the views in chain order, or the other way round.
Chain makeChain(bool reversed)
{
    Chain chain;
    for (int i = 0; i < kLength; ++i) {
        chain.adders.push_back(makeObj<CountingAdder>());
        chain.adders.back()->b->setDefaultToken(makeObj<IntVarTk>(i + 1));
        if (i > 0) {
            EXPECT_TRUE(connectPorts(Ref<OutputPort>(chain.adders[i - 1]->res), Ref<InputPort>(chain.adders[i]->a)));
        }
    }
    EXPECT_TRUE(connectPorts(Ref<OutputPort>(chain.adders.back()->res), Ref<InputPort>(chain.sink->value)));
    std::vector<Ref<IProcessor>> processors(chain.adders.begin(), chain.adders.end());
    processors.emplace_back(chain.sink);
    if (reversed)
        std::reverse(processors.begin(), processors.end());
    for (const Ref<IProcessor>& processor : processors) {
        auto view = makeObj<FakeView>();
        view->processor = processor;
        chain.container->addView(view, true);
        chain.views.push_back(view);
    }
    return chain;
}

// The values the sink got, in order.
std::vector<std::string> sinkValues()
{
    std::vector<std::string> values;
    std::copy_if(trace().begin(), trace().end(), std::back_inserter(values),
                 [](const std::string& line) { return line.starts_with("value:"); });
    return values;
}

const std::string chainSum = "value:" + std::to_string(kLength * (kLength + 1) / 2);

class LinkStagesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        trace().clear();
        CountingAdder::runs() = 0;
    }
};

TEST_P(LinkStagesTest, AChainsDefaultTokensLeaveItsSumAtTheEnd)
{
    Chain chain = makeChain(GetParam());
    LinkStages stages;
    EXPECT_TRUE(stages.run(*chain.container, std::nullopt));
    // The sink's last value is the whole chain's sum, as is every adder's current token.
    ASSERT_FALSE(sinkValues().empty());
    EXPECT_EQ(sinkValues().back(), chainSum);
    int partial = 0;
    for (int i = 0; i < kLength; ++i) {
        partial += i + 1;
        Ref<Token> current = chain.adders[i]->res->getCurrentToken();
        ASSERT_TRUE(current) << i;
        EXPECT_EQ(refCast<IntegerToken>(current)->value(), partial) << i;
    }
}

TEST_P(LinkStagesTest, AChainRunsEachAdderAFewTimes)
{
    Chain chain = makeChain(GetParam());
    LinkStages stages;
    EXPECT_TRUE(stages.run(*chain.container, std::nullopt));
    // Each adder runs for its own default and once for what came from upstream (the first one
    // for its two defaults): the head's held token goes first, in either order, and the others'
    // are stale by their turn. Carried down the rest of the chain each, it was kLength *
    // kLength / 2 runs.
    EXPECT_LE(CountingAdder::runs(), 3 * kLength);
    EXPECT_EQ(sinkValues(), std::vector<std::string>{chainSum}) << "the sink got more than the chain's end result";
}

INSTANTIATE_TEST_SUITE_P(ViewOrders, LinkStagesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Reversed" : "ChainOrder"; });

TEST_F(LinkStagesTest, ASliceEndingAtOnceLeavesTheHeldTokensForTheNextRun)
{
    Chain chain = makeChain(false);
    LinkStages stages;
    // Slices that end at once: each run goes one step on.
    int runs = 0;
    while (!stages.run(*chain.container, LinkStages::Clock::now() + std::chrono::microseconds(50)) && runs < 100000)
        ++runs;
    ASSERT_FALSE(sinkValues().empty());
    EXPECT_EQ(sinkValues().back(), chainSum);
}

} // namespace
