// Emissions that run while the wiring changes. The network has no lock; no worker of the engine
// emits on its thread (timers, clocks and the attitude bench hand their emissions to the
// user-interface thread, HandOff.h), but a thread of a program that embeds the engine may (a
// test's does) while the user-interface thread changes connections and destroys processors.
// Delivery reads no list: an output keeps its connections' inputs in a block that every change
// replaces whole and publishes (OutputPort), and what a change takes out of the delivery paths
// (the block replaced, an input port or a processor cut off) is finished (freed, destroyed) only
// once no emission that began before runs.
//
// The bookkeeping is by epochs. Each thread's outermost emission announces the epoch it began
// in (Scope, made by OutputPort::emit; a nested emission costs one thread-local test), and
// withdraws when it ends. A change that takes something out moves the epoch on (advance) and
// stamps what it took out with the epoch that ended. What is stamped s waits while an emission
// that began at or before s runs: a block, on any thread; an input port, on another thread (on
// its own thread a handler that destroys what delivered to it touches it no more, as ever); an
// output port, on its own thread while that thread fans out over it (other threads emit on an
// output only from inside its processor, reached through one of its inputs, or from a worker
// that the processor ends before its ports go).
//
// Nothing waits on an emitting path. A thread outside any emission that destroys what an
// emission may still reach waits for that emission to end (waitUntilUnreached; emissions are
// short, a tick's worth of processing, and never wait for such a thread themselves), handling
// meanwhile what other threads send it, since an emission may wait for that. Inside an
// emission, waiting could wait for this very thread, or for one that waits for it: what must
// wait is deferred (defer) and finished by this thread at a later safe point (its outermost
// emission ending, its next destruction, the idle pass) once nothing reaches it. What a thread
// leaves deferred when it ends is finished by the next thread that calls finishDeferred.
#pragma once

#include <cstdint>

namespace vn::emissions {

// Whether this thread runs an emission now. Initial-exec: one load from the thread pointer.
extern __thread bool t_emitting __attribute__((tls_model("initial-exec")));

inline bool active() { return t_emitting; }

// This thread's outermost emission: announced for the changes of other threads while it lives.
// Ending, it finishes what this thread deferred and nothing reaches any more. It is a run the
// program's end interrupts, as a script run is (DeepDelivery.h).
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Called once a change is published: moves the epoch on and answers the epoch that ended, the
// stamp of what the change took out. Emissions that began later see the change.
uint64_t advance();

// Whether an emission that began at or before otherThreads runs on another thread, or one that
// began at or before thisThread runs on this thread (0: none of that kind).
bool mayReach(uint64_t otherThreads, uint64_t thisThread);

// Waits until mayReach is false, handling the messages other threads send to this one. Only
// outside any emission of this thread.
void waitUntilUnreached(uint64_t otherThreads, uint64_t thisThread);

using Finisher = void (*)(void* what);

// Finishes what later, on this thread, once nothing mayReach with the two stamps.
void defer(void* what, Finisher finish, uint64_t otherThreads, uint64_t thisThread);
// A memory block taken out of delivery at the epoch: freed at once when no emission (of any
// thread) may still read it, else deferred.
void retire(void* block, Finisher free, uint64_t epoch);

// Whether this thread deferred something not yet finished.
bool hasDeferred();
// Finishes what this thread and threads that ended deferred and nothing reaches any more.
// With wait, waits first for the emissions that reach it (never for one of this thread's own:
// inside an emission it finishes what it can and returns).
enum class Wait { no, yes };
void finishDeferred(Wait wait = Wait::no);

} // namespace vn::emissions
