// For tests of code that could deadlock: endsInTime runs a body on a thread of its own and
// answers whether it ended within the time. A body that did not is left running where it is
// stuck, so the test can fail with a clear message instead of hanging; what the body and the
// threads it starts share should therefore be owned by shared pointers, never the test's stack.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace vn::testing {

inline bool endsInTime(std::function<void()> body, std::chrono::seconds within = std::chrono::seconds(20))
{
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> end = ended->get_future();
    std::thread runner([body = std::move(body), ended] {
        body();
        ended->set_value();
    });
    if (end.wait_for(within) != std::future_status::ready) {
        runner.detach();
        return false;
    }
    runner.join();
    return true;
}

// A flag that one thread raises and another waits for, serving nothing meanwhile.
class RaisedFlag {
public:
    void raise()
    {
        std::lock_guard hold(m_mutex);
        m_raised = true;
        m_changed.notify_all();
    }
    bool waitRaised(std::chrono::seconds within = std::chrono::seconds(20))
    {
        std::unique_lock hold(m_mutex);
        return m_changed.wait_for(hold, within, [this] { return m_raised; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

} // namespace vn::testing
