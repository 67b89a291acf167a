// Objects without reference attributes (tokens, leaves) are freed at their last release with no
// reachability walk; everything that can close a cycle still goes through the walk.
#include "DataflowTestSupport.h"
#include "ObjectTestClasses.h"

#include "core/Collection.h"

#include <gtest/gtest.h>

namespace {

using namespace vn;

// A value token that counts its live objects and its destructions.
class CountedToken : public IntegerToken {
    VN_OBJ(CountedToken)
    VN_ATOM(int32_t, val, 0);
    CountedToken() { ++s_live; }
    explicit CountedToken(int32_t value) : val(value) { ++s_live; }
    ~CountedToken() override { --s_live; }
    int32_t value() const override { return val.get(); }
    void beforeDestroy() override { ++s_beforeDestroy; }
    static inline int s_live = 0;
    static inline int s_beforeDestroy = 0;
};

// Keeps a token and another holder.
class TokenHolder : public virtual Obj {
    VN_OBJ(TokenHolder)
    VN_LINK(Token, kept);
    VN_LINK(TokenHolder, next);
};

// Emits a new counted token one larger on a data output (which keeps its last token).
class CountingIncrement : public StdProcessor {
    VN_OBJ(CountingIncrement)
    VN_DATA_INPUT(in);
    VN_DATA_OUTPUT(out);
    CountingIncrement()
    {
        declareInput<&CountingIncrement::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token) { out->emit(makeObj<CountedToken>(token->value() + 1)); }
};

// Holds its partner: two of them make a cycle of links among processors.
class PartnerProcessor : public StdProcessor {
    VN_OBJ(PartnerProcessor)
    VN_LINK(PartnerProcessor, partner);
    VN_DATA_INPUT(in);
    VN_DATA_OUTPUT(out);
    PartnerProcessor()
    {
        declareInput<&PartnerProcessor::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token)
    {
        if (token->value() < 3)
            out->emit(makeObj<CountedToken>(token->value() + 1));
    }
    void beforeDestroy() override
    {
        ++s_destroyed;
        StdProcessor::beforeDestroy();
    }
    static inline int s_destroyed = 0;
};

class LeafCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CountedToken::s_beforeDestroy = 0;
        PartnerProcessor::s_destroyed = 0;
    }
    void TearDown() override { EXPECT_EQ(CountedToken::s_live, 0) << "every counted token freed"; }
};

TEST_F(LeafCollectionTest, ATokenIsFreedAtItsLastReleaseWithoutAWalk)
{
    const uint64_t walks = collectionWalkCount();
    Ref<CountedToken> token = makeObj<CountedToken>(7);
    WeakRef<CountedToken> weak(token);
    Ref<Token> second = token;                  // converting copy
    Ref<Token> moved = std::move(second);       // move: the other one ends empty
    EXPECT_TRUE(second.isEmpty());
    token.release();
    EXPECT_EQ(CountedToken::s_live, 1) << "a second root still keeps it";
    EXPECT_FALSE(weak.isEmpty());
    moved.release();
    EXPECT_EQ(CountedToken::s_live, 0);
    EXPECT_EQ(CountedToken::s_beforeDestroy, 1);
    EXPECT_TRUE(weak.isEmpty()) << "weak references are emptied";
    EXPECT_EQ(collectionWalkCount(), walks) << "no reachability walk for a leaf";
}

TEST_F(LeafCollectionTest, AValueTokenIsListedWhenItIsFirstLookedUp)
{
    Type* type = CountedToken::LocalType::instance();
    const int listed = type->instanceCount();
    Ref<CountedToken> token = makeObj<CountedToken>(1);
    Ref<CountedToken> other = makeObj<CountedToken>(2);
    EXPECT_EQ(type->instanceCount(), listed) << "not listed at creation";
    const int index = type->indexOfInstance(token.get());
    ASSERT_GT(index, 0);
    EXPECT_EQ(type->indexOfInstance(token.get()), index) << "listed once";
    EXPECT_EQ(type->instanceAt(index), static_cast<Obj*>(token.get()));
    EXPECT_EQ(type->instanceCount(), listed + 1);
    EXPECT_EQ(StatelessToken::LocalType::instance()->indexOfInstance(token.get()), -1) << "only by its own class";
    token.release();
    EXPECT_EQ(type->instanceCount(), listed) << "it leaves the ring when it is freed";
    EXPECT_EQ(CountedToken::s_beforeDestroy, 1) << "freed by its last release, with no other client: beforeDestroy ran";
    EXPECT_EQ(CountedToken::s_live, 1);
}

TEST_F(LeafCollectionTest, ALeafHeldByALinkLivesWhileItsOwnerDoes)
{
    Ref<TokenHolder> a = makeObj<TokenHolder>();
    {
        Ref<TokenHolder> b = makeObj<TokenHolder>();
        a->next = b;
        b->next = a;   // a cycle, kept by the root `a`
        b->kept = makeObj<CountedToken>(1);
    }
    WeakRef<Token> weak(Ref<Token>(a->next->kept.get()));
    EXPECT_EQ(CountedToken::s_live, 1) << "kept by the link of a reachable owner";
    a.release();
    EXPECT_EQ(CountedToken::s_live, 0) << "the owner's cycle was collected, and the token with it";
    EXPECT_EQ(CountedToken::s_beforeDestroy, 1);
    EXPECT_TRUE(weak.isEmpty());
}

TEST_F(LeafCollectionTest, DeliveringNewTokensDownAChainNeverWalks)
{
    using dataflow_test::IntSink;
    std::vector<Ref<CountingIncrement>> chain;
    for (int i = 0; i < 20; ++i)
        chain.push_back(makeObj<CountingIncrement>());
    for (int i = 0; i + 1 < 20; ++i)
        connectPorts(chain[i]->out, chain[i + 1]->in);
    Ref<IntSink> sink = makeObj<IntSink>();
    dataflow_test::trace().clear();
    connectPorts(chain.back()->out, sink->value);

    const uint64_t walks = collectionWalkCount();
    for (int round = 0; round < 5; ++round)
        chain.front()->in->receive(makeObj<CountedToken>(0));
    EXPECT_EQ(collectionWalkCount(), walks) << "tokens kept by data outputs and freed when replaced: no walk";
    EXPECT_EQ(CountedToken::s_live, 20) << "each data output keeps its last token, no other one lives";
    EXPECT_EQ(dataflow_test::trace().back(), "value:20");

    // Destroying the processors lets go of the kept tokens (while the collector clears the
    // ports' links, so they wait in the queue and go right after).
    for (Ref<CountingIncrement>& processor : chain)
        processor.destroySupplier();
    EXPECT_EQ(CountedToken::s_live, 0);
}

TEST_F(LeafCollectionTest, ACycleAmongProcessorsIsStillCollected)
{
    const uint64_t walks = collectionWalkCount();
    Ref<PartnerProcessor> a = makeObj<PartnerProcessor>();
    Ref<PartnerProcessor> b = makeObj<PartnerProcessor>();
    a->partner = b;
    b->partner = a;
    connectPorts(a->out, b->in);
    connectPorts(b->out, a->in);
    a->in->receive(makeObj<CountedToken>(0));   // 1 to b, 2 to a, 3 to b: each output keeps one
    EXPECT_EQ(CountedToken::s_live, 2);
    WeakRef<PartnerProcessor> weakA(a);
    WeakRef<OutputPort> weakPort(Ref<OutputPort>(a->out.get()));
    WeakRef<Connection> weakConnection(Ref<Connection>(a->out->clientConnections.first()));
    ASSERT_FALSE(weakConnection.isEmpty());

    a.release();
    EXPECT_EQ(PartnerProcessor::s_destroyed, 0) << "b's link keeps a while b has a root";
    b.release();
    EXPECT_EQ(PartnerProcessor::s_destroyed, 2) << "the cycle dies with its last root, each once";
    EXPECT_TRUE(weakA.isEmpty());
    EXPECT_TRUE(weakPort.isEmpty());
    EXPECT_TRUE(weakConnection.isEmpty());
    EXPECT_EQ(CountedToken::s_live, 0) << "the tokens the ports kept went with them";
    EXPECT_GT(collectionWalkCount(), walks) << "objects that can close a cycle are walked";
}

} // namespace
