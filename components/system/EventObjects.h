// Named event objects between networks, in this process or others. EventPulser pulses the
// event of the token it was given at each signal; EventSigSource waits for that event on a
// worker thread of its own and hands each wake-up back to the user-interface thread as a
// SendSigCmd on the engine manager's queue, which emits a signal at the next idle pass.
//
// How the worker stays out of the network: it never holds a reference to the source or its
// output. What it shares with the source and with its commands is a SignalRoute (plain, shared
// ownership): the output, reached only on the user-interface thread, and the event by which a
// command tells that it ran. The worker makes each command (a new object referring to nothing
// of the network) and posts it; that is the only time it takes an engine lock.
//
// Stopping: the source sets the loop's stop flag and wakes it. A worker waiting returns at
// once and is joined. Once the program is ending (EndingWaits.h) the worker posts no more and
// ends. A worker that is posting may be blocked on the command queue's lock,
// which the stopping thread holds when a queued command destroyed the source: it is not waited
// for; another thread joins it once it has posted (the source's output is cut off from the
// route first, so that command emits nothing).
#pragma once

#include "core/ACommand.h"
#include "core/Command.h"
#include "core/StdProcessor.h"
#include "platform/sys/Waitable.h"
#include "tokens/IdeTokens.h"

#include <memory>
#include <mutex>

namespace vn {

class Task;

struct SignalRoute {
    WeakRef<OutputPort> sigPort;   // the source's output; user-interface thread only
    // Set by each command as it runs (an event left signalled gets one signal per run).
    plat::Event ran{plat::ResetMode::automatic, false};
};

// ---- SigSrcLoop: the body of the worker ----------------------------------------------------------
class SigSrcLoop : public StopableCommand {
public:
    SigSrcLoop(plat::Handle watchedEvent, std::shared_ptr<SignalRoute> route);

    // Waits on (wake event, the program's end, watched event) until stopped or the program
    // ends; queues a SendSigCmd each time the watched event wakes it. A failed wait (the
    // watched handle was closed) parks the worker until it is stopped or the program ends.
    void run() override;
    void stop() override { requestStop(); }
    bool isStopped() override;
    // Sets the stop flag and wakes the worker; true when the worker is posting a command.
    bool requestStop();
    // Whether the worker is between leaving its wait and having queued its command.
    bool isPosting();

private:
    // False, posting nothing, once stopped.
    bool beginPost();
    void endPost();

    std::mutex m_lock;   // the two flags
    bool m_stopFlag = false;
    bool m_posting = false;
    plat::Event m_wakeEvent{plat::ResetMode::manual, false};
    plat::Handle m_watchedEvent;   // the token's; never closed here
    std::shared_ptr<SignalRoute> m_route;
};

// ---- SendSigCmd: one signal handed back to the user-interface thread -------------------------
class SendSigCmd : public ACommand {
    VN_OBJ(SendSigCmd)
    SendSigCmd() = default;
    explicit SendSigCmd(std::shared_ptr<SignalRoute> route) : m_route(std::move(route)) {}
    // Emits a new signal on the source's output; nothing once the source is gone.
    void execute() override;

private:
    std::shared_ptr<SignalRoute> m_route;
};

// ---- EventSigSource ------------------------------------------------------------------------------
class EventSigSource : public StdProcessor {
    VN_OBJ(EventSigSource)
    VN_DATA_INPUT(evObj);
    VN_EV_OUTPUT(sig);
    VN_LINK(EventObjToken, curEvObj);

    EventSigSource();
    ~EventSigSource() override;
    // Stops the running worker, keeps the token and, when it has a handle, starts a new
    // worker on it (also for the token it kept already).
    void onEvObj(Ref<EventObjToken> token);
    // Stops the worker while the token and its handle still live.
    void beforeDestroy() override;

    bool hasWorker() const { return m_task != nullptr; }
    bool isWorkerPosting() const { return m_loop && m_loop->isPosting(); }

private:
    void stopWorker();
    // The source is going: no worker, and no output for the signals still on their way.
    void stopWorkerForGood();

    std::shared_ptr<SignalRoute> m_route;
    std::unique_ptr<Task> m_task;
    SigSrcLoop* m_loop = nullptr;   // owned by the task's thread
};

// ---- EventPulser ---------------------------------------------------------------------------------
class EventPulser : public StdProcessor {
    VN_OBJ(EventPulser)
    VN_DATA_INPUT(evObj);
    VN_EV_INPUT(pulse);
    VN_LINK(EventObjToken, curEvObj);

    EventPulser();
    void onEvObj(Ref<EventObjToken> token);
    // Releases every thread waiting on the event now; before any token, ConcreteUndefinedExcep.
    void onPulse();
};

} // namespace vn
