// HandOff: how a worker thread (a timer, a clock, a bench) gets its emissions into the network.
// It never emits itself: the network has one thread delivering tokens at a time, the
// user-interface thread. A worker posts an entry (a function and its target) on the engine's
// hand-off queue; the first entry of a batch wakes the user-interface thread once (the wake
// function: the engine manager has its next idle pass deliver), and deliver runs the batch in
// posting order. A busy user-interface thread delays entries, it never loses or doubles one,
// except where a source asks for merging.
//
// Nothing may starve behind the deliveries or grow without bound: a post that finds the
// source's last entry (the same function and target) still waiting merges into it, one more run
// of that entry up to the source's merge limit (1 by default; a timer holds the ticks of a short
// catch-up time) and none beyond, so a worker faster than its network keeps one entry waiting
// and skips what it cannot deliver. And deliver runs for one slice of time at most: what is left
// asks for another wake, so that input, painting, timers and quit requests have their turn on
// the delivering thread between slices.
//
// Life: an entry points at its processor without holding it. Each worker posts through a
// Source; closing the source (on stop, unplugging, destruction, on any thread) discards its
// entries not yet delivered, refuses later posts and releases a worker waiting in
// postAndWait, so no entry outlives its processor and a thread that ends a worker never waits
// for one that waits for it. No lock is held while an entry runs.
#pragma once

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
    using Wake = std::function<void()>;

    HandOff() = default;
    HandOff(const HandOff&) = delete;
    HandOff& operator=(const HandOff&) = delete;

    // The engine's queue, woken through the engine manager while one exists (Vandrel.cpp).
    static const std::shared_ptr<HandOff>& engine();

    // What wakes the delivering thread: called, under the queue's lock, by the post that finds no
    // wake pending. Null: entries wait. Set with entries waiting, it is called at once.
    void setWake(Wake wake);

    // How long one delivery runs at most before the delivering thread's other work has a turn:
    // short beside what a person notices, long beside one pass of the message loop.
    static constexpr std::chrono::milliseconds slice{20};

    // Runs the entries posted before this call began, in posting order, on the calling thread
    // (the user-interface thread, from any of its loops); later ones wait for the next wake.
    // Stops once it has run for a slice (after the run under way): what is left of the batch
    // asks for the next wake at once. Answers how many runs it made. A failure an entry throws
    // goes to the fatal log and the batch goes on.
    size_t deliver();
    // Entries waiting (for tests; a merged entry counts once).
    size_t pendingCount();

    class Source;

private:
    struct SourceState {
        bool open = true;
        uint64_t posted = 0;
        uint64_t finished = 0;         // delivered or discarded
        std::thread::id deliveringOn;  // the thread running an entry of the source now, if any
        uint32_t mergeLimit = 1;       // the runs a waiting entry holds at most
        // The source's last entry while it waits (its sequence): later posts of the same work
        // merge into it.
        bool lastWaiting = false;
        uint64_t lastSequence = 0;
    };
    struct Entry {
        uint64_t sequence;
        Deliver deliver;
        void* target;
        std::shared_ptr<SourceState> source;
        uint32_t runs = 1;   // posts merged into the entry, each one run of it
    };

    bool post(const std::shared_ptr<SourceState>& source, Deliver deliver, void* target, uint64_t* ticket);
    void waitFinished(const std::shared_ptr<SourceState>& source, uint64_t ticket);
    void close(const std::shared_ptr<SourceState>& source);
    void open(const std::shared_ptr<SourceState>& source);
    void setMergeLimit(const std::shared_ptr<SourceState>& source, uint32_t runs);
    // The waiting entry of that sequence, if any (entries are kept in sequence order).
    Entry* waitingEntry(uint64_t sequence);
    // Called under the lock with entries left: asks for a wake unless one is pending.
    void wakeLocked();

    std::mutex m_mutex;
    std::condition_variable m_finished;   // an entry was delivered or discarded, a source closed
    std::deque<Entry> m_entries;
    uint64_t m_nextSequence = 0;
    bool m_wakePending = false;
    Wake m_wake;
};

// A worker's way into the queue; made and closed by its processor. Open when made.
class HandOff::Source {
public:
    explicit Source(std::shared_ptr<HandOff> queue = HandOff::engine());
    ~Source() { close(); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // From the worker: queues deliver(target), or merges it into the source's last entry when
    // that is the same work and still waits; false (nothing queued) once closed.
    bool post(Deliver deliver, void* target) { return m_queue->post(m_state, deliver, target, nullptr); }
    // As post, then waits until that entry was delivered or the source closed; for a worker
    // that paces itself on its emissions. Never from the delivering thread.
    bool postAndWait(Deliver deliver, void* target);
    // Discards the entries not yet delivered, refuses posts and releases postAndWait. An entry
    // of the source running on another thread is waited for (what the processor owns may then
    // go); from its own entry it returns at once. From any thread.
    void close() { m_queue->close(m_state); }
    // Accepts posts again (a restarted worker).
    void open() { m_queue->open(m_state); }
    // How many runs a waiting entry of the source holds at most (at least 1): posts beyond
    // merge away. From any thread; holds for the posts that follow.
    void setMergeLimit(uint32_t runs) { m_queue->setMergeLimit(m_state, runs); }

private:
    std::shared_ptr<HandOff> m_queue;
    std::shared_ptr<SourceState> m_state;
};

} // namespace vn
