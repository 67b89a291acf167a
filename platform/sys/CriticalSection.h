#pragma once
// A lock that the owning thread may enter again: each enter needs its leave.
#include <mutex>

namespace plat {

class CriticalSection {
public:
    void enter() { m_mutex.lock(); }
    bool tryEnter() { return m_mutex.try_lock(); }
    void leave() { m_mutex.unlock(); }

    // For std::lock_guard and std::unique_lock.
    void lock() { enter(); }
    bool try_lock() { return tryEnter(); }
    void unlock() { leave(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace plat
