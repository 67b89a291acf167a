// HandOff: the turns of the sources of work that reach the network from outside a network run:
// a worker thread (a timer, a clock, a bench) and a script sink. None of them emits or fires
// itself: the network has one thread delivering tokens at a time, the user-interface thread. A
// source posts a run (a function, its target and maybe a value) on the engine's hand-off queue;
// the first post of a batch wakes the user-interface thread once (the wake function: the engine
// manager has its next idle pass deliver), and deliver runs the waiting runs in posting order, so
// each source gets its turn in the order its runs came. A busy user-interface thread delays runs;
// it loses one only as said below.
//
// What a source has waiting is bounded by time, not by a count: when the same work is posted
// again while the source's runs of it wait, its waiting runs keep those posted within catchUp of
// the newest, and no more than the source's own runs take in catchUp (by the time its last run,
// or the run under way, took; at least one). The newest values are kept, in the places of the
// oldest, so a source faster than its network keeps its first place and skips what it cannot
// deliver, and memory stays flat, while a source whose network keeps up loses nothing.
//
// A source is never re-entered: while one of its runs is under way (a handler's box open, whose
// loop delivers), its later runs wait, and come after it returns; the other sources' runs are
// delivered meanwhile. And deliver runs for one slice of time at most: what is left asks for
// another wake, so that input, painting, timers and quit requests have their turn on the
// delivering thread between slices.
//
// Life: a run points at its target without holding it. Each source posts through a Source;
// closing it (on stop, unplugging, destruction, on any thread) discards its runs not yet
// delivered, refuses later posts and releases a worker waiting in postAndWait, so no run outlives
// its target and a thread that ends a worker never waits for one that waits for it. No lock is
// held while a run runs.
#pragma once

#include <any>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vn {

class HandOff {
public:
    using Deliver = void (*)(void* target);
    // A run that carries its post's value (a script sink's token value).
    using DeliverValue = void (*)(void* target, std::any& value);
    using Wake = std::function<void()>;

    HandOff() = default;
    HandOff(const HandOff&) = delete;
    HandOff& operator=(const HandOff&) = delete;

    // The engine's queue, woken through the engine manager while one exists (Vandrel.cpp).
    static const std::shared_ptr<HandOff>& engine();

    // What wakes the delivering thread: called, under the queue's lock, by the post that finds no
    // wake pending. Null: runs wait. Set with runs waiting, it is called at once.
    void setWake(Wake wake);

    // How long one delivery runs at most before the delivering thread's other work has a turn:
    // short beside what a person notices, long beside one pass of the message loop.
    static constexpr std::chrono::milliseconds slice{20};
    // How much of one work a source may have waiting (see above): a moment of a busy
    // user-interface thread (a paint, a refresh pass) loses nothing; a longer hold skips. On the
    // platform clock, which the test clock drives in tests.
    static constexpr std::chrono::milliseconds catchUp{50};

    // Runs the waiting runs in posting order on the calling thread (the user-interface thread,
    // from any of its loops): those posted before this call began, and those the calling thread
    // posts meanwhile; other threads' later posts wait for the next wake. A run whose source has
    // a run under way is left waiting in its place. Stops once it has run for a slice (after the
    // run under way): what is left asks for the next wake at once. Answers how many runs it made.
    // A failure a run throws goes to the fatal log and the delivery goes on.
    size_t deliver();
    // Runs waiting (for tests).
    size_t pendingCount();

    class Source;

private:
    struct SourceState {
        bool open = true;
        uint64_t posted = 0;         // the tickets given
        uint64_t finished = 0;       // the last ticket delivered or dropped (all, once closed)
        std::thread::id deliveringOn; // the thread running a run of the source now, if any
        uint64_t runStarted = 0;     // on the platform clock, in nanoseconds
        uint64_t lastRun = 0;        // how long its last run took, in nanoseconds
        std::deque<uint64_t> waiting; // the sequences of its waiting runs, oldest first
        size_t sameWorkRuns = 0;     // how many of the newest waiting runs are of one work
        Deliver lastDeliver = nullptr; // that work
        DeliverValue lastDeliverValue = nullptr;
        void* lastTarget = nullptr;
    };
    struct Entry {
        uint64_t sequence = 0;
        Deliver deliver = nullptr;
        DeliverValue deliverValue = nullptr;
        void* target = nullptr;
        std::any value;
        uint64_t postedAt = 0;       // on the platform clock, in nanoseconds
        uint64_t ticket = 0;
        bool joins = false;          // posted by the delivering thread while it delivers
        std::shared_ptr<SourceState> source;

        bool sameWork(const Entry& other) const
        {
            return deliver == other.deliver && deliverValue == other.deliverValue && target == other.target;
        }
    };

    bool post(const std::shared_ptr<SourceState>& source, Entry entry, uint64_t* ticket);
    void waitFinished(const std::shared_ptr<SourceState>& source, uint64_t ticket);
    void close(const std::shared_ptr<SourceState>& source);
    void open(const std::shared_ptr<SourceState>& source);
    // The waiting entry of that sequence, if any (entries are kept in sequence order).
    std::deque<Entry>::iterator find(uint64_t sequence);
    // Bounds the source's newest runs of one work (see above), under the lock.
    void trimLocked(SourceState& source, uint64_t now);
    // The first entry this delivery may run, or the end.
    std::deque<Entry>::iterator nextRunnable(uint64_t end);
    // Called under the lock with runs left: asks for a wake unless one is pending.
    void wakeLocked();

    std::mutex m_mutex;
    std::condition_variable m_finished;   // a run was delivered or dropped, a source closed
    std::deque<Entry> m_entries;
    uint64_t m_nextSequence = 0;
    bool m_wakePending = false;
    int m_deliveries = 0;                 // deliveries under way (they nest, on one thread)
    std::thread::id m_deliveringThread;
    Wake m_wake;
};

// A source's way into the queue; made and closed by its processor. Open when made.
class HandOff::Source {
public:
    explicit Source(std::shared_ptr<HandOff> queue = HandOff::engine());
    ~Source() { close(); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Queues deliver(target), within the source's bound (see above); false (nothing queued)
    // once closed. From any thread.
    bool post(Deliver deliver, void* target);
    // The same, the run carrying a value.
    bool post(DeliverValue deliver, void* target, std::any value);
    // As post, then waits until that run was delivered or the source closed; for a worker that
    // paces itself on its emissions. Never from the delivering thread.
    bool postAndWait(Deliver deliver, void* target);
    // Discards the runs not yet delivered, refuses posts and releases postAndWait. A run of the
    // source under way on another thread is waited for (what the processor owns may then go);
    // from its own run it returns at once. From any thread.
    void close() { m_queue->close(m_state); }
    // Accepts posts again (a restarted worker).
    void open() { m_queue->open(m_state); }

private:
    std::shared_ptr<HandOff> m_queue;
    std::shared_ptr<SourceState> m_state;
};

} // namespace vn
