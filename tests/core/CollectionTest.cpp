// Collection: what keeps objects alive, what destroys them, and in which order.
#include "ObjectTestClasses.h"

#include "core/Collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace vntest;

namespace {

int destroyedCount(const char* label)
{
    return static_cast<int>(std::count(TestNode::s_destroyed.begin(), TestNode::s_destroyed.end(), Str(label)));
}

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override { TestNode::s_destroyed.clear(); }
};

TEST_F(CollectionTest, ReleasingTheLastRootDestroysAtOnce)
{
    int before = liveNodes();
    Ref<TestNode> a = node("a");
    Ref<TestNode> copy = a;
    EXPECT_EQ(liveNodes(), before + 1);
    a.release();
    EXPECT_EQ(liveNodes(), before + 1) << "a second root still keeps it";
    copy.release();
    EXPECT_EQ(liveNodes(), before);
    EXPECT_EQ(destroyedCount("a"), 1);
}

TEST_F(CollectionTest, LinksKeepSuppliersOnlyWhileTheirOwnerIsReachable)
{
    int before = liveNodes();
    Ref<TestNode> root = node("root");
    root->next = node("child");
    root->children.append(node("listed"));
    EXPECT_EQ(liveNodes(), before + 3);
    root.release();
    EXPECT_EQ(liveNodes(), before);
    EXPECT_EQ(destroyedCount("child"), 1);
    EXPECT_EQ(destroyedCount("listed"), 1);
}

TEST_F(CollectionTest, CycleWithoutRootIsDestroyedEachObjectOnce)
{
    int before = liveNodes();
    Ref<TestNode> a = node("a");
    {
        Ref<TestNode> b = node("b");
        a->next = b;
        b->next = a;
    }
    EXPECT_EQ(liveNodes(), before + 2) << "the cycle is reachable from a";
    a.release();
    EXPECT_EQ(liveNodes(), before);
    EXPECT_EQ(destroyedCount("a"), 1);
    EXPECT_EQ(destroyedCount("b"), 1);
}

// The acceptance case: a cycle A <-> B, a weak reference to B, and C's list holding B.
TEST_F(CollectionTest, ListOfAnotherRootKeepsCycleUntilEmptied)
{
    int before = liveNodes();
    Ref<TestNode> rootA = node("A");
    Ref<TestNode> c = node("C");
    WeakRef<TestNode> weakB;
    {
        Ref<TestNode> b = node("B");
        rootA->next = b;
        b->next = rootA;
        c->children.append(b);
        weakB = b;
    }
    rootA.release();
    EXPECT_EQ(liveNodes(), before + 3) << "C's list keeps B, B keeps A";
    EXPECT_FALSE(weakB.isEmpty());
    c->children.removeAll();
    EXPECT_EQ(liveNodes(), before + 1);
    EXPECT_EQ(destroyedCount("A"), 1);
    EXPECT_EQ(destroyedCount("B"), 1);
    EXPECT_TRUE(weakB.isEmpty());
    EXPECT_EQ(Ref<TestNode>(weakB).get(), nullptr);
}

TEST_F(CollectionTest, DestroyObjectRemovesItFromEveryListAndEmptiesWeakReferences)
{
    Ref<TestNode> c = node("C");
    Ref<TestOther> watcher = makeObj<TestOther>();
    Ref<TestNode> b = node("B");
    c->children.append(node("first"));
    c->children.append(b);
    c->next = b;
    watcher->watched.append(b);
    WeakRef<TestNode> weak(b);
    ASSERT_EQ(c->children.size(), 2);

    destroyObject(b.get());
    EXPECT_TRUE(b.isEmpty()) << "every client reference is cleared, roots included";
    EXPECT_TRUE(weak.isEmpty());
    EXPECT_TRUE(c->next.isEmpty());
    EXPECT_EQ(c->children.size(), 1);
    EXPECT_EQ(c->children.first()->label.get(), Str("first"));
    EXPECT_TRUE(watcher->watched.isEmpty());
    EXPECT_EQ(destroyedCount("B"), 1);
}

TEST_F(CollectionTest, SettingALinkDestroysTheOldSupplierBeforeReturning)
{
    Ref<TestNode> owner = node("owner");
    owner->next = node("x");
    EXPECT_EQ(destroyedCount("x"), 0);
    owner->next = node("y");
    EXPECT_EQ(destroyedCount("x"), 1);
    EXPECT_EQ(owner->next->label.get(), Str("y"));
}

TEST_F(CollectionTest, KeepsAliveFollowsTheOwnersReachability)
{
    Ref<TestNode> owner = node("owner");
    Ref<TestNode> target = node("target");
    owner->next = target;
    target->parent = owner;
    EXPECT_TRUE(target.keepsAlive()) << "a root";
    EXPECT_TRUE(owner->next.keepsAlive());
    EXPECT_FALSE(target->parent.keepsAlive()) << "weak";
    EXPECT_TRUE(isReachable(target.get()));
    Ref<TestNode> cycle = node("cycle");
    cycle->next = owner;
    owner->children.append(cycle);
    cycle.release();   // kept through owner's list
    EXPECT_TRUE(owner->children.elementAt(1)->keepsAlive());
    EXPECT_EQ(destroyedCount("cycle"), 0);
    WeakRef<TestNode> weakOwner(owner);
    owner.release();   // owner <-> cycle has no root left
    EXPECT_EQ(destroyedCount("cycle"), 1);
    EXPECT_TRUE(weakOwner.isEmpty());
    EXPECT_TRUE(target->parent.isEmpty());
    EXPECT_FALSE(isReachable(nullptr));
}

TEST_F(CollectionTest, WeakReferencesNeverKeep)
{
    int before = liveNodes();
    Ref<TestNode> parent = node("parent");
    WeakRef<TestNode> weak(parent);
    Ref<TestNode> child = node("child");
    child->parent = parent;
    Ref<TestOther> watcher = makeObj<TestOther>();
    watcher->watched.append(parent);
    parent.release();
    EXPECT_EQ(liveNodes(), before + 1);
    EXPECT_TRUE(weak.isEmpty());
    EXPECT_TRUE(child->parent.isEmpty());
    EXPECT_EQ(watcher->watched.size(), 0);
}

TEST_F(CollectionTest, LongChainIsTornDownWithoutDeepRecursion)
{
    constexpr int length = 100000;
    int before = liveNodes();
    Ref<TestNode> head;
    for (int i = 0; i < length; ++i) {   // built from the tail: each step walks two objects
        Ref<TestNode> made = makeObj<TestNode>();
        made->next = head;
        head = made;
    }
    EXPECT_EQ(liveNodes(), before + length);
    head.release();
    EXPECT_EQ(liveNodes(), before);
}

TEST_F(CollectionTest, WalkBeyondTheLimitKeepsTheObjectAndLogsOnce)
{
    FatalLogCapture log;
    constexpr int length = collectionWalkLimit + 100;
    int before = liveNodes();
    Ref<TestNode> tail = node("tail");
    Ref<TestNode> head = tail;
    for (int i = 1; i < length; ++i) {
        Ref<TestNode> made = makeObj<TestNode>();
        made->next = head;
        head = made;
    }
    tail->next = head;   // a cycle longer than one walk may mark
    WeakRef<TestNode> member(head);
    tail.release();      // walks back to the root head: beyond the limit, kept (rightly)
    head.release();      // walks the whole cycle: beyond the limit, kept (a leak by design)
    EXPECT_EQ(liveNodes(), before + length) << "never destroyed on an incomplete walk";
    std::vector<std::string> lines = log.lines();
    ASSERT_LE(lines.size(), 1u) << "logged once per process";
    if (!lines.empty()) {
        EXPECT_EQ(lines[0], "collectIfUnreachable : walk limit reached, object kept");
    }

    // Destroying any member explicitly takes the whole cycle down.
    destroyObject(member.get());
    EXPECT_EQ(liveNodes(), before);
}

class BuildsInConstructor : public virtual Obj {
    VN_OBJ(BuildsInConstructor)
    VN_LINK(TestNode, made);
    BuildsInConstructor()
    {
        Ref<BuildsInConstructor> self(this);   // released while under construction: kept
        made = node("made in constructor");
    }
};

TEST_F(CollectionTest, ObjectsUnderConstructionAreNeverCollected)
{
    Ref<BuildsInConstructor> object = makeObj<BuildsInConstructor>();
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->isDestroyed());
    EXPECT_EQ(object->made->label.get(), Str("made in constructor"));
    EXPECT_EQ(object->made.attributeOwner(), static_cast<Obj*>(object.get())) << "the attribute found its owner";
    EXPECT_EQ(Obj::underConstruction(), nullptr);
}

class CountingVisitor : public GraphVisitor {
public:
    void visit(Obj* object) override { visited.push_back(dynamic_cast<TestNode*>(object)->label.get()); }
    std::vector<Str> visited;
};

TEST_F(CollectionTest, VisitorsSeeEachNeighbourOnceInOrder)
{
    Ref<TestNode> hub = node("hub");
    Ref<TestNode> p = node("p");
    Ref<TestNode> q = node("q");
    hub->next = p;
    hub->children.append(q);
    hub->children.append(p);
    hub->parent = q;

    CountingVisitor suppliers;
    visitSuppliers(hub.get(), suppliers);
    EXPECT_EQ(suppliers.visited, (std::vector<Str>{"p", "q"}));

    Ref<TestNode> target = node("target");
    p->next = target;
    q->children.append(target);
    p->children.append(target);
    Ref<TestNode> plainRoot = target;   // not an attribute: gives nothing
    CountingVisitor clients;
    visitClients(target.get(), clients);
    EXPECT_EQ(clients.visited, (std::vector<Str>{"p", "q"}));
}

TEST_F(CollectionTest, NestedVisitMarksAreIndependent)
{
    Ref<TestNode> a = node("a");
    VisitMarks outer;
    EXPECT_TRUE(outer.mark(a.get()));
    {
        VisitMarks inner;
        EXPECT_FALSE(inner.isMarked(a.get()));
        EXPECT_TRUE(inner.mark(a.get()));
        EXPECT_FALSE(inner.mark(a.get()));
    }
    EXPECT_TRUE(outer.isMarked(a.get()));
    EXPECT_FALSE(outer.mark(a.get()));
}

TEST_F(CollectionTest, MoreNestedWalksThanMarkBitsStillWork)
{
    Ref<TestNode> a = node("a");
    std::vector<std::unique_ptr<VisitMarks>> walks;
    for (int i = 0; i < 40; ++i) {
        walks.push_back(std::make_unique<VisitMarks>());
        EXPECT_TRUE(walks.back()->mark(a.get()));
        EXPECT_TRUE(walks.back()->isMarked(a.get()));
    }
    a.release();   // destroyed while marked by every walk
    walks.clear();
}


// ---- Collection on several threads -----------------------------------------------------------

class Chained : public virtual Obj {
    VN_OBJ(Chained)
    VN_LINK(Chained, next);
};

int liveChained() { return Chained::LocalType::instance()->instanceCount(); }

// A cycle of `length` objects held by the returned root only.
Ref<Chained> chainedCycle(int length)
{
    Ref<Chained> head = makeObj<Chained>();
    Ref<Chained> tail = head;
    for (int i = 1; i < length; ++i) {
        Ref<Chained> made = makeObj<Chained>();
        made->next = head;
        head = made;
    }
    tail->next = head;
    return head;
}

// Waits in its destruction for a worker thread that lets a cycle of its own go at that moment:
// the worker's collection must not wait for this destruction to end.
class WaitsForAWorker : public virtual Obj {
    VN_OBJ(WaitsForAWorker)
    void beforeDestroy() override
    {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        std::thread worker([done] {
            chainedCycle(3).release();
            done->set_value();
        });
        workerFinished = finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (workerFinished)
            worker.join();
        else
            worker.detach();   // stuck on the collector: the test fails instead of hanging
    }
    static inline bool workerFinished = false;
};

TEST(CollectionThreads, ADestructionMayWaitForAThreadThatCollects)
{
    const int before = liveChained();
    WaitsForAWorker::workerFinished = false;
    makeObj<WaitsForAWorker>().release();   // collected at once: its destruction waits
    EXPECT_TRUE(WaitsForAWorker::workerFinished) << "the worker's collection waited for the destruction";
    EXPECT_EQ(liveChained(), before);
}

TEST(CollectionThreads, ThreadsCollectTheirOwnGraphsAtTheSameTime)
{
    const int before = liveChained();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int round = 0; round < 50; ++round) {
                Ref<Chained> cycle = chainedCycle(200);
                Ref<Chained> other = chainedCycle(50);
                cycle->next->next = other;   // cuts the cycle: the cut-off part goes at once
                other.release();
                cycle.release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(liveChained(), before);
}

} // namespace
