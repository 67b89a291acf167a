// RealTimeFactory: the factory of operating-system objects (locks, waitables, threads) and
// the waits on them. instance() is the process-wide one, never null; newRealTimeFactory
// makes another, owned by the caller. Every object it creates is owned by the caller.
#pragma once

#include "core/Thread.h"

namespace vn {

class Command;
class CriticalSection;
class Flag;
class RTObject;
class Semaphore;

class RealTimeFactory {
public:
    virtual ~RealTimeFactory() = default;

    static RealTimeFactory* instance();

    virtual CriticalSection* createCriticalSection() = 0;
    virtual Semaphore* createSemaphore(int initialCount, int maximumCount) = 0;
    // A manual-reset event.
    virtual Flag* createFlag(bool initiallySet) = 0;
    // Starts a thread running command->run() once; the thread owns the command.
    virtual Thread* createThread(Command* command,
                                 CommandDisposal disposal = CommandDisposal::deleteWhenDone) = 0;
    // The calling thread's priority, in the values Thread::setPriority takes.
    virtual int currentThreadPriority() = 0;

    // True when the object is signalled within the time (a semaphore then loses one count,
    // give it back with release); false on time-out and for an object that cannot be waited
    // on. A negative time waits without limit.
    virtual bool wait(RTObject* object, int milliseconds) = 0;
    // Waits without time-out; a Thread is signalled when it has ended.
    virtual void waitForever(RTObject* object) = 0;
};

RealTimeFactory* newRealTimeFactory();

} // namespace vn
