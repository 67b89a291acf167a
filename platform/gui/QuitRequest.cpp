#include "platform/gui/QuitRequest.h"

#include "platform/gui/Display.h"
#include "platform/gui/QuitCause.h"
#include "platform/gui/ThreadQueue.h"
#include "platform/sys/FatalLog.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

std::atomic<bool> s_requested{false};
std::atomic<uint64_t> s_interrupts{0};
std::atomic<int32_t> s_runDepth{0};
std::atomic<uint64_t> s_runsStarted{0};
// The write end of the pipe the signal handler wakes the watcher through (-1: none yet).
std::atomic<int> s_signalPipe{-1};

std::mutex& targetMutex()
{
    static auto* s_mutex = new std::mutex;
    return *s_mutex;
}

// The queue of the thread that ends on a quit request; kept for the whole process.
std::shared_ptr<detail::ThreadQueue>& targetQueue()
{
    static auto* s_queue = new std::shared_ptr<detail::ThreadQueue>;
    return *s_queue;
}

// A signal handler may only do what is safe inside one: it writes a byte for the watcher.
void onQuitSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(s_signalPipe.load(), &byte, 1);
    errno = saved;
}

// Waits for the handler's bytes on a thread of its own, so the request reaches the
// user-interface thread whichever thread the signal interrupted.
void watchSignals(int readEnd)
{
    for (;;) {
        char byte;
        ssize_t got = ::read(readEnd, &byte, 1);
        if (got == 1)
            requestQuit();
        else if (got < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

} // namespace

void setQuitThread()
{
    std::lock_guard lock(targetMutex());
    targetQueue() = detail::currentQueueShared();
}

void endOnQuitSignals()
{
    setQuitThread();
    if (s_signalPipe.load() >= 0)
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        fatalLog("quit signals: no pipe for the signal handler");
        return;
    }
    s_signalPipe = ends[1];
    std::thread(watchSignals, ends[0]).detach();
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void requestQuit()
{
    s_requested = true;
    interruptScripts();
    std::shared_ptr<detail::ThreadQueue> queue;
    {
        std::lock_guard lock(targetMutex());
        queue = targetQueue();
    }
    if (!queue)
        queue = detail::currentQueueShared();
    {
        std::lock_guard lock(queue->mutex);
        queue->quitPosted = true;
        queue->quitCode = 0;
    }
    detail::wakeQueue(*queue);
}

bool quitRequested() { return s_requested; }

void interruptScripts() { ++s_interrupts; }

uint64_t scriptInterrupts() { return s_interrupts.load(std::memory_order_relaxed); }

void enterScriptRun()
{
    if (s_runDepth++ == 0)
        ++s_runsStarted;
}

void leaveScriptRun() { --s_runDepth; }

ScriptRuns scriptRuns()
{
    ScriptRuns runs;
    runs.started = s_runsStarted.load();
    runs.running = s_runDepth.load() > 0;
    return runs;
}

void takeCloseWhileBusy()
{
    DisplayBackend* backend = activeDisplay();
    if (backend && backend->isEventThread() && backend->takeCloseRequest())
        requestQuitFor(QuitCause::MainWindowClosed);
}

} // namespace plat
