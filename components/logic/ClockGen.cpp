#include "components/logic/ClockGen.h"

#include "core/Task.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Thread.h"

#include <cmath>
#include <utility>

namespace vn {

namespace {

void deliverTick(void* target)
{
    // The tick may end the generator and free the link: nothing is touched after.
    static_cast<const ClockLink*>(target)->tickPort->emit(makeObj<StatelessToken>());
}

} // namespace

// ---- TickCmd ----------------------------------------------------------------------------------

TickCmd::TickCmd(std::shared_ptr<ClockLink> link) : m_link(std::move(link)) {}

void TickCmd::run()
{
    m_link->threadId.store(plat::currentThreadId());
    m_due = plat::tickCount64();
    while (!m_link->stopped.load()) {
        m_link->ticks.postAndWait(deliverTick, m_link.get());
        if (m_link->stopped.load())
            break;
        // A period changed while the tick was delivered (by that tick, say): the new clock
        // ticks at once.
        if (m_link->restartNow.exchange(false)) {
            m_due = plat::tickCount64();
            continue;
        }
        if (!sleepUntilNextTick())
            break;
    }
}

uint64_t TickCmd::nextDue(uint64_t due, uint64_t period, uint64_t now)
{
    if (period == 0)
        return now;
    due += period;
    // Ticks that passed while the last one waited for its delivery are skipped, as a clock's
    // are; the next keeps the clock's own beat.
    if (due + period <= now)
        due += (now - due) / period * period;
    return due;
}

bool TickCmd::sleepUntilNextTick()
{
    // The next tick is due a period after the last was due, not after its delivery ended: a
    // delivery that waits behind a slow network does not move the clock's beat.
    m_due = nextDue(m_due, m_link->sleepMilliseconds.load(), plat::tickCount64());
    // Woken by a new period: the new clock ticks now. A wake whose restart was taken already,
    // after the tick, sleeps on.
    const auto wokenForNothing = [this] { return !m_link->stopped.load() && !m_link->restartNow.exchange(false); };
    const plat::WorkerSleep::End end = m_link->sleep.sleepUntil(m_due, wokenForNothing);
    if (end == plat::WorkerSleep::End::programEnding)
        return false;
    if (end == plat::WorkerSleep::End::woken)
        m_due = plat::tickCount64();
    return !m_link->stopped.load();
}

void TickCmd::stop()
{
    m_link->stopped.store(true);
    m_link->sleep.wake();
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
    if (!m_task)
        return;
    m_link->restartNow.store(true);
    m_link->sleep.wake();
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
    m_task.reset();   // wakes a sleeping worker (TickCmd::stop), waits for its end and frees it
}

} // namespace vn
