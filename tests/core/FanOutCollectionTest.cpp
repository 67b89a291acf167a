// An object that many others refer to: its client ring keeps the roots at its back, the other
// references newest first, and an output fanning out to many inputs lives, delivers and dies as
// its processor does, whatever the order in which the processors at its ends are let go.
#include "DataflowTestSupport.h"
#include "ObjectTestClasses.h"

#include "core/Collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vn;
using dataflow_test::TraceRelay;
using dataflow_test::trace;

std::vector<Reference*> ringReadBackwards(Obj* object)
{
    std::vector<Reference*> read;
    DRNode& ring = object->clientRing();
    for (DRNode* node = ring.prev(); node != &ring; node = node->prev())
        read.push_back(Reference::fromRingNode(node));
    return read;
}

TEST(FanOutCollectionTest, TheClientRingReadBackwardsGivesTheRootsThenTheOthersOldestFirst)
{
    using vntest::node;
    Ref<vntest::TestNode> target = node("target");
    Ref<vntest::TestNode> h1 = node("h1"), h2 = node("h2"), h3 = node("h3");
    h1->next = target;
    Ref<vntest::TestNode> root1 = target;
    WeakRef<vntest::TestNode> weak(target);
    h2->children.append(target);
    Ref<vntest::TestNode> root2 = target;
    h3->parent = target;

    EXPECT_EQ(ringReadBackwards(target.get()),
              (std::vector<Reference*>{&root2, &root1, &target, &h1->next, &weak, h2->children.firstElement(),
                                       &h3->parent}));
    EXPECT_TRUE(Reference::hasRoot(target.get()));

    // Roots gone, the links keep it while their owners are reachable.
    root2.release();
    root1.release();
    target.release();
    EXPECT_FALSE(Reference::hasRoot(h1->next.get()));
    EXPECT_EQ(ringReadBackwards(h1->next.get()),
              (std::vector<Reference*>{&h1->next, &weak, h2->children.firstElement(), &h3->parent}));
    EXPECT_FALSE(weak.isEmpty());
    h1->next = nullptr;
    EXPECT_FALSE(weak.isEmpty()) << "the list element keeps it";
    h2->children.removeAll();
    EXPECT_TRUE(weak.isEmpty());
    EXPECT_TRUE(h3->parent.isEmpty());
}

// One source whose output feeds every sink; processor 0 is the source, 1..sinkCount the sinks.
constexpr int sinkCount = 12;

struct ReleaseCase {
    const char* name;
    std::vector<int> order;   // the processors whose roots go, in turn
    int keeper;               // a sink that links the source (0: none)
};

// A sink that may link the source, so that the source lives while that sink does.
class KeepingSink : public TraceRelay {
    VN_OBJ(KeepingSink)
    VN_LINK(TraceRelay, kept);
    KeepingSink() = default;
};

class FanOutReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(FanOutReleaseTest, EachProcessorDiesWithItsLastKeeperAndTheRestKeepDeliveringInConnectionOrder)
{
    const ReleaseCase& row = GetParam();
    Type* connectionType = Connection::LocalType::instance();
    const int connectionsBefore = connectionType->instanceCount();
    trace().clear();

    std::vector<Ref<TraceRelay>> roots;
    roots.push_back(dataflow_test::makeNamed<TraceRelay>("src"));
    for (int i = 1; i <= sinkCount; ++i)
        roots.push_back(dataflow_test::makeNamed<KeepingSink>(("s" + std::to_string(i)).c_str()));
    std::vector<WeakRef<TraceRelay>> processors(roots.begin(), roots.end());
    WeakRef<EvOutputPort> output(roots[0]->out);
    std::vector<int> connected;   // the sinks in connection order
    for (int i = 1; i <= sinkCount; ++i) {
        ASSERT_TRUE(connectPorts(roots[0]->out, roots[i]->in));
        connected.push_back(i);
    }
    // Two connections made anew go last.
    for (int again : {2, 5}) {
        roots[again]->in->disconnectAll();
        ASSERT_TRUE(connectPorts(roots[0]->out, roots[again]->in));
        connected.erase(std::find(connected.begin(), connected.end(), again));
        connected.push_back(again);
    }
    if (row.keeper)
        static_cast<KeepingSink*>(roots[row.keeper].get())->kept = roots[0];

    std::vector<bool> rooted(sinkCount + 1, true);
    auto alive = [&](int p) { return rooted[p] || (p == 0 && row.keeper && rooted[row.keeper]); };
    for (size_t step = 0; step <= row.order.size(); ++step) {
        if (step > 0) {
            const int let = row.order[step - 1];
            rooted[let] = false;
            roots[let].release();
        }
        SCOPED_TRACE("after " + std::to_string(step) + " releases");
        int sinksAlive = 0;
        for (int p = 0; p <= sinkCount; ++p) {
            EXPECT_EQ(processors[p].isEmpty(), !alive(p)) << "processor " << p;
            sinksAlive += p > 0 && alive(p);
        }
        EXPECT_EQ(output.isEmpty(), !alive(0)) << "the output lives and dies with its processor";
        EXPECT_EQ(connectionType->instanceCount() - connectionsBefore, alive(0) ? sinksAlive : 0);
        if (!alive(0))
            continue;
        trace().clear();
        Ref<TraceRelay>(processors[0])->in->receive(dataflow_test::text("x"));
        std::vector<std::string> expected{"src:x"};
        for (int sink : connected)
            if (alive(sink))
                expected.push_back("s" + std::to_string(sink) + ":x");
        EXPECT_EQ(trace(), expected);
    }
    EXPECT_EQ(connectionType->instanceCount(), connectionsBefore) << "no connection outlives its ends";
}

std::vector<int> sinksFrom(int first, int last, int step)
{
    std::vector<int> sinks;
    for (int i = first; step > 0 ? i <= last : i >= last; i += step)
        sinks.push_back(i);
    return sinks;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FanOutReleaseTest,
    ::testing::Values(ReleaseCase{"SourceFirst", joined({0}, sinksFrom(1, sinkCount, 1)), 0},
                      ReleaseCase{"SinksOldestFirstThenSource", joined(sinksFrom(1, sinkCount, 1), {0}), 0},
                      ReleaseCase{"SinksNewestFirstThenSource", joined(sinksFrom(sinkCount, 1, -1), {0}), 0},
                      ReleaseCase{"MiddleSinksSourceThenTheRest",
                                  joined(joined(sinksFrom(4, 8, 1), {0}), joined(sinksFrom(1, 3, 1), sinksFrom(9, sinkCount, 1))), 0},
                      ReleaseCase{"SourceKeptByALateSinkUntilItGoes", joined({0}, sinksFrom(1, sinkCount, 1)), 5},
                      ReleaseCase{"SourceKeptByTheLastSinkToGo", joined({0}, sinksFrom(sinkCount, 1, -1)), 1}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

} // namespace
