#pragma once
// Threads: start one running a callable, wait for its end (a thread is a waitable object,
// signalled once it has ended), ids, and the priority and ideal-processor hints.
//
// Priorities and ideal processors are recorded and answered back but have no effect on the
// host's scheduler (raising a priority needs privileges there); setting them never fails for a
// valid value.
#include "platform/sys/Handle.h"
#include "platform/sys/Waitable.h"

#include <cstdint>
#include <functional>

namespace plat {

// The platform's priority levels.
enum ThreadPriority : int32_t {
    threadPriorityIdle = -15,
    threadPriorityLowest = -2,
    threadPriorityBelowNormal = -1,
    threadPriorityNormal = 0,
    threadPriorityAboveNormal = 1,
    threadPriorityHighest = 2,
    threadPriorityTimeCritical = 15,
};

// Starts a thread at once; null only when the host refuses a thread. The thread runs even when
// its handle is closed; an exception leaving the body ends the process, as on the platform.
Handle startThread(std::function<void()> body);

// The thread's id (nonzero, unique among running threads); 0 for an invalid handle.
uint32_t threadId(Handle thread);
uint32_t currentThreadId();

// False for an invalid handle or a value that is not one of the levels above.
bool setThreadPriority(Handle thread, int32_t priority);
// The recorded level; threadPriorityNormal for an invalid handle.
int32_t threadPriority(Handle thread);
int32_t currentThreadPriority();

// Records the preferred processor; answers the previous one (initially 0), or -1 when the handle
// is invalid or the index is not below processorCount().
int32_t setThreadIdealProcessor(Handle thread, uint32_t processor);

// Whether the thread has ended; false for an invalid handle.
bool threadHasEnded(Handle thread);

// Gives up the rest of the time slice for 0, otherwise blocks that long (on the test clock while
// it is on; infiniteWait blocks for ever).
void sleepMilliseconds(uint32_t milliseconds);

class Thread : public OwnedHandle {
public:
    Thread() = default;
    explicit Thread(std::function<void()> body) : OwnedHandle(startThread(std::move(body))) {}

    WaitStatus join(uint32_t milliseconds = infiniteWait) { return waitForObject(handle(), milliseconds); }
    uint32_t id() const { return threadId(handle()); }
    bool setPriority(int32_t priority) { return setThreadPriority(handle(), priority); }
    int32_t priority() const { return threadPriority(handle()); }
    int32_t setIdealProcessor(uint32_t processor) { return setThreadIdealProcessor(handle(), processor); }
    bool hasEnded() const { return threadHasEnded(handle()); }
};

} // namespace plat
