// Waitable objects of the real-time factory: the manual-reset Flag and the counting
// Semaphore (a Thread is waitable too, see Thread.h). RealTimeFactory::wait waits on any.
#pragma once

#include "platform/sys/Handle.h"

namespace vn {

class RTObject {
public:
    virtual ~RTObject() = default;
    RTObject(const RTObject&) = delete;
    RTObject& operator=(const RTObject&) = delete;

    // The platform object waited on; an invalid handle for an object that cannot be waited on.
    plat::Handle handle() const { return m_handle.handle(); }

protected:
    RTObject() = default;
    explicit RTObject(plat::Handle handle) : m_handle(handle) {}
    void assignHandle(plat::Handle handle) { m_handle.assign(handle); }

private:
    plat::OwnedHandle m_handle;
};

// A manual-reset event: set wakes every waiter and stays set until reset.
class Flag : public RTObject {
public:
    explicit Flag(bool initiallySet);
    void set();
    void reset();
};

// A counting semaphore; a successful wait takes one count.
class Semaphore : public RTObject {
public:
    Semaphore(int initialCount, int maximumCount);
    // Adds one to the count; false when that would pass the maximum.
    bool release();
};

} // namespace vn
