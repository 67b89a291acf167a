// The hand-off queue between the sources (worker threads, script sinks) and the delivering
// thread: runs go in posting order on the thread that delivers, one wake a batch; a closed
// source's runs never run and its waiting worker is released; a failing run is logged and the
// delivery goes on. A data source's runs all run, in order, however slow; what a clock has
// waiting of its ticks is bounded by time (its posts' span and what its own runs take), the
// newest kept in the oldest places, and its next tick waits while work its last tick caused
// waits; a source is never re-entered while its run is under way (behind it, only a tick's own
// runs merge), and the other sources' runs waiting behind it run in a box it opens; and a
// delivery ends after a slice of time, asking for the next wake for the rest.
#include "core/HandOff.h"

#include "platform/sys/Clock.h"
#include "support/EndsInTime.h"
#include "support/FatalLogCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vn {
namespace {

struct Recorder {
    std::vector<int> seen;
    std::thread::id thread;
};

struct Item {
    Recorder* recorder;
    int value;
};

void record(void* target)
{
    auto* item = static_cast<Item*>(target);
    item->recorder->seen.push_back(item->value);
    item->recorder->thread = std::this_thread::get_id();
}

class HandOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        queue->setWake([this] { ++wakes; });
    }
    std::shared_ptr<HandOff> queue = std::make_shared<HandOff>();
    std::atomic<int> wakes{0};
    Recorder recorder;
};

TEST_F(HandOffTest, AWorkersEntriesRunInOrderOnTheDeliveringThreadAfterOneWake)
{
    HandOff::Source source(queue);
    std::vector<Item> items;
    for (int i = 0; i < 100; ++i)
        items.push_back({&recorder, i});
    std::thread worker([&] {
        for (Item& item : items)
            EXPECT_TRUE(source.post(record, &item));
    });
    worker.join();
    EXPECT_TRUE(recorder.seen.empty()) << "nothing runs on the worker";
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_EQ(queue->deliver(), 100u);
    EXPECT_EQ(recorder.thread, std::this_thread::get_id());
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        expected.push_back(i);
    EXPECT_EQ(recorder.seen, expected);
    EXPECT_EQ(queue->deliver(), 0u);
}

TEST_F(HandOffTest, RunsTheDeliveringThreadPostsJoinTheDeliveryAndAnotherThreadsWaitForTheNextWake)
{
    HandOff::Source source(queue);
    HandOff::Source worker(queue);
    // The delivering thread's run posts the next run, which records and then has a worker post:
    // the worker's thread, slow to start on a busy machine or a sanitizer's build, runs in the
    // delivery's last run, so the slice's end after it leaves nothing of this delivery waiting.
    struct Reposting {
        HandOff::Source* source;
        HandOff::Source* worker;
        Item second;
        Item fromWorker;
    } reposting{&source, &worker, {&recorder, 2}, {&recorder, 3}};
    Item first{&recorder, 1};
    source.post(record, &first);
    source.post([](void* target) {
        auto* self = static_cast<Reposting*>(target);
        self->source->post([](void* target) {
            auto* self = static_cast<Reposting*>(target);
            record(&self->second);
            std::thread([self] { self->worker->post(record, &self->fromWorker); }).join();
        }, self);
    }, &reposting);
    EXPECT_EQ(queue->deliver(), 3u);
    EXPECT_EQ(recorder.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(wakes.load(), 2) << "the worker's run posted meanwhile woke again";
    EXPECT_EQ(queue->deliver(), 1u);
    EXPECT_EQ(recorder.seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(HandOffTest, ClosingDiscardsTheSourcesEntriesOnlyAndRefusesPostsUntilOpened)
{
    HandOff::Source closing(queue);
    HandOff::Source other(queue);
    Item a{&recorder, 1}, b{&recorder, 2}, c{&recorder, 3};
    closing.post(record, &a);
    other.post(record, &b);
    closing.post(record, &a);
    closing.close();
    EXPECT_FALSE(closing.post(record, &a));
    EXPECT_EQ(queue->pendingCount(), 1u);
    EXPECT_EQ(queue->deliver(), 1u);
    EXPECT_EQ(recorder.seen, std::vector<int>{2});
    closing.open();
    EXPECT_TRUE(closing.post(record, &c));
    queue->deliver();
    EXPECT_EQ(recorder.seen, (std::vector<int>{2, 3}));
}

TEST_F(HandOffTest, AnEntryThatClosesItsSourceDiscardsTheRestOfItsBatch)
{
    HandOff::Source source(queue);
    Item later{&recorder, 2};
    source.post([](void* target) { static_cast<HandOff::Source*>(target)->close(); }, &source);
    source.post(record, &later);
    EXPECT_EQ(queue->deliver(), 1u);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(HandOffTest, AWaitingWorkerReturnsOnceDeliveredOrOnceClosed)
{
    auto source = std::make_shared<HandOff::Source>(queue);
    auto delivered = std::make_shared<std::atomic<int>>(0);
    std::thread worker([source, delivered] {
        source->postAndWait([](void* count) { ++*static_cast<std::atomic<int>*>(count); }, delivered.get());
        // Released by the close: it returns, never delivered.
        source->postAndWait([](void* count) { ++*static_cast<std::atomic<int>*>(count); }, delivered.get());
    });
    while (queue->pendingCount() == 0)
        std::this_thread::yield();
    EXPECT_EQ(queue->deliver(), 1u);
    while (queue->pendingCount() == 0)
        std::this_thread::yield();
    EXPECT_TRUE(testing::endsInTime([source] { source->close(); }));
    EXPECT_TRUE(testing::endsInTime([&worker] { worker.join(); })) << "the close released the worker";
    EXPECT_EQ(delivered->load(), 1);
    EXPECT_EQ(queue->deliver(), 0u);
}

TEST_F(HandOffTest, AFailingEntryIsLoggedAndTheBatchGoesOn)
{
    testing::FatalLogCapture log;
    HandOff::Source source(queue);
    Item after{&recorder, 7};
    source.post([](void*) { throw std::runtime_error("entry failed"); }, nullptr);
    source.post(record, &after);
    // Both run, though maybe not in one slice: a failure logged on a busy machine can take the
    // whole of it.
    size_t ran = 0;
    while (size_t now = queue->deliver())
        ran += now;
    EXPECT_EQ(ran, 2u);
    EXPECT_EQ(recorder.seen, std::vector<int>{7});
    EXPECT_NE(log.text().find("entry failed"), std::string::npos) << log.text();
}

TEST_F(HandOffTest, WithoutAWakeEntriesWaitAndTheWakeSetLaterRunsAtOnce)
{
    queue->setWake(nullptr);
    HandOff::Source source(queue);
    Item item{&recorder, 1};
    source.post(record, &item);
    EXPECT_EQ(wakes.load(), 0);
    queue->setWake([this] { ++wakes; });
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_EQ(queue->deliver(), 1u);
}

// On the test clock, which the queue's bounds follow.
class HandOffBounds : public HandOffTest {
protected:
    void SetUp() override
    {
        HandOffTest::SetUp();
        plat::TestClock::enable(1000);
    }
    void TearDown() override { plat::TestClock::disable(); }
    static void advance(std::chrono::milliseconds time) { plat::TestClock::advance(uint64_t(time.count())); }
    static void recordValue(void* target, std::any& value)
    {
        static_cast<HandOffBounds*>(target)->values.push_back(std::any_cast<int>(value));
    }
    size_t deliverAll()
    {
        size_t ran = 0;
        while (size_t now = queue->deliver())
            ran += now;
        return ran;
    }

    // The values of the value runs, as they were delivered.
    std::vector<int> values;
};

TEST_F(HandOffBounds, AllTheTicksOfOneMomentWaitHoweverMany)
{
    HandOff::Source source(queue, HandOff::Kind::clock);
    for (int i = 0; i < 10000; ++i)
        EXPECT_TRUE(source.post(recordValue, this, i));
    EXPECT_EQ(queue->pendingCount(), 10000u);
    EXPECT_EQ(deliverAll(), 10000u);
    ASSERT_EQ(values.size(), 10000u);
    EXPECT_EQ(values.back(), 9999);
}

TEST_F(HandOffBounds, TicksKeepTheCatchUpTimeBeforeTheNewestInTheOldestPlaces)
{
    HandOff::Source source(queue, HandOff::Kind::clock);
    HandOff::Source other(queue);
    Item otherItem{&recorder, -1};
    // A post each millisecond for 200 ms, another source's run posted after the first: the
    // newest 50 ms of posts wait, and the first place is still the source's.
    struct Seen {
        Item* item;
        std::vector<int>* values;
    } seen{&otherItem, &values};
    for (int i = 0; i < 200; ++i) {
        source.post(recordValue, this, i);
        if (i == 0)
            other.post([](void* target) {
                auto* self = static_cast<Seen*>(target);
                record(self->item);
                self->item->recorder->seen.push_back(int(self->values->size()));
            }, &seen);
        advance(std::chrono::milliseconds(1));
    }
    const size_t kept = size_t(HandOff::catchUp.count());
    EXPECT_EQ(queue->pendingCount(), kept + 1);
    EXPECT_EQ(queue->deliver(), kept + 1);
    ASSERT_EQ(values.size(), kept);
    EXPECT_EQ(values.front(), int(200 - kept)) << "the newest kept";
    EXPECT_EQ(values.back(), 199);
    EXPECT_EQ(recorder.seen, (std::vector<int>{-1, 1})) << "one run of the source before the other's";
    // Posts of one moment after a pause all wait again.
    advance(std::chrono::seconds(1));
    for (int i = 0; i < 3; ++i)
        source.post(recordValue, this, 1000 + i);
    EXPECT_EQ(queue->pendingCount(), 3u);
}

TEST_F(HandOffBounds, TicksWhileATickTakesLongKeepOneWaitingTheNewest)
{
    HandOff::Source source(queue, HandOff::Kind::clock);
    struct Slow {
        HandOffBounds* test;
        std::vector<int>* values;
        HandOff::Source* source;
        int posted = 0;
    } slow{this, &values, &source};
    // The first tick takes 30 ms, its clock posting ten more meanwhile: while the tick is short
    // they all wait; once it has taken more than half the catch-up time, one waits, the newest.
    source.post([](void* target, std::any& value) {
        auto* self = static_cast<Slow*>(target);
        self->values->push_back(std::any_cast<int>(value));
        for (int i = 0; i < 10; ++i) {
            advance(std::chrono::milliseconds(3));
            self->source->post(recordValue, self->test, ++self->posted);
        }
    }, &slow, 0);
    EXPECT_EQ(queue->deliver(), 2u);
    EXPECT_EQ(values, (std::vector<int>{0, 10}));
}

TEST_F(HandOffBounds, OnceATickTookLongWhatWaitsIsWhatItsTicksTakeInTheCatchUpTime)
{
    HandOff::Source source(queue, HandOff::Kind::clock);
    auto slow = [](void* target, std::any& value) {
        recordValue(target, value);
        advance(std::chrono::milliseconds(20));
    };
    for (int i = 0; i < 10; ++i)
        source.post(slow, this, i);
    // 20 ms a run: once the first has run, the catch-up time holds two; the newest two wait, the
    // others are dropped.
    EXPECT_EQ(deliverAll(), 3u);
    EXPECT_EQ(values, (std::vector<int>{0, 8, 9}));
}

TEST_F(HandOffBounds, OtherWorkOfTheSameClockIsNeverMergedAway)
{
    HandOff::Source source(queue, HandOff::Kind::clock);
    Item item{&recorder, 1};
    Item other{&recorder, 2};
    for (int i = 0; i < 100; ++i) {
        source.post(record, i % 2 ? &other : &item);
        advance(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(queue->pendingCount(), 100u);
}

// What a data source (a script sink) got: each value, its count and sum.
struct Got {
    std::vector<int> values;
    long long sum = 0;
};

void take(void* target, std::any& value)
{
    auto* got = static_cast<Got*>(target);
    got->values.push_back(std::any_cast<int>(value));
    got->sum += got->values.back();
}

std::vector<int> oneTo(int n)
{
    std::vector<int> all(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        all[size_t(i)] = i + 1;
    return all;
}

TEST_F(HandOffBounds, ADataSourcesRunsAllRunInOrderHoweverSlowTheyAre)
{
    HandOff::Source sink(queue);
    struct Slow {
        Got got;
        HandOff::Source* sink;
        int sent = 0;
    } slow{{}, &sink};
    // 2,000 values a millisecond apart, then each run takes 20 ms and sends two more while it runs
    // (a handler slower than what reaches it), up to 3,000.
    auto run = [](void* target, std::any& value) {
        auto* self = static_cast<Slow*>(target);
        take(&self->got, value);
        advance(std::chrono::milliseconds(20));
        for (int i = 0; i < 2 && self->sent < 3000; ++i)
            self->sink->post(+[](void* t, std::any& v) { take(&static_cast<Slow*>(t)->got, v); }, self, ++self->sent);
    };
    for (; slow.sent < 2000; advance(std::chrono::milliseconds(1)))
        EXPECT_TRUE(sink.post(run, &slow, ++slow.sent));
    EXPECT_EQ(queue->pendingCount(), 2000u);
    deliverAll();
    EXPECT_EQ(slow.got.values, oneTo(3000));
    EXPECT_EQ(slow.got.sum, 3000LL * 3001 / 2);
}

// A clock whose tick counts and sends the count into a sink whose run takes 30 ms, the clock
// ticking every 10 ms meanwhile (300 ticks).
struct ClockIntoSlowSink {
    explicit ClockIntoSlowSink(std::shared_ptr<HandOff> queue)
        : queue(queue), clock(queue, HandOff::Kind::clock), sink(queue)
    {
    }
    void postTick()
    {
        ++ticksPosted;
        clock.post(tick, this);
        mostWaiting = std::max(mostWaiting, queue->pendingCount());
    }
    static void tick(void* target)
    {
        auto* page = static_cast<ClockIntoSlowSink*>(target);
        ++page->ticksRun;
        page->sink.post(handle, page, ++page->count);
    }
    static void handle(void* target, std::any& value)
    {
        auto* page = static_cast<ClockIntoSlowSink*>(target);
        take(&page->got, value);
        for (int i = 0; i < 3 && page->ticksPosted < 300; ++i) {
            plat::TestClock::advance(10);
            page->postTick();
        }
    }

    std::shared_ptr<HandOff> queue;
    HandOff::Source clock;
    HandOff::Source sink;
    int count = 0;
    int ticksPosted = 0;
    int ticksRun = 0;
    size_t mostWaiting = 0;
    Got got;
};

TEST_F(HandOffBounds, AClocksTickWaitsWhileWorkItsLastTickCausedWaitsAndEveryCountArrives)
{
    ClockIntoSlowSink page(queue);
    page.postTick();
    deliverAll();
    // Every count reached the sink, once, in order; the clock ticked at the sink's pace.
    EXPECT_EQ(page.got.values, oneTo(page.count));
    EXPECT_EQ(page.ticksRun, page.count);
    EXPECT_LT(page.count, 120) << "of " << page.ticksPosted << " ticks";
    EXPECT_GT(page.count, 90);
    // What waited: the ticks of the catch-up time, and the sink's run.
    EXPECT_LE(page.mostWaiting, size_t(HandOff::catchUp / std::chrono::milliseconds(10)) + 2);
    EXPECT_EQ(queue->pendingCount(), 0u);
}

// A sink's run opens a box (a loop that delivers): the clock that caused it ticks on behind it;
// the runs its ticks send the sink merge into the newest, a script's send waits in order.
struct ClockBehindABox {
    explicit ClockBehindABox(std::shared_ptr<HandOff> queue)
        : queue(queue), clock(queue, HandOff::Kind::clock), sink(queue)
    {
    }
    static void tick(void* target)
    {
        auto* page = static_cast<ClockBehindABox*>(target);
        ++page->ticksRun;
        page->sink.post(handle, page, ++page->count);
    }
    static void handle(void* target, std::any& value)
    {
        auto* page = static_cast<ClockBehindABox*>(target);
        take(&page->got, value);
        ++page->depth;
        page->mostDepth = std::max(page->mostDepth, page->depth);
        if (!page->opened) {
            page->opened = true;
            for (int i = 0; i < 20; ++i) {
                page->clock.post(tick, page);
                while (page->queue->deliver() != 0) {
                }
                if (i == 9)
                    page->sink.post(handle, page, 1000);
                page->mostWaiting = std::max(page->mostWaiting, page->queue->pendingCount());
            }
        }
        --page->depth;
    }

    std::shared_ptr<HandOff> queue;
    HandOff::Source clock;
    HandOff::Source sink;
    int count = 0;
    int ticksRun = 0;
    int depth = 0;
    int mostDepth = 0;
    bool opened = false;
    size_t mostWaiting = 0;
    Got got;
};

TEST_F(HandOffTest, BehindAHandlersBoxItsClockTicksOnItsTicksRunsMergeAndAScriptsSendWaitsInOrder)
{
    ClockBehindABox page(queue);
    page.clock.post(ClockBehindABox::tick, &page);
    while (queue->deliver() != 0) {
    }
    EXPECT_EQ(page.ticksRun, 21) << "the clock stopped behind the box";
    EXPECT_EQ(page.got.values, (std::vector<int>{1, 11, 1000, 21}));
    EXPECT_EQ(page.mostDepth, 1) << "the handler ran inside itself";
    EXPECT_LE(page.mostWaiting, 3u) << "two merged runs and the script's between";
    EXPECT_EQ(queue->pendingCount(), 0u);
}

// A run of its own source started outside the queue (a tab strip's selection): at once when the
// source is idle; while it runs (its box open), one asked for by a tick waits, and runs after it.
struct OwnTurns {
    explicit OwnTurns(std::shared_ptr<HandOff> queue) : queue(queue), strip(queue), clock(queue, HandOff::Kind::clock) {}
    static void fire(void* target, std::any& value)
    {
        auto* turns = static_cast<OwnTurns*>(target);
        ++turns->depth;
        turns->mostDepth = std::max(turns->mostDepth, turns->depth);
        turns->seen.push_back(std::any_cast<int>(value));
        if (turns->seen.size() == 1) {
            turns->clock.post(select, turns);
            while (turns->queue->deliver() != 0) {
            }
            turns->waitingInTheBox = turns->queue->pendingCount();
        }
        --turns->depth;
    }
    static void select(void* target)
    {
        auto* turns = static_cast<OwnTurns*>(target);
        EXPECT_TRUE(turns->strip.runInTurn(fire, turns, 2));
    }

    std::shared_ptr<HandOff> queue;
    HandOff::Source strip;
    HandOff::Source clock;
    std::vector<int> seen;
    int depth = 0;
    int mostDepth = 0;
    size_t waitingInTheBox = 0;
};

TEST_F(HandOffTest, ARunInTurnRunsAtOnceWhenItsSourceIsIdleAndWaitsForItsOwnRunUnderWay)
{
    OwnTurns turns(queue);
    EXPECT_TRUE(turns.strip.runInTurn(OwnTurns::fire, &turns, 1));
    EXPECT_EQ(turns.seen, (std::vector<int>{1}));
    EXPECT_EQ(turns.waitingInTheBox, 1u);
    EXPECT_EQ(queue->pendingCount(), 1u);
    EXPECT_EQ(queue->deliver(), 1u);
    EXPECT_EQ(turns.seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(turns.strip.runInTurn(OwnTurns::fire, &turns, 3));
    EXPECT_EQ(turns.seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(turns.mostDepth, 1);
    turns.strip.close();
    EXPECT_FALSE(turns.strip.runInTurn(OwnTurns::fire, &turns, 4));
}

TEST_F(HandOffTest, AClosedSourceDiscardsItsRunsStillWaiting)
{
    HandOff::Source source(queue);
    for (int i = 0; i < 10; ++i)
        source.post([](void* target) { static_cast<HandOff::Source*>(target)->close(); }, &source);
    EXPECT_EQ(queue->deliver(), 1u);
    EXPECT_EQ(queue->pendingCount(), 0u);
}

// A's run opens a "box": a loop that delivers, as a modal loop's idle passes do. B's run posted
// meanwhile runs inside it; A's own wait for its return, then run in the same delivery.
struct Box {
    std::shared_ptr<HandOff> queue;
    HandOff::Source* a;
    HandOff::Source* b;
    std::vector<std::string> seen;
    int depth = 0;
};

void seenB(void* target)
{
    auto* box = static_cast<Box*>(target);
    box->seen.push_back("b" + std::to_string(box->depth));
}

void runA(void* target)
{
    auto* box = static_cast<Box*>(target);
    box->seen.push_back("a" + std::to_string(box->depth));
    if (box->seen.size() > 1)
        return;
    ++box->depth;
    box->a->post(runA, box);
    box->b->post(seenB, box);
    while (box->queue->deliver() != 0) {
    }
    --box->depth;
}

TEST_F(HandOffTest, ASourceIsNeverReenteredWhileItsRunIsUnderWayAndTheOthersGoOn)
{
    HandOff::Source a(queue);
    HandOff::Source b(queue);
    Box box{queue, &a, &b, {}};
    a.post(runA, &box);
    queue->deliver();
    EXPECT_EQ(box.seen, (std::vector<std::string>{"a0", "b1", "a0"}));
    EXPECT_EQ(queue->pendingCount(), 0u);
}

// A handler's box whose loop delivers as the manager's idle passes do: only once a wake asked for
// it. The handler's run, a clock's tick and a display's run all waited when the delivery began
// (the later two posted after the wake the first asked for): the tick and the display run behind
// the box, and the clock, whose worker posts its next tick once its last one ran, ticks on there.
struct BoxAheadOfItsBatch {
    BoxAheadOfItsBatch(std::shared_ptr<HandOff> queue, std::atomic<int>& wakes)
        : queue(queue), wakes(wakes), sink(queue), clock(queue, HandOff::Kind::clock), display(queue)
    {
    }
    // One idle pass: a delivery when a wake came since the last one.
    void idlePass()
    {
        if (wakes.load() == wakesTaken)
            return;
        wakesTaken = wakes.load();
        queue->deliver();
    }
    static void openBox(void* target)
    {
        auto* page = static_cast<BoxAheadOfItsBatch*>(target);
        page->boxOpen = true;
        for (int pass = 0; pass < 50; ++pass) {
            if (page->ticks == page->ticksPosted && page->ticksPosted < 3) {
                page->clock.post(tick, page);
                ++page->ticksPosted;
            }
            page->idlePass();
        }
        page->boxOpen = false;
    }
    static void tick(void* target)
    {
        auto* page = static_cast<BoxAheadOfItsBatch*>(target);
        ++page->ticks;
        page->ticksBehindTheBox += page->boxOpen ? 1 : 0;
    }
    static void show(void* target)
    {
        auto* page = static_cast<BoxAheadOfItsBatch*>(target);
        page->shownBehindTheBox = page->boxOpen;
        ++page->shown;
    }

    std::shared_ptr<HandOff> queue;
    std::atomic<int>& wakes;
    HandOff::Source sink;
    HandOff::Source clock;
    HandOff::Source display;
    int wakesTaken = 0;
    bool boxOpen = false;
    int ticksPosted = 0;
    int ticks = 0;
    int ticksBehindTheBox = 0;
    int shown = 0;
    bool shownBehindTheBox = false;
};

TEST_F(HandOffTest, RunsWaitingBehindARunThatOpensABoxRunInTheBoxsLoop)
{
    BoxAheadOfItsBatch page(queue, wakes);
    page.sink.post(BoxAheadOfItsBatch::openBox, &page);
    page.clock.post(BoxAheadOfItsBatch::tick, &page);
    page.ticksPosted = 1;
    page.display.post(BoxAheadOfItsBatch::show, &page);
    EXPECT_EQ(wakes.load(), 1) << "one wake for the batch";
    for (int pass = 0; pass < 5; ++pass)
        page.idlePass();
    EXPECT_EQ(page.ticksBehindTheBox, 3) << "the clock stopped behind the box (" << page.ticks << " ticks in all)";
    EXPECT_EQ(page.ticks, 3);
    EXPECT_TRUE(page.shownBehindTheBox) << "the display waited for the box";
    EXPECT_EQ(page.shown, 1);
    EXPECT_EQ(queue->pendingCount(), 0u);
}

// A clock's tick sends a handler a run that opens a box. In the box's loop the clock's worker
// posts the next tick, then an idle pass (a starter firing, say) sends another sink a run: the
// page's own work, not the tick's, so the tick does not wait for it. A run the box's handler
// itself sends after the third tick was posted is the first tick's work: that tick waits for it.
struct IdlePassInATicksBox {
    struct Run {
        IdlePassInATicksBox* page;
        std::string name;
    };
    explicit IdlePassInATicksBox(std::shared_ptr<HandOff> queue)
        : queue(queue), clock(queue, HandOff::Kind::clock), handler(queue), starter(queue), sink(queue)
    {
    }
    static void tick(void* target)
    {
        auto* page = static_cast<IdlePassInATicksBox*>(target);
        page->seen.push_back("tick" + std::to_string(++page->ticks));
        if (page->ticks == 1)
            page->handler.post(openBox, page);
    }
    static void openBox(void* target)
    {
        auto* page = static_cast<IdlePassInATicksBox*>(target);
        page->seen.push_back("box");
        page->clock.post(tick, page);
        {
            HandOff::OutsideRuns idlePass(*page->queue);
            page->starter.post(seenRun, &page->started);
        }
        while (page->queue->deliver() != 0) {
        }
        page->clock.post(tick, page);
        page->sink.post(seenRun, &page->sent);
        while (page->queue->deliver() != 0) {
        }
    }
    static void seenRun(void* target)
    {
        const auto* run = static_cast<const Run*>(target);
        run->page->seen.push_back(run->name);
    }

    std::shared_ptr<HandOff> queue;
    HandOff::Source clock;
    HandOff::Source handler;
    HandOff::Source starter;
    HandOff::Source sink;
    Run started{this, "started"};
    Run sent{this, "sent"};
    int ticks = 0;
    std::vector<std::string> seen;
};

TEST_F(HandOffTest, WhatAnIdlePassInATicksBoxPostsIsNotTheTicksWork)
{
    IdlePassInATicksBox page(queue);
    page.clock.post(IdlePassInATicksBox::tick, &page);
    while (queue->deliver() != 0) {
    }
    EXPECT_EQ(page.seen, (std::vector<std::string>{"tick1", "box", "tick2", "started", "sent", "tick3"}));
    EXPECT_EQ(queue->pendingCount(), 0u);
}

TEST_F(HandOffTest, ADeliveryEndsAfterASliceAndWakesForTheRest)
{
    HandOff::Source source(queue);
    // Entries that each take half a slice.
    auto slow = [](void*) {
        const auto end = std::chrono::steady_clock::now() + HandOff::slice / 2;
        while (std::chrono::steady_clock::now() < end) {
        }
    };
    std::vector<int> targets(12);
    for (int& target : targets)
        source.post(slow, &target);
    EXPECT_EQ(wakes.load(), 1);
    const size_t first = queue->deliver();
    EXPECT_GE(first, 1u);
    EXPECT_LE(first, 2u) << "ran past its slice";
    EXPECT_EQ(wakes.load(), 2) << "the rest asked for the next wake";
    size_t all = first;
    for (int pass = 0; pass < 12 && all < targets.size(); ++pass)
        all += queue->deliver();
    EXPECT_EQ(all, targets.size());
    EXPECT_EQ(queue->pendingCount(), 0u);
}

} // namespace
} // namespace vn
