#include "core/RTObject.h"

#include "platform/sys/Waitable.h"

namespace vn {

Flag::Flag(bool initiallySet) : RTObject(plat::createEvent(plat::ResetMode::manual, initiallySet)) {}

void Flag::set() { plat::setEvent(handle()); }

void Flag::reset() { plat::resetEvent(handle()); }

Semaphore::Semaphore(int initialCount, int maximumCount)
    : RTObject(plat::createSemaphore(initialCount, maximumCount)) {}

bool Semaphore::release() { return plat::releaseSemaphore(handle(), 1); }

} // namespace vn
