// HandOff: the turns of the sources of work that reach the network from outside a network run:
// a clock (a timer, a clock generator, the attitude bench: a worker thread) and a script sink.
// None of them emits or fires itself: the network has one thread delivering tokens at a time,
// the user-interface thread. A source posts a run (a function, its target and maybe a value) on
// the engine's hand-off queue; the first post of a batch wakes the user-interface thread once
// (the wake function: the engine manager has its next idle pass deliver), and deliver runs the
// waiting runs in posting order, so each source gets its turn in the order its runs came. While
// a run is under way with other sources' runs waiting, a wake stays asked for: a loop the run
// opens (a box, whose idle passes deliver only once woken) delivers them, though the wake that
// brought them was taken by the delivery under way.
//
// What is never dropped: a data source's runs (a script sink's: each token that reached its
// input, whoever sent it). Each of them runs once, in posting order, however slow its run, the
// network or the machine; what waits of them grows only with what was sent.
//
// What a clock may skip: its own ticks, when the page cannot keep up, and nothing else. The
// work a tick causes counts as the clock's: a run posted by the delivering thread while a run
// of the clock, or a run such a run caused, is under way, is caused by that clock (not one that
// an idle pass of a loop the run opened posts: see OutsideRuns), and a clock's next tick waits
// while work its last tick caused still waits. Its ticks then pile up,
// and what a clock has waiting of them is bounded by time: when a tick is posted while the
// clock's ticks wait, its waiting ticks keep those posted within catchUp of the newest, and no
// more than its own runs take in catchUp (by the time its last run, or the run under way, took;
// at least one), the newest in the places of the oldest. So a slow handler slows its clock,
// every value the clock's ticks make reaches that handler, and memory stays flat.
//
// A source is never re-entered: while one of its runs is under way (a handler's box open, whose
// loop delivers), its later runs wait, and come in order after it returns; the other sources'
// runs are delivered meanwhile (displays and other clocks move behind the box). While a
// source's run is under way, its runs that a clock's tick posted directly (not through a script)
// merge into its newest waiting run of the same work and clock, and do not hold that clock
// back: one box neither stops the page's clocks nor keeps their ticks. A run of the source
// itself (runInTurn) that is asked for while its run is under way waits in turn as well, so a
// handler started outside the queue is never run twice at once either. A delivery runs for one
// slice of time at most: what is left asks for another wake, so that input, painting, timers
// and quit requests have their turn on the delivering thread between slices.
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
    // What a source's runs are: data (never dropped) or a clock's ticks (may be skipped).
    enum class Kind { data, clock };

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
    // How much of its ticks a clock may have waiting (see above): a moment of a busy
    // user-interface thread (a paint, a refresh pass) loses no tick; a longer hold skips. On the
    // platform clock, which the test clock drives in tests.
    static constexpr std::chrono::milliseconds catchUp{50};

    // Runs the waiting runs in posting order on the calling thread (the user-interface thread,
    // from any of its loops): those posted before this call began, and those the calling thread
    // posts meanwhile; other threads' later posts wait for the next wake. A run whose source has
    // a run under way, and a clock's tick while work its last tick caused waits, are left
    // waiting in their places. Stops once it has run for a slice (after the run under way):
    // what is left asks for the next wake at once. Answers how many runs it made.
    // A failure a run throws goes to the fatal log and the delivery goes on.
    size_t deliver();
    // Runs waiting (for tests).
    size_t pendingCount();

    class Source;
    class OutsideRuns;

private:
    struct SourceState {
        Kind kind = Kind::data;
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
        // A clock: its caused runs waiting that hold its next tick back.
        size_t causedWaiting = 0;
        // Its waiting runs that a clock caused: counted in that clock's causedWaiting, and not
        // (while its own run is under way).
        size_t countedCaused = 0;
        size_t heldCaused = 0;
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
        std::shared_ptr<SourceState> cause;   // the clock whose tick caused it, if any
        bool counted = false;        // counted in the cause's causedWaiting
        bool direct = false;         // posted by the cause's own tick (may merge behind a box)

        bool sameWork(const Entry& other) const
        {
            return deliver == other.deliver && deliverValue == other.deliverValue && target == other.target;
        }
    };

    bool post(const std::shared_ptr<SourceState>& source, Entry entry, uint64_t* ticket);
    // Runs the entry at once as the source's run when the source has none under way or waiting,
    // else posts it.
    bool runInTurn(std::shared_ptr<SourceState> source, Entry entry);
    // Marks the source's run as begun / ended on the calling thread, under the lock; end stores
    // what the run took.
    void beginRunLocked(SourceState& source);
    void endRunLocked(SourceState& source, uint64_t ticket);
    bool postLocked(const std::shared_ptr<SourceState>& source, Entry entry, uint64_t* ticket);
    // Counts a caused entry in its clock (counted), or as held behind its source's run.
    static void countLocked(Entry& entry, bool counted);
    // Takes an entry leaving the queue out of those counts.
    static void forgetLocked(Entry& entry);
    // Counts the source's caused waiting entries in their clocks, or holds them.
    void recountLocked(SourceState& source, bool counted);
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
    // The clock that caused the run under way on the delivering thread, and whether that run is
    // the clock's own tick.
    std::shared_ptr<SourceState> m_runCause;
    bool m_runDirect = false;
    Wake m_wake;
};

// A source's way into the queue; made and closed by its processor. Open when made.
class HandOff::Source {
public:
    explicit Source(std::shared_ptr<HandOff> queue = HandOff::engine(), Kind kind = Kind::data);
    explicit Source(Kind kind) : Source(HandOff::engine(), kind) {}
    ~Source() { close(); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Queues deliver(target) (a clock's within its bound, see above); false (nothing queued)
    // once closed. From any thread.
    bool post(Deliver deliver, void* target);
    // The same, the run carrying a value.
    bool post(DeliverValue deliver, void* target, std::any value);
    // Runs deliver(target, value) at once as the source's run when none of its runs is under way
    // or waiting, else posts it to come in its turn; false once closed. On the delivering thread.
    bool runInTurn(DeliverValue deliver, void* target, std::any value);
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

// What the calling thread does while one lives is no run's work: an idle pass of a loop that a
// run opened (a box's) does the page's own work (a starter, an idle step, commands other threads
// queued), which no clock's tick caused, even when one caused the run whose box is open. Nests;
// on the delivering thread it takes effect, elsewhere it does nothing.
class HandOff::OutsideRuns {
public:
    explicit OutsideRuns(HandOff& queue);
    ~OutsideRuns();
    OutsideRuns(const OutsideRuns&) = delete;
    OutsideRuns& operator=(const OutsideRuns&) = delete;

private:
    HandOff& m_queue;
    bool m_inRun = false;
    std::shared_ptr<SourceState> m_runCause;
    bool m_runDirect = false;
};

} // namespace vn
