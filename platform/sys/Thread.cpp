#include "platform/sys/Thread.h"

#include "platform/sys/Clock.h"
#include "platform/sys/KernelObject.h"
#include "platform/sys/SystemInfo.h"

#include <atomic>
#include <thread>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {

using namespace detail;

namespace {

class ThreadObject : public KernelObject {
public:
    bool isSignalled() const override { return m_ended; }

    void end()
    {
        m_ended = true;
        satisfyAll();
    }

    std::atomic<uint32_t> id{0};
    std::atomic<int32_t> priority{threadPriorityNormal};
    std::atomic<int32_t> idealProcessor{0};

private:
    bool m_ended = false; // under kernelMutex
};

// The object of the running thread, when the platform started it.
thread_local std::shared_ptr<ThreadObject> t_self;
// Priority of a thread the platform did not start (the main thread).
thread_local int32_t t_foreignPriority = threadPriorityNormal;

bool isPriorityLevel(int32_t priority)
{
    return priority == threadPriorityIdle || priority == threadPriorityTimeCritical
        || (priority >= threadPriorityLowest && priority <= threadPriorityHighest);
}

} // namespace

uint32_t currentThreadId()
{
    thread_local uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
    return id;
}

Handle startThread(std::function<void()> body)
{
    if (!body)
        return {};
    auto object = std::make_shared<ThreadObject>();
    Handle handle = insertHandle(object);
    // The id is known before startThread returns, as the platform's thread creation reports it.
    Event started(ResetMode::manual, false);
    Handle startedHandle = started.handle();
    try {
        std::thread([object, body = std::move(body), startedHandle]() mutable {
            t_self = object;
            object->id = currentThreadId();
            setEvent(startedHandle);
            body();
            body = nullptr;
            std::lock_guard lock(kernelMutex());
            object->end();
        }).detach();
    } catch (const std::system_error&) {
        closeHandle(handle);
        return {};
    }
    waitWithoutServing(startedHandle, infiniteWait);
    return handle;
}

uint32_t threadId(Handle thread)
{
    auto object = lookupAs<ThreadObject>(thread);
    return object ? object->id.load() : 0;
}

bool setThreadPriority(Handle thread, int32_t priority)
{
    auto object = lookupAs<ThreadObject>(thread);
    if (!object || !isPriorityLevel(priority))
        return false;
    object->priority = priority;
    return true;
}

int32_t threadPriority(Handle thread)
{
    auto object = lookupAs<ThreadObject>(thread);
    return object ? object->priority.load() : int32_t(threadPriorityNormal);
}

int32_t currentThreadPriority()
{
    return t_self ? t_self->priority.load() : t_foreignPriority;
}

int32_t setThreadIdealProcessor(Handle thread, uint32_t processor)
{
    auto object = lookupAs<ThreadObject>(thread);
    if (!object || processor >= processorCount())
        return -1;
    return object->idealProcessor.exchange(static_cast<int32_t>(processor));
}

bool threadHasEnded(Handle thread)
{
    auto object = lookupAs<ThreadObject>(thread);
    if (!object)
        return false;
    std::lock_guard lock(kernelMutex());
    return object->isSignalled();
}

void sleepMilliseconds(uint32_t milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    // A wait on an event that nobody sets: the time-out is the sleep, on whichever clock runs.
    Event never(ResetMode::manual, false);
    waitWithoutServing(never.handle(), milliseconds);
}

} // namespace plat
