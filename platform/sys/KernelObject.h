#pragma once
// Inside view of the kernel objects: the one lock under which every object changes state,
// the waiter records, and the handle table. Only the sources of platform/sys include it.
#include "platform/sys/Handle.h"
#include "platform/sys/Waitable.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat::detail {

// One lock for all kernel objects: waits over several objects must see their states at one
// moment, as the platform's kernel does.
std::mutex& kernelMutex();

// A thread blocked in a wait. A signal hands itself to the waiter directly (satisfiedIndex),
// so an auto-reset event or a semaphore count is taken by exactly one waiter, and a pulse
// releases the threads waiting at that moment even though the object is left unsignalled.
struct Waiter {
    std::condition_variable condition;
    std::ptrdiff_t satisfiedIndex = -1;
    // Serving messages: a signal goes to a wait made inside it, or stays on its object.
    bool away = false;
    // Blocked on its condition since it last served: what waitingThreadCount reports.
    bool blocked = false;
    uint64_t testDeadline = 0;   // a timed wait on the test clock: when it ends (nanoseconds)
    uint32_t threadId = 0;       // the waiting thread, for a timed wait on the test clock
};

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Both are called with kernelMutex held.
    virtual bool isSignalled() const = 0;
    // Takes what a successful wait takes: the signal of an auto-reset event, one count.
    virtual void acquire() {}

    void addWaiter(Waiter* waiter, std::size_t index) { m_waiters.push_back({waiter, index}); }
    void removeWaiter(Waiter* waiter);
    // The waiters blocked on this object now, which a pulse would release.
    std::size_t waiterCount() const;

protected:
    // Satisfies the oldest waiter not yet satisfied; false when there is none.
    bool satisfyOne();
    // Satisfies every waiter not yet satisfied.
    void satisfyAll();

private:
    struct Registration {
        Waiter* waiter;
        std::size_t index;
    };
    std::vector<Registration> m_waiters;
};

Handle insertHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null; callers then take kernelMutex themselves.
std::shared_ptr<KernelObject> lookupHandle(Handle handle);

template <class T>
std::shared_ptr<T> lookupAs(Handle handle)
{
    return std::dynamic_pointer_cast<T>(lookupHandle(handle));
}

// A wait that serves nothing meanwhile, for the waits that wait for no other thread's work (a
// sleep, a new thread reporting that it runs).
WaitStatus waitWithoutServing(Handle object, uint32_t milliseconds);

// Timed waits follow the test clock while it is on; moving that clock wakes those that are
// due (turning it on or off wakes them all).
void wakeTimedWaiters();

} // namespace plat::detail
