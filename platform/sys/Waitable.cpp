#include "platform/sys/Waitable.h"

#include "platform/sys/Clock.h"
#include "platform/sys/EventObject.h"
#include "platform/sys/KernelObject.h"
#include "platform/sys/ServingWait.h"
#include "platform/sys/Thread.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace plat {
namespace detail {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uint32_t, std::shared_ptr<KernelObject>> objects;
    uint32_t nextValue = 1;
};

// Never destroyed: threads may still close handles while the process exits.
HandleTable& handleTable()
{
    static auto* table = new HandleTable;
    return *table;
}

// Waiters with a time-out while the test clock is on; moving the clock wakes them.
std::vector<Waiter*>& timedWaiters()
{
    static auto* waiters = new std::vector<Waiter*>;
    return *waiters;
}

} // namespace

std::mutex& kernelMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

void KernelObject::removeWaiter(Waiter* waiter)
{
    std::erase_if(m_waiters, [waiter](const Registration& r) { return r.waiter == waiter; });
}

std::size_t KernelObject::waiterCount() const
{
    return static_cast<std::size_t>(std::count_if(m_waiters.begin(), m_waiters.end(),
        [](const Registration& r) { return r.waiter->satisfiedIndex < 0 && r.waiter->blocked; }));
}

bool KernelObject::satisfyOne()
{
    for (auto& registration : m_waiters) {
        if (registration.waiter->satisfiedIndex < 0 && !registration.waiter->away) {
            registration.waiter->satisfiedIndex = static_cast<std::ptrdiff_t>(registration.index);
            registration.waiter->condition.notify_one();
            return true;
        }
    }
    return false;
}

void KernelObject::satisfyAll()
{
    for (auto& registration : m_waiters) {
        if (registration.waiter->satisfiedIndex < 0 && !registration.waiter->away) {
            registration.waiter->satisfiedIndex = static_cast<std::ptrdiff_t>(registration.index);
            registration.waiter->condition.notify_one();
        }
    }
}

Handle insertHandle(std::shared_ptr<KernelObject> object)
{
    if (!object)
        return {};
    auto& table = handleTable();
    std::lock_guard lock(table.mutex);
    uint32_t value = table.nextValue;
    while (value == 0 || table.objects.count(value))
        ++value;
    table.nextValue = value + 1;
    table.objects.emplace(value, std::move(object));
    return Handle{value};
}

std::shared_ptr<KernelObject> lookupHandle(Handle handle)
{
    if (!handle)
        return nullptr;
    auto& table = handleTable();
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(handle.value);
    return found == table.objects.end() ? nullptr : found->second;
}

void wakeTimedWaiters()
{
    const bool all = !TestClock::isEnabled();
    const uint64_t now = clockNanoseconds();
    std::lock_guard lock(kernelMutex());
    for (Waiter* waiter : timedWaiters())
        if (all || waiter->testDeadline <= now)
            waiter->condition.notify_one();
}

} // namespace detail

using namespace detail;

std::size_t TestClock::timedWaitCount()
{
    std::lock_guard lock(kernelMutex());
    return timedWaiters().size();
}

bool TestClock::isInTimedWait(uint32_t threadId)
{
    std::lock_guard lock(kernelMutex());
    return std::any_of(timedWaiters().begin(), timedWaiters().end(),
        [threadId](const Waiter* waiter) { return waiter->threadId == threadId; });
}

bool closeHandle(Handle handle)
{
    std::shared_ptr<KernelObject> object; // destroyed after the table lock is released
    auto& table = handleTable();
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(handle.value);
    if (!handle || found == table.objects.end())
        return false;
    object = std::move(found->second);
    table.objects.erase(found);
    return true;
}

bool isValidHandle(Handle handle)
{
    return lookupHandle(handle) != nullptr;
}

OwnedHandle& OwnedHandle::operator=(OwnedHandle&& other) noexcept
{
    if (this != &other)
        assign(other.release());
    return *this;
}

Handle OwnedHandle::release()
{
    Handle handle = m_handle;
    m_handle = {};
    return handle;
}

void OwnedHandle::assign(Handle handle)
{
    if (m_handle)
        closeHandle(m_handle);
    m_handle = handle;
}

// ---- waits ----

namespace {

// Takes the first signalled object's signal; under kernelMutex.
std::optional<std::size_t> takeSignalled(const std::vector<std::shared_ptr<KernelObject>>& objects)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->isSignalled()) {
            objects[i]->acquire();
            return i;
        }
    }
    return std::nullopt;
}

WaitAnyResult waitOn(const std::vector<std::shared_ptr<KernelObject>>& objects, uint32_t milliseconds, bool serving)
{
    std::unique_lock lock(kernelMutex());
    if (const std::optional<std::size_t> taken = takeSignalled(objects))
        return {WaitStatus::signalled, *taken};
    if (milliseconds == 0)
        return {WaitStatus::timeout, 0};

    Waiter waiter;
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->addWaiter(&waiter, i);

    const bool timed = milliseconds != infiniteWait;
    const bool onTestClock = timed && TestClock::isEnabled();
    const uint64_t deadline = clockNanoseconds() + uint64_t(milliseconds) * 1000000u;
    const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    if (onTestClock) {
        waiter.testDeadline = deadline;
        waiter.threadId = currentThreadId();
        timedWaiters().push_back(&waiter);
    }

    std::optional<ServingWait> servingWait;
    if (serving)
        servingWait.emplace(lock, waiter.condition);
    while (waiter.satisfiedIndex < 0) {
        if (servingWait) {
            // While the messages it serves run, this wait is away: a handler that waits on the
            // same object gets the signal, and one that comes with nobody else waiting stays on
            // the object, to be taken here.
            waiter.away = true;
            waiter.blocked = false;
            const bool served = servingWait->serve();
            waiter.away = false;
            if (served) {
                if (const std::optional<std::size_t> taken = takeSignalled(objects))
                    waiter.satisfiedIndex = static_cast<std::ptrdiff_t>(*taken);
                continue;
            }
        }
        waiter.blocked = true;
        if (!timed) {
            waiter.condition.wait(lock);
        } else if (onTestClock) {
            if (clockNanoseconds() >= deadline)
                break;
            waiter.condition.wait(lock);
        } else if (waiter.condition.wait_until(lock, realDeadline) == std::cv_status::timeout) {
            break;
        }
    }
    // A signal that comes while the serving wait ends is taken: the object gave it to this waiter.
    servingWait.reset();

    for (auto& object : objects)
        object->removeWaiter(&waiter);
    if (onTestClock)
        std::erase(timedWaiters(), &waiter);
    if (waiter.satisfiedIndex < 0)
        return {WaitStatus::timeout, 0};
    return {WaitStatus::signalled, static_cast<std::size_t>(waiter.satisfiedIndex)};
}

WaitAnyResult waitOnHandles(std::span<const Handle> handles, uint32_t milliseconds, bool serving)
{
    if (handles.empty() || handles.size() > maximumWaitObjects)
        return {};
    std::vector<std::shared_ptr<KernelObject>> objects;
    objects.reserve(handles.size());
    for (Handle handle : handles) {
        auto object = lookupHandle(handle);
        if (!object)
            return {};
        objects.push_back(std::move(object));
    }
    return waitOn(objects, milliseconds, serving);
}

} // namespace

WaitStatus detail::waitWithoutServing(Handle object, uint32_t milliseconds)
{
    Handle one[] = {object};
    return waitOnHandles(one, milliseconds, false).status;
}

WaitStatus waitForObject(Handle object, uint32_t milliseconds)
{
    Handle one[] = {object};
    return waitForAny(one, milliseconds).status;
}

WaitAnyResult waitForAny(std::span<const Handle> handles, uint32_t milliseconds)
{
    return waitOnHandles(handles, milliseconds, true);
}

std::size_t waitingThreadCount(Handle handle)
{
    auto object = lookupHandle(handle);
    if (!object)
        return 0;
    std::lock_guard lock(kernelMutex());
    return object->waiterCount();
}

// ---- events ----

namespace {

// Named events of this process; an entry lives as long as a handle to its event does.
std::map<std::string, std::weak_ptr<EventObject>, std::less<>>& eventNames()
{
    static auto* names = new std::map<std::string, std::weak_ptr<EventObject>, std::less<>>;
    return *names;
}

std::mutex& eventNamesMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

template <class Operation>
bool withEvent(Handle handle, Operation operation)
{
    auto event = lookupAs<EventObject>(handle);
    if (!event)
        return false;
    std::lock_guard lock(kernelMutex());
    operation(*event);
    return true;
}

} // namespace

// A new event for a name that no event of this process has: a manual-reset one is shared with
// the other processes of the machine when shared memory allows it.
std::shared_ptr<EventObject> makeNamedEvent(std::string_view name, ResetMode mode, bool create, bool initiallySignalled)
{
    if (mode == ResetMode::manual) {
        if (auto shared = openSharedEvent(name, create, initiallySignalled)) {
            auto event = std::make_shared<EventObject>(shared);
            watchSharedEvent(shared, *event);
            return event;
        }
    }
    return create ? std::make_shared<EventObject>(mode, initiallySignalled) : nullptr;
}

Handle createEvent(ResetMode mode, bool initiallySignalled, std::string_view name)
{
    if (name.empty())
        return insertHandle(std::make_shared<EventObject>(mode, initiallySignalled));
    std::lock_guard lock(eventNamesMutex());
    auto& names = eventNames();
    auto found = names.find(name);
    if (found != names.end()) {
        if (auto existing = found->second.lock())
            return insertHandle(existing);
    }
    auto event = makeNamedEvent(name, mode, true, initiallySignalled);
    // Drop the entries whose events are gone before adding one.
    std::erase_if(names, [](const auto& entry) { return entry.second.expired(); });
    names[std::string(name)] = event;
    return insertHandle(event);
}

Handle openEvent(std::string_view name)
{
    if (name.empty())
        return {};
    std::lock_guard lock(eventNamesMutex());
    auto& names = eventNames();
    auto found = names.find(name);
    if (found != names.end()) {
        if (auto existing = found->second.lock())
            return insertHandle(existing);
    }
    auto event = makeNamedEvent(name, ResetMode::manual, false, false);
    if (!event)
        return {};
    std::erase_if(names, [](const auto& entry) { return entry.second.expired(); });
    names[std::string(name)] = event;
    return insertHandle(event);
}

bool setEvent(Handle event)
{
    return withEvent(event, [](EventObject& e) { e.set(); });
}

bool resetEvent(Handle event)
{
    return withEvent(event, [](EventObject& e) { e.reset(); });
}

bool pulseEvent(Handle event)
{
    return withEvent(event, [](EventObject& e) { e.pulse(); });
}

// ---- semaphores ----

namespace {

class SemaphoreObject : public KernelObject {
public:
    SemaphoreObject(int32_t count, int32_t maximum) : m_count(count), m_maximum(maximum) {}

    bool isSignalled() const override { return m_count > 0; }
    void acquire() override { --m_count; }

    bool release(int32_t count, int32_t* previousCount)
    {
        if (count < 1 || count > m_maximum - m_count)
            return false;
        if (previousCount)
            *previousCount = m_count;
        m_count += count;
        while (m_count > 0 && satisfyOne())
            --m_count;
        return true;
    }

private:
    int32_t m_count;
    int32_t m_maximum;
};

} // namespace

Handle createSemaphore(int32_t initialCount, int32_t maximumCount)
{
    if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount)
        return {};
    return insertHandle(std::make_shared<SemaphoreObject>(initialCount, maximumCount));
}

bool releaseSemaphore(Handle semaphore, int32_t count, int32_t* previousCount)
{
    auto object = lookupAs<SemaphoreObject>(semaphore);
    if (!object)
        return false;
    std::lock_guard lock(kernelMutex());
    return object->release(count, previousCount);
}

} // namespace plat
