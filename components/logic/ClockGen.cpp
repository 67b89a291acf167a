#include "components/logic/ClockGen.h"

#include "core/Task.h"
#include "core/Vandrel.h"
#include "platform/sys/Thread.h"

#include <cmath>
#include <thread>

namespace vn {

// ---- TickCmd ----------------------------------------------------------------------------------

TickCmd::TickCmd(std::shared_ptr<ClockLink> link) : m_link(std::move(link)) {}

void TickCmd::run()
{
    m_link->threadId.store(plat::currentThreadId());
    uint32_t sleep = m_link->sleepMilliseconds.load();
    while (OutputPort* port = beginTick()) {
        port->emit(makeObj<StatelessToken>());
        if (!endTick())
            break;
        if (m_link->restartNow.exchange(false)) {
            // Restarted by its own tick: the new clock ticks at once.
            sleep = m_link->sleepMilliseconds.load();
            continue;
        }
        plat::sleepMilliseconds(sleep);
        // A period changed meanwhile takes effect now, as a new worker would start now.
        sleep = m_link->sleepMilliseconds.load();
    }
}

OutputPort* TickCmd::beginTick()
{
    std::lock_guard<std::mutex> guard(m_link->lock);
    if (m_link->stopped || !m_link->tickPort)
        return nullptr;
    m_link->inTick = true;
    return m_link->tickPort;
}

bool TickCmd::endTick()
{
    Ref<ACommand>* release;
    {
        std::lock_guard<std::mutex> guard(m_link->lock);
        m_link->inTick = false;
        if (!m_link->stopped)
            return true;
        release = m_link->orphanRelease;
        m_link->orphanRelease = nullptr;
    }
    if (release) {
        // The tick has run out: the next idle pass drops the output it kept.
        getVandrel()->postCommand(*release);
        delete release;
    }
    return false;
}

void TickCmd::stop()
{
    std::lock_guard<std::mutex> guard(m_link->lock);
    m_link->stopped = true;
}

bool TickCmd::isStopped()
{
    std::lock_guard<std::mutex> guard(m_link->lock);
    return m_link->stopped;
}

ClockLink::~ClockLink() { delete orphanRelease; }

// ---- ReleaseTickPortCmd ----------------------------------------------------------------------

void ReleaseTickPortCmd::execute()
{
    if (port)
        port->disconnectAll();
    port = nullptr;
}

// ---- ClockGen ---------------------------------------------------------------------------------

ClockGen::ClockGen() : m_link(std::make_shared<ClockLink>())
{
    declareInput<&ClockGen::setPeriod>(period, "RealToken");
    period->setDefaultToken(makeObj<RealVarTk>(0.5f));
    declareOutput(tick, "StatelessToken");
    m_link->tickPort = tick.get();
    startClock();
}

ClockGen::~ClockGen() { stopClock(false); }

void ClockGen::destroyWindow()
{
    stopClock(true);
    ActiveSigGen::destroyWindow();
}

void ClockGen::beforeDestroy()
{
    // Destruction may run under the object collector's lock, which a tick needs to let its
    // tokens go: waiting for a tick in flight here could never end.
    stopClock(false);
    if (m_tickPortKept)
        period->disconnectAll();
    else
        ActiveSigGen::beforeDestroy();
}

uint32_t ClockGen::sleepTimeFor(float periodSeconds)
{
    const float halfUp = static_cast<float>(static_cast<double>(periodSeconds) * 1000.0 + 0.5);
    return static_cast<uint32_t>(std::floor(halfUp));
}

float ClockGen::clampPeriod(float seconds)
{
    const double value = seconds;
    if (!(value >= 0.01))
        return 0.01f;
    if (value > 2.0)
        return 2.0f;
    return seconds;
}

void ClockGen::setPeriod(Ref<RealToken> token)
{
    const float value = clampPeriod(token->value());
    if (value == curPeriod.get())
        return;
    curPeriod = value;
    m_link->sleepMilliseconds.store(sleepTimeFor(value));
    if (m_task && m_link->threadId.load() == plat::currentThreadId())
        m_link->restartNow.store(true);
}

void ClockGen::startClock()
{
    m_link->sleepMilliseconds.store(sleepTimeFor(curPeriod.get()));
    m_task = std::make_unique<Task>(new TickCmd(m_link));
}

void ClockGen::stopClock(bool mayWaitForTick)
{
    if (!m_task)
        return;
    const bool onWorker = m_link->threadId.load() == plat::currentThreadId();
    bool orphan;
    {
        std::lock_guard<std::mutex> guard(m_link->lock);
        m_link->stopped = true;
        orphan = m_link->inTick && (onWorker || !mayWaitForTick);
        if (orphan) {
            Ref<ReleaseTickPortCmd> release = makeObj<ReleaseTickPortCmd>();
            release->port = tick.get();
            m_link->orphanRelease = new Ref<ACommand>(release);
        }
    }
    if (orphan) {
        // The tick in flight keeps using the output; the worker ends by itself when it returns
        // and another thread waits for that and frees it.
        m_tickPortKept = true;
        std::thread([task = m_task.release()] { delete task; }).detach();
    } else {
        m_task.reset();   // stop, wait for the worker's end (at most its current sleep), free it
    }
}

} // namespace vn
