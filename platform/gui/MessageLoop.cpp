#include "platform/gui/MessageLoop.h"

#include "platform/gui/Display.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/ThreadQueue.h"

namespace plat {

namespace {
thread_local int32_t t_depth = 0;
} // namespace

MessageLoop::MessageLoop() : m_queue(detail::currentQueueShared()) {}

bool MessageLoop::handle(const Message& message)
{
    if (message.message == wm::quit) {
        m_quitRequested = true;
        m_exitCode = int32_t(message.wParam);
        return false;
    }
    translateMessage(message);
    dispatchMessage(message);
    return true;
}

int32_t MessageLoop::run()
{
    m_running = true;
    m_quit = false;
    ++t_depth;
    Message message;
    int32_t idleCount = 0;
    while (!m_quit) {
        while (m_idle && !m_quit && !peekMessage(message, PeekMode::Keep)) {
            if (!m_idle(idleCount++))
                break;
        }
        if (m_quit)
            break;
        if (!getMessage(message)) {
            m_quitRequested = true;
            m_exitCode = int32_t(message.wParam);
            if (t_depth > 1)
                postQuitMessage(m_exitCode);
            break;
        }
        translateMessage(message);
        dispatchMessage(message);
        idleCount = 0;
    }
    --t_depth;
    m_running = false;
    return m_exitCode;
}

void MessageLoop::quit(int32_t exitCode)
{
    m_exitCode = exitCode;
    m_quit = true;
    // Wake the loop's thread if it waits.
    auto queue = m_queue;
    {
        std::lock_guard lock(queue->mutex);
        queue->posted.push_back({Message{}, [] {}});
    }
    detail::wakeQueue(*queue);
}

size_t MessageLoop::pump() { return pump(StopCheck{}); }

size_t MessageLoop::pump(const StopCheck& stop)
{
    size_t handled = 0;
    Message message;
    while (!(stop && stop()) && peekMessage(message, PeekMode::Remove)) {
        if (handle(message))
            ++handled;
    }
    return handled;
}

size_t MessageLoop::pumpUntilIdle(int32_t maxIdlePasses) { return pumpUntilIdle(maxIdlePasses, StopCheck{}); }

size_t MessageLoop::pumpUntilIdle(int32_t maxIdlePasses, const StopCheck& stop)
{
    size_t handled = pump(stop);
    Message message;
    for (int32_t pass = 0; pass < maxIdlePasses && !(stop && stop()); ++pass) {
        // As getMessage does before it would wait, so a loop that only pumps reaches the hooks.
        detail::runIdleHooks(detail::currentQueue());
        if (!peekMessage(message, PeekMode::Keep))
            break;
        handled += pump(stop);
    }
    if (auto* d = activeDisplay())
        d->present();
    return handled;
}

void MessageLoop::deferredCall(std::function<void()> call) { postCall({}, std::move(call)); }

int32_t MessageLoop::depth() { return t_depth; }

} // namespace plat
