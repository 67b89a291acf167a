// The message loop of a thread: run (nests: a modal loop is one more MessageLoop run inside a
// handler), pump what is waiting, deferred calls and quit. The thread's foreground-idle hooks
// run whenever a loop is about to wait with nothing queued, in nested loops too; a loop's own
// idle handler runs first, as long as it asks for more and nothing arrives.
#pragma once

#include "platform/gui/Messages.h"

#include <functional>
#include <memory>

namespace plat {

namespace detail {
struct ThreadQueue;
}

class MessageLoop {
public:
    // Called with 0, 1, 2 ... while the queue is empty; answers whether it wants another call.
    using IdleHandler = std::function<bool(int32_t count)>;

    MessageLoop();

    // Handles messages until quit() or a wm::quit; answers the exit code. A wm::quit seen by a
    // nested loop is queued again so the loops around it end too.
    int32_t run();
    // From the loop's own thread or any other.
    void quit(int32_t exitCode = 0);
    bool isRunning() const { return m_running; }
    void setIdleHandler(IdleHandler handler) { m_idle = std::move(handler); }

    // Answers, before each message, whether a pump is to stop there (the program is ending).
    using StopCheck = std::function<bool()>;

    // Handles every message waiting now without waiting, or until `stop` says so; answers how
    // many. A wm::quit taken here is remembered in quitRequested().
    size_t pump();
    size_t pump(const StopCheck& stop);
    // Pumps, runs the idle hooks when the queue is empty, and again while they queued more,
    // at most maxIdlePasses times, or until `stop` says so; answers how many messages were
    // handled.
    size_t pumpUntilIdle(int32_t maxIdlePasses = 64);
    size_t pumpUntilIdle(int32_t maxIdlePasses, const StopCheck& stop);
    bool quitRequested() const { return m_quitRequested; }
    int32_t exitCode() const { return m_exitCode; }

    // Runs `call` on the calling thread at its next message retrieval.
    static void deferredCall(std::function<void()> call);
    // How many run() calls are active on the calling thread.
    static int32_t depth();

private:
    bool handle(const Message& message);

    std::shared_ptr<detail::ThreadQueue> m_queue;
    IdleHandler m_idle;
    bool m_running = false;
    bool m_quit = false;
    bool m_quitRequested = false;
    int32_t m_exitCode = 0;
};

} // namespace plat
