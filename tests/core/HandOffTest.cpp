// The hand-off queue between worker threads and the delivering thread: entries run in posting
// order on the thread that delivers, one wake a batch; a closed source's entries never run and
// its waiting worker is released; a failing entry is logged and the batch goes on. The same work
// posted while it waits merges into it, so a worker faster than its deliveries keeps one entry
// waiting; and a delivery ends after a slice of time, asking for the next wake for the rest.
#include "core/HandOff.h"

#include "support/EndsInTime.h"
#include "support/FatalLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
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

TEST_F(HandOffTest, EntriesPostedDuringADeliveryWaitForTheNextWake)
{
    HandOff::Source source(queue);
    struct Reposting {
        HandOff::Source* source;
        Item next;
    } reposting{&source, {&recorder, 2}};
    Item first{&recorder, 1};
    source.post(record, &first);
    source.post([](void* target) {
        auto* self = static_cast<Reposting*>(target);
        self->source->post(record, &self->next);
    }, &reposting);
    EXPECT_EQ(queue->deliver(), 2u);
    EXPECT_EQ(recorder.seen, std::vector<int>{1});
    EXPECT_EQ(wakes.load(), 2) << "the entry posted meanwhile woke again";
    EXPECT_EQ(queue->deliver(), 1u);
    EXPECT_EQ(recorder.seen, (std::vector<int>{1, 2}));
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

TEST_F(HandOffTest, TheSameWorkPostedWhileItWaitsMergesIntoItUpToTheSourcesLimit)
{
    HandOff::Source source(queue);
    Item item{&recorder, 1};
    Item other{&recorder, 2};
    // A worker far faster than the deliveries: however many posts, one entry waits.
    std::thread worker([&] {
        for (int i = 0; i < 10000; ++i)
            EXPECT_TRUE(source.post(record, &item));
    });
    worker.join();
    EXPECT_EQ(queue->pendingCount(), 1u);
    EXPECT_EQ(queue->deliver(), 1u);
    EXPECT_EQ(recorder.seen, std::vector<int>{1});
    // With a limit, the waiting entry holds that many runs; other work queues behind it.
    source.setMergeLimit(3);
    for (int i = 0; i < 10; ++i)
        source.post(record, &item);
    source.post(record, &other);
    source.post(record, &item);
    EXPECT_EQ(queue->pendingCount(), 3u);
    EXPECT_EQ(queue->deliver(), 5u);
    EXPECT_EQ(recorder.seen, (std::vector<int>{1, 1, 1, 1, 2, 1}));
}

TEST_F(HandOffTest, AClosedSourceDiscardsTheRunsStillMergedInItsEntry)
{
    HandOff::Source source(queue);
    source.setMergeLimit(10);
    for (int i = 0; i < 10; ++i)
        source.post([](void* target) { static_cast<HandOff::Source*>(target)->close(); }, &source);
    EXPECT_EQ(queue->deliver(), 1u);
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
