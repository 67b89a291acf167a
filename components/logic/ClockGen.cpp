#include "components/logic/ClockGen.h"

#include "core/Task.h"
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
    while (ClockGen* generator = beginTick()) {
        generator->emitTick();
        endTick();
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

ClockGen* TickCmd::beginTick()
{
    std::lock_guard<std::mutex> guard(m_link->lock);
    if (m_link->stopped || !m_link->generator)
        return nullptr;
    m_link->inTick = true;
    return m_link->generator;
}

void TickCmd::endTick()
{
    std::lock_guard<std::mutex> guard(m_link->lock);
    m_link->inTick = false;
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

// ---- ClockGen ---------------------------------------------------------------------------------

ClockGen::ClockGen() : m_link(std::make_shared<ClockLink>())
{
    declareInput<&ClockGen::setPeriod>(period, "RealToken");
    period->setDefaultToken(makeObj<RealVarTk>(0.5f));
    declareOutput(tick, "StatelessToken");
    m_link->generator = this;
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

void ClockGen::emitTick() { tick->emit(makeObj<StatelessToken>()); }

void ClockGen::startClock()
{
    m_link->sleepMilliseconds.store(sleepTimeFor(curPeriod.get()));
    m_task = std::make_unique<Task>(new TickCmd(m_link));
}

void ClockGen::stopClock(bool mayWaitForTick)
{
    if (!m_task)
        return;
    bool tickInFlight;
    {
        std::lock_guard<std::mutex> guard(m_link->lock);
        m_link->stopped = true;
        tickInFlight = m_link->inTick;
    }
    const bool onWorker = m_link->threadId.load() == plat::currentThreadId();
    if (onWorker || (tickInFlight && !mayWaitForTick)) {
        // The worker ends by itself once its tick returns; another thread waits and frees it.
        std::thread([task = m_task.release()] { delete task; }).detach();
    } else {
        m_task.reset();   // stop, wait for the worker's end (at most its current sleep), free it
    }
}

} // namespace vn
