#include "platform/sys/WorkerSleep.h"

#include "platform/sys/EndingWaits.h"

#include <thread>

namespace plat {

WorkerSleep::End WorkerSleep::sleep(uint32_t milliseconds)
{
    const Handle objects[] = {m_wake.handle(), endingEvent()};
    const WaitAnyResult result = waitForAny(objects, milliseconds);
    if (result.status == WaitStatus::signalled)
        return result.index == 0 ? End::woken : End::programEnding;
    if (milliseconds == 0)
        std::this_thread::yield();
    return End::elapsed;
}

} // namespace plat
