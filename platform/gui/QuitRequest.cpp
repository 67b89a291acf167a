#include "platform/gui/QuitRequest.h"

#include "platform/gui/Display.h"
#include "platform/gui/QuitCause.h"
#include "platform/gui/ThreadQueue.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/FatalLog.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <iterator>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace detail {
std::atomic<uint64_t> g_runInterrupts{0};
} // namespace detail

namespace {

std::atomic<bool> s_requested{false};
std::atomic<int32_t> s_runDepth{0};
std::atomic<uint64_t> s_runsStarted{0};
// The pipe the signal handler wakes the watcher through (-1: none yet). Made, like the handlers,
// possibly before any initialiser of the program ran: plain values only.
std::atomic<int> s_signalPipe{-1};
std::atomic<int> s_signalReadEnd{-1};
// The kinds of signal the handler has taken, a bit each (kQuitSignals' order).
std::atomic<unsigned> s_caught{0};
// The kinds the program was started to ignore (a bit each), noted when the signals are first
// taken; they stay ignored.
std::atomic<unsigned> s_ignoredAtStart{0};
std::atomic<bool> s_taken{false};
// Whether the program holds the quit signals blocked from its start (its watcher reads them).
std::atomic<bool> s_heldFromStart{false};
std::atomic<bool> s_watching{false};

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

unsigned bitOf(int signal)
{
    for (unsigned i = 0; i < std::size(kQuitSignals); ++i)
        if (kQuitSignals[i] == signal)
            return 1u << i;
    return 0;
}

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

// What a byte through the pipe tells the watcher.
constexpr char kQuitSignalByte = 1;
constexpr char kClosingByte = 2; // programClosing: due to end, with no quit request

// A signal handler may only do what is safe inside one: it notes the signal and writes a byte
// for the watcher.
void onQuitSignal(int signal)
{
    const int saved = errno;
    s_caught.fetch_or(bitOf(signal));
    const char byte = kQuitSignalByte;
    [[maybe_unused]] ssize_t written = ::write(s_signalPipe.load(), &byte, 1);
    errno = saved;
}

sigset_t quitSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kQuitSignals)
        sigaddset(&set, signal);
    return set;
}

// Ends the program by the default action of `signal`, as a second signal of a kind does.
[[noreturn]] void endByDefaultAction(int signal)
{
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    ::raise(signal);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::_Exit(128 + signal);
}

// A program started with its standard input, output or error closed would find a descriptor
// of its own in that place (and read its script from it): `descriptor` goes above the standard
// three. -1 when it could not be moved (closed) or was -1.
int aboveStandardDescriptors(int descriptor)
{
    if (descriptor < 0 || descriptor > STDERR_FILENO)
        return descriptor;
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(descriptor);
    return moved;
}

// Takes the quit signals waiting on the signal descriptor: the first of a kind is a quit
// request, a second one of that kind takes its default action. True when one was taken.
bool takeWaitingSignals(int signals)
{
    bool taken = false;
    signalfd_siginfo info;
    while (::read(signals, &info, sizeof info) == ssize_t(sizeof info)) {
        const int signal = int(info.ssi_signo);
        const unsigned bit = bitOf(signal);
        if (s_caught.fetch_or(bit) & bit)
            endByDefaultAction(signal);
        requestQuit();
        taken = true;
    }
    return taken;
}

// Waits for the quit signals on a thread of its own, so the request reaches the user-interface
// thread whichever thread was running. In a program that holds them blocked from its start (see
// catchQuitSignalsFromTheStart) they stay blocked in this thread too and are read from a signal
// descriptor, no handler running for them: one that came before is read first, before `started`
// is told. Elsewhere (a program that took them later) the handler's bytes come through the pipe.
// From the first signal on (or the close of the main window, programClosing) the program is due
// to end: once a grace period, a script run that has lasted the whole period is interrupted, as
// past the exit time (a handler that never ends, or what the project's close runs).
void watchSignals(int readEnd, std::promise<void> started)
{
    const sigset_t quitSignals = quitSignalSet();
    int signals = -1;
    if (s_heldFromStart.load()) {
        // A blocked signal comes even where its action is to ignore it: a kind the program was
        // started to ignore is not read (it stays ignored).
        sigset_t taken = quitSignals;
        for (int signal : kQuitSignals)
            if (s_ignoredAtStart.load() & bitOf(signal))
                sigdelset(&taken, signal);
        signals = aboveStandardDescriptors(::signalfd(-1, &taken, SFD_CLOEXEC | SFD_NONBLOCK));
        if (signals < 0)
            fatalLog("quit signals: no signal descriptor; the handler takes them");
    }
    if (signals < 0)
        ::pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr);
    bool ending = signals >= 0 && takeWaitingSignals(signals);
    started.set_value();
    LastingRunWatch runs;
    pollfd waiting[2] = {{readEnd, POLLIN, 0}, {signals, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(waiting, signals >= 0 ? 2 : 1, ending ? int(endingGrace.count()) : -1);
        if (ready == 0) {
            if (runs.runLasted())
                interruptScripts();
            continue;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            fatalLog("quit signals: the watcher's wait failed; signals are no longer taken");
            return;
        }
        if (waiting[0].revents) {
            char byte;
            const ssize_t got = ::read(readEnd, &byte, 1);
            if (got == 1) {
                if (byte != kClosingByte)
                    requestQuit();
                ending = true;
            } else if (!(got < 0 && (errno == EINTR || errno == EAGAIN))) {
                waiting[0].fd = -1; // closed: polled no more
            }
        }
        if (waiting[1].revents && takeWaitingSignals(signals))
            ending = true;
    }
}

// The pipe for the handler, once; false when the system gives none. Logs nothing: it may run
// before anything of the program was initialised.
bool openSignalPipe()
{
    if (s_signalPipe.load() >= 0)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    for (int& end : ends)
        end = aboveStandardDescriptors(end);
    if (ends[0] < 0 || ends[1] < 0) {
        for (int end : ends)
            if (end >= 0)
                ::close(end);
        return false;
    }
    s_signalReadEnd = ends[0];
    s_signalPipe = ends[1];
    return true;
}

// Our handler for each quit signal, where another took its place (a library's) since; a kind
// already caught keeps its default action, which the handler's first signal left for the
// second. A kind ignored when the signals are first taken was ignored by whoever started the
// program (nohup, a shell's background job) and stays ignored.
void takeQuitSignals()
{
    const bool first = !s_taken.exchange(true);
    struct sigaction ours = {};
    ours.sa_handler = onQuitSignal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : kQuitSignals) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) != 0)
            continue;
        if (first && current.sa_handler == SIG_IGN)
            s_ignoredAtStart.fetch_or(bitOf(signal));
        if (current.sa_handler == onQuitSignal || ((s_caught.load() | s_ignoredAtStart.load()) & bitOf(signal)))
            continue;
        ::sigaction(signal, &ours, nullptr);
    }
}

} // namespace

void setQuitThread()
{
    std::lock_guard lock(targetMutex());
    targetQueue() = detail::currentQueueShared();
}

void catchQuitSignalsFromTheStart()
{
    // The quit signals stay blocked in this thread and so in every thread made from here on
    // (the launcher held them blocked since the program's first instant): the watcher reads them
    // once endOnQuitSignals starts it, one that came meanwhile included, and no handler runs for
    // them (a checking build's runtime defers a handler to the thread's next call into it, and
    // one left to a thread that ends is lost).
    const sigset_t quitSignals = quitSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    s_heldFromStart = true;
    if (!openSignalPipe())
        return;
    takeQuitSignals();
}

void endOnQuitSignals()
{
    setQuitThread();
    if (!openSignalPipe()) {
        fatalLog("quit signals: no pipe for the signal handler");
        if (!s_heldFromStart.load())
            return;
    }
    takeQuitSignals();
    if (s_watching.exchange(true))
        return;
    // Once the watcher runs, a signal that came before has been taken (quitSignalCaught).
    std::promise<void> started;
    std::future<void> running = started.get_future();
    std::thread(watchSignals, s_signalReadEnd.load(), std::move(started)).detach();
    running.wait();
}

void programClosing()
{
    const int pipe = s_signalPipe.load();
    if (pipe < 0 || !s_watching.load())
        return;
    const char byte = kClosingByte;
    [[maybe_unused]] ssize_t written = ::write(pipe, &byte, 1);
}

bool quitSignalCaught() { return s_caught.load() != 0; }

void requestQuit()
{
    s_requested = true;
    interruptScripts();
    endWaits();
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

void interruptScripts() { ++detail::g_runInterrupts; }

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

bool LastingRunWatch::runLasted()
{
    const ScriptRuns runs = scriptRuns();
    const bool lasted = m_startedBefore && runs.running && runs.started == *m_startedBefore;
    m_startedBefore = runs.started;
    return lasted;
}

void takeCloseWhileBusy()
{
    DisplayBackend* backend = activeDisplay();
    if (backend && backend->isEventThread() && backend->takeCloseRequest())
        requestQuitFor(QuitCause::MainWindowClosed);
}

} // namespace plat
