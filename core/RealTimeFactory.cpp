#include "core/RealTimeFactory.h"

#include "core/CriticalSection.h"
#include "core/RTObject.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Waitable.h"

namespace vn {

namespace {

class PlatformRealTimeFactory final : public RealTimeFactory {
public:
    CriticalSection* createCriticalSection() override { return newCriticalSection(); }

    Semaphore* createSemaphore(int initialCount, int maximumCount) override
    {
        return new Semaphore(initialCount, maximumCount);
    }

    Flag* createFlag(bool initiallySet) override { return new Flag(initiallySet); }

    Thread* createThread(Command* command, CommandDisposal disposal) override
    {
        return new Thread(command, disposal);
    }

    int currentThreadPriority() override { return plat::currentThreadPriority(); }

    bool wait(RTObject* object, int milliseconds) override
    {
        if (!object)
            return false;
        const uint32_t limit = milliseconds < 0 ? plat::infiniteWait : static_cast<uint32_t>(milliseconds);
        return plat::waitForObject(object->handle(), limit) == plat::WaitStatus::signalled;
    }

    void waitForever(RTObject* object) override
    {
        if (object)
            plat::waitForObject(object->handle(), plat::infiniteWait);
    }
};

} // namespace

RealTimeFactory* RealTimeFactory::instance()
{
    // Never destroyed: tasks and timers still alive while the process exits keep using it.
    static PlatformRealTimeFactory* const s_factory = new PlatformRealTimeFactory;
    return s_factory;
}

RealTimeFactory* newRealTimeFactory() { return new PlatformRealTimeFactory; }

} // namespace vn
