#pragma once
// Waiting on kernel objects, and the two waitable objects besides threads: events and
// semaphores.
//
// A wait answers signalled, timeout or failed. A wait over several objects (waitForAny) is
// satisfied by the first object that signals; when several are signalled already, the lowest
// index wins. Timed waits run on the test clock while it is on (see Clock.h). A thread blocked
// in a wait serves meanwhile the messages other threads send it (ServingWait.h): the thread it
// waits for may be sending it one.
#include "platform/sys/Handle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace plat {

// Time-out that never runs out.
inline constexpr uint32_t infiniteWait = 0xFFFFFFFFu;
// The most objects one waitForAny takes, as on the platform.
inline constexpr std::size_t maximumWaitObjects = 64;

enum class WaitStatus { signalled, timeout, failed };

struct WaitAnyResult {
    WaitStatus status = WaitStatus::failed;
    std::size_t index = 0; // the object that satisfied the wait when signalled
};

// A successful wait takes what the object gives: an auto-reset event is reset, a semaphore
// loses one count; manual-reset events and ended threads stay signalled.
WaitStatus waitForObject(Handle object, uint32_t milliseconds);
// Fails for an empty list, more than maximumWaitObjects, or any invalid handle.
WaitAnyResult waitForAny(std::span<const Handle> objects, uint32_t milliseconds);

// How many threads are blocked waiting on the object right now (for tests that must know a
// thread has reached its wait before they signal); 0 for an invalid handle.
std::size_t waitingThreadCount(Handle object);

// ---- events ----

enum class ResetMode { manual, automatic };

// A new event; with a name, an existing event of that name is opened instead (its own mode and
// state are kept). Names are case-sensitive. A named manual-reset event is shared by every
// process of the machine that opens the name: a set or a pulse in one releases the waiters of
// all. A named auto-reset event belongs to its process alone.
Handle createEvent(ResetMode mode, bool initiallySignalled, std::string_view name = {});
// A new handle to the named event (of this process, or a shared one of another process), or
// null when no event has that name.
Handle openEvent(std::string_view name);

// Set: a manual-reset event releases every waiter and stays signalled; an auto-reset event
// releases one waiter, or stays signalled until one wait takes it.
bool setEvent(Handle event);
bool resetEvent(Handle event);
// Releases the threads waiting right now (all of them, or one for an auto-reset event) and
// leaves the event unsignalled.
bool pulseEvent(Handle event);

// ---- semaphores ----

// Null when maximum < 1 or initial is outside [0, maximum].
Handle createSemaphore(int32_t initialCount, int32_t maximumCount);
// Adds count (at least 1); fails, changing nothing, when the count would pass the maximum.
// previousCount, when given, receives the count before the release.
bool releaseSemaphore(Handle semaphore, int32_t count = 1, int32_t* previousCount = nullptr);

// ---- owning wrappers ----

class Event : public OwnedHandle {
public:
    Event() = default;
    Event(ResetMode mode, bool initiallySignalled, std::string_view name = {})
        : OwnedHandle(createEvent(mode, initiallySignalled, name)) {}

    bool set() { return setEvent(handle()); }
    bool reset() { return resetEvent(handle()); }
    bool pulse() { return pulseEvent(handle()); }
    WaitStatus wait(uint32_t milliseconds = infiniteWait) { return waitForObject(handle(), milliseconds); }
};

class Semaphore : public OwnedHandle {
public:
    Semaphore() = default;
    Semaphore(int32_t initialCount, int32_t maximumCount)
        : OwnedHandle(createSemaphore(initialCount, maximumCount)) {}

    bool release(int32_t count = 1, int32_t* previousCount = nullptr)
    {
        return releaseSemaphore(handle(), count, previousCount);
    }
    WaitStatus wait(uint32_t milliseconds = infiniteWait) { return waitForObject(handle(), milliseconds); }
};

} // namespace plat
