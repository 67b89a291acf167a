#pragma once
// Inside view of events; only the sources of platform/sys include it.
#include "platform/sys/KernelObject.h"
#include "platform/sys/Waitable.h"

#include <memory>
#include <string_view>

namespace plat::detail {

class SharedEvent;

// An event. A named manual-reset event keeps its state in memory shared with the other
// processes that open the name (SharedEvent); every other event lives in this process only.
// All operations are called with kernelMutex held.
class EventObject : public KernelObject {
public:
    EventObject(ResetMode mode, bool signalled) : m_mode(mode), m_signalled(signalled) {}
    explicit EventObject(std::shared_ptr<SharedEvent> shared);
    ~EventObject() override;

    bool isSignalled() const override;
    void acquire() override;

    void set();
    void reset();
    void pulse();

    // Another process set or pulsed the shared event: the threads waiting here go.
    void releaseWaiters() { satisfyAll(); }

private:
    ResetMode m_mode;
    bool m_signalled = false;
    std::shared_ptr<SharedEvent> m_shared;
};

// The shared state of a named manual-reset event, opened or (with create) made; null when the
// name does not exist and create is false, or when shared memory cannot be had.
std::shared_ptr<SharedEvent> openSharedEvent(std::string_view name, bool create, bool initiallySignalled);

// Starts watching the other processes' changes for the event (a thread per shared event). The
// watcher reaches the event only until the event ends; it never keeps it alive.
void watchSharedEvent(const std::shared_ptr<SharedEvent>& shared, EventObject& event);

} // namespace plat::detail
