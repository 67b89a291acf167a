#include "components/system/EventObjects.h"

#include "core/Task.h"
#include "core/Vandrel.h"
#include "platform/sys/EndingWaits.h"
#include "tokens/BasicTokens.h"

#include <thread>

namespace vn {

// ---- SigSrcLoop ------------------------------------------------------------------------------

SigSrcLoop::SigSrcLoop(plat::Handle watchedEvent, std::shared_ptr<SignalRoute> route)
    : m_watchedEvent(watchedEvent), m_route(std::move(route))
{
}

void SigSrcLoop::run()
{
    // A stop, then the program's end, win over a signal that comes with them: lower indexes.
    const plat::Handle events[] = {m_wakeEvent.handle(), plat::endingEvent(), m_watchedEvent};
    const plat::Handle stops[] = {m_wakeEvent.handle(), plat::endingEvent()};
    while (!isStopped()) {
        const plat::WaitAnyResult woken = plat::waitForAny(events, plat::infiniteWait);
        if (woken.status == plat::WaitStatus::failed) {
            plat::waitForAny(stops, plat::infiniteWait);
            return;
        }
        if (woken.status != plat::WaitStatus::signalled || woken.index == 0)
            continue;
        if (woken.index == 1)
            return;   // the program is ending: no more signals
        if (!beginPost())
            return;
        m_route->ran.reset();
        // The queue takes over the only reference: once posted, the command is the
        // user-interface thread's, and this thread must not touch it again.
        Ref<ACommand> command = makeObj<SendSigCmd>(m_route);
        getVandrel()->postCommand(std::move(command));
        endPost();
        // An event that another party set and left signalled would wake the wait at once on
        // every turn: its next signal waits until this one has run.
        if (plat::waitForObject(m_watchedEvent, 0) == plat::WaitStatus::signalled) {
            const plat::Handle untilRun[] = {m_wakeEvent.handle(), plat::endingEvent(), m_route->ran.handle()};
            if (plat::waitForAny(untilRun, plat::infiniteWait).index == 1)
                return;
        }
    }
}

bool SigSrcLoop::isStopped()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stopFlag;
}

bool SigSrcLoop::requestStop()
{
    bool posting;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopFlag = true;
        posting = m_posting;
    }
    m_wakeEvent.set();
    return posting;
}

bool SigSrcLoop::isPosting()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_posting;
}

bool SigSrcLoop::beginPost()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stopFlag)
        return false;
    m_posting = true;
    return true;
}

void SigSrcLoop::endPost()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_posting = false;
}

// ---- SendSigCmd ------------------------------------------------------------------------------

void SendSigCmd::execute()
{
    if (!m_route)
        return;
    m_route->ran.set();
    if (Ref<OutputPort> port = m_route->sigPort)
        port->emit(makeObj<StatelessToken>());
}

// ---- EventSigSource --------------------------------------------------------------------------

EventSigSource::EventSigSource() : m_route(std::make_shared<SignalRoute>())
{
    declareInput<&EventSigSource::onEvObj>(evObj, "EventObjToken");
    declareOutput(sig, "StatelessToken");
    m_route->sigPort = sig.get();
}

EventSigSource::~EventSigSource() { stopWorkerForGood(); }

void EventSigSource::onEvObj(Ref<EventObjToken> token)
{
    // The old worker goes first, while the token whose handle it waits on still lives.
    stopWorker();
    if (token.get() != curEvObj.get())
        curEvObj = token;
    const plat::Handle handle = curEvObj->getHandle();
    if (!handle)
        return;
    m_loop = new SigSrcLoop(handle, m_route);
    m_task = std::make_unique<Task>(m_loop);
}

void EventSigSource::beforeDestroy()
{
    stopWorkerForGood();
    StdProcessor::beforeDestroy();
}

void EventSigSource::stopWorkerForGood()
{
    stopWorker();
    // Commands still queued, or posted by a worker not waited for, find no output.
    m_route->sigPort = nullptr;
}

void EventSigSource::stopWorker()
{
    if (!m_task)
        return;
    const bool posting = m_loop->requestStop();
    m_loop = nullptr;
    if (!posting) {
        m_task.reset();   // the worker leaves its wait at once
        return;
    }
    // The worker may be blocked on a lock this thread holds (the command queue's, while a
    // queued command destroys the source): it ends by itself once it has posted.
    std::thread([task = m_task.release()] { delete task; }).detach();
}

// ---- EventPulser -----------------------------------------------------------------------------

EventPulser::EventPulser()
{
    declareInput<&EventPulser::onEvObj>(evObj, "EventObjToken");
    declareInput<&EventPulser::onPulse>(pulse, "StatelessToken");
}

void EventPulser::onEvObj(Ref<EventObjToken> token)
{
    if (token.get() != curEvObj.get())
        curEvObj = token;
}

void EventPulser::onPulse()
{
    if (const plat::Handle handle = curEvObj->getHandle())
        plat::pulseEvent(handle);
}

} // namespace vn
