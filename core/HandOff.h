// HandOff: how a worker thread (a timer, a clock, a bench) gets its emissions into the network.
// It never emits itself: the network has one thread delivering tokens at a time, the
// user-interface thread. A worker posts an entry (a function and its target) on the engine's
// hand-off queue; the first entry of a batch wakes the user-interface thread once (the wake
// function: the engine manager posts one command, which calls deliver at its next idle pass),
// and deliver runs the batch in posting order. A busy user-interface thread delays entries, it
// never loses or doubles one.
//
// Life: an entry points at its processor without holding it. Each worker posts through a
// Source; closing the source (on stop, unplugging, destruction, on any thread) discards its
// entries not yet delivered, refuses later posts and releases a worker waiting in
// postAndWait, so no entry outlives its processor and a thread that ends a worker never waits
// for one that waits for it. No lock is held while an entry runs.
#pragma once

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

    // Runs the entries posted before this call began, in posting order, on the calling thread
    // (the user-interface thread); later ones wait for the next wake. Answers how many ran. A
    // failure an entry throws goes to the fatal log and the batch goes on.
    size_t deliver();
    // Entries waiting (for tests).
    size_t pendingCount();

    class Source;

private:
    struct SourceState {
        bool open = true;
        uint64_t posted = 0;
        uint64_t finished = 0;         // delivered or discarded
        std::thread::id deliveringOn;  // the thread running an entry of the source now, if any
    };
    struct Entry {
        uint64_t sequence;
        Deliver deliver;
        void* target;
        std::shared_ptr<SourceState> source;
    };

    bool post(const std::shared_ptr<SourceState>& source, Deliver deliver, void* target, uint64_t* ticket);
    void waitFinished(const std::shared_ptr<SourceState>& source, uint64_t ticket);
    void close(const std::shared_ptr<SourceState>& source);
    void open(const std::shared_ptr<SourceState>& source);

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

    // From the worker: queues deliver(target); false (nothing queued) once closed.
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

private:
    std::shared_ptr<HandOff> m_queue;
    std::shared_ptr<SourceState> m_state;
};

} // namespace vn
