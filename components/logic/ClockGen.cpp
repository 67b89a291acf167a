#include "components/logic/ClockGen.h"

#include "core/Task.h"
#include "platform/sys/Thread.h"

#include <cmath>
#include <utility>

namespace vn {

namespace {

// The clock whose tick the user-interface thread delivers now, if any.
thread_local const ClockLink* t_ticking = nullptr;

void deliverTick(void* target)
{
    const ClockLink* link = static_cast<const ClockLink*>(target);
    const ClockLink* outer = std::exchange(t_ticking, link);
    // The tick may end the generator and free the link: only the thread-local is touched after.
    link->tickPort->emit(makeObj<StatelessToken>());
    t_ticking = outer;
}

} // namespace

// ---- TickCmd ----------------------------------------------------------------------------------

TickCmd::TickCmd(std::shared_ptr<ClockLink> link) : m_link(std::move(link)) {}

void TickCmd::run()
{
    m_link->threadId.store(plat::currentThreadId());
    uint32_t sleep = m_link->sleepMilliseconds.load();
    while (!m_link->stopped.load()) {
        m_link->ticks.postAndWait(deliverTick, m_link.get());
        if (m_link->stopped.load())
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

// ---- ClockGen ---------------------------------------------------------------------------------

ClockGen::ClockGen() : m_link(std::make_shared<ClockLink>())
{
    declareInput<&ClockGen::setPeriod>(period, "RealToken");
    period->setDefaultToken(makeObj<RealVarTk>(0.5f));
    declareOutput(tick, "StatelessToken");
    m_link->tickPort = tick.get();
    startClock();
}

ClockGen::~ClockGen() { stopClock(); }

void ClockGen::destroyWindow()
{
    stopClock();
    ActiveSigGen::destroyWindow();
}

void ClockGen::beforeDestroy()
{
    stopClock();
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
    if (m_task && t_ticking == m_link.get())
        m_link->restartNow.store(true);
}

void ClockGen::startClock()
{
    m_link->sleepMilliseconds.store(sleepTimeFor(curPeriod.get()));
    m_task = std::make_unique<Task>(new TickCmd(m_link));
}

void ClockGen::stopClock()
{
    if (!m_task)
        return;
    m_link->stopped.store(true);
    // Releases a worker waiting for its tick's delivery, also when this is that tick.
    m_link->ticks.close();
    m_task.reset();   // waits for the current sleep and frees the worker
}

} // namespace vn
