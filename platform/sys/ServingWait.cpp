#include "platform/sys/ServingWait.h"

#include <atomic>
#include <unordered_map>

namespace plat {

namespace {

std::atomic<WaitService> s_service{nullptr};

// The innermost serving wait of each waiting thread. Lock order: this registry's mutex, then a
// wait's own mutex; a wait never takes the registry's while it holds its own.
struct Waits {
    std::mutex mutex;
    std::unordered_map<std::thread::id, ServingWait*> innermost;
};

// Never destroyed: threads may still wait while the process exits.
Waits& waits()
{
    static auto* s_waits = new Waits;
    return *s_waits;
}

} // namespace

void installWaitService(WaitService serve) { s_service.store(serve); }

void wakeServingWait(std::thread::id thread)
{
    Waits& all = waits();
    std::lock_guard hold(all.mutex);
    auto found = all.innermost.find(thread);
    if (found == all.innermost.end())
        return;
    ServingWait& wait = *found->second;
    std::lock_guard waitHold(*wait.m_mutex);
    wait.m_woken = true;
    wait.m_condition.notify_all();
}

ServingWait::ServingWait(std::unique_lock<std::mutex>& lock, std::condition_variable& condition)
    : m_lock(lock), m_mutex(lock.mutex()), m_condition(condition), m_thread(std::this_thread::get_id())
{
    m_lock.unlock();
    {
        Waits& all = waits();
        std::lock_guard hold(all.mutex);
        ServingWait*& innermost = all.innermost[m_thread];
        m_outer = innermost;
        innermost = this;
    }
    m_lock.lock();
}

ServingWait::~ServingWait()
{
    m_lock.unlock();
    {
        Waits& all = waits();
        std::lock_guard hold(all.mutex);
        if (m_outer) {
            all.innermost[m_thread] = m_outer;
            // A wake this wait took and did not serve is the outer wait's now.
            std::lock_guard outerHold(*m_outer->m_mutex);
            m_outer->m_woken = true;
        } else {
            all.innermost.erase(m_thread);
        }
    }
    m_lock.lock();
}

bool ServingWait::serve()
{
    if (!m_woken)
        return false;
    m_woken = false;
    const WaitService service = s_service.load();
    if (!service)
        return false;
    struct Relock {
        std::unique_lock<std::mutex>& lock;
        ~Relock() { lock.lock(); }
    } relock{m_lock};
    m_lock.unlock();
    service();
    return true;
}

} // namespace plat
