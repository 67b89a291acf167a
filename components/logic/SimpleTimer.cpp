#include "components/logic/SimpleTimer.h"

#include <cmath>
#include <limits>

namespace vn {

SimpleTimer::SimpleTimer() : ActiveTimer(0)
{
    declareInput<&SimpleTimer::start>(Start, "StatelessToken");
    declareInput<&SimpleTimer::stop>(Stop, "StatelessToken");
    declareInput<&SimpleTimer::setPeriod>(Period, "RealToken");
    Period->setDefaultToken(makeObj<RealVarTk>(period.get()));
    declareOutput(Tic, "StatelessToken");
}

SimpleTimer::~SimpleTimer() { endTicks(); }

void SimpleTimer::endTicks()
{
    // Closed first: a tick being handed over now is refused rather than waited for.
    m_ticks.close();
    ActiveTimer::stop();
}

void SimpleTimer::destroyWindow()
{
    stop();
    StdProcessor::destroyWindow();
}

void SimpleTimer::beforeDestroy()
{
    endTicks();
    StdProcessor::beforeDestroy();
}

uint32_t SimpleTimer::delayFor(float periodSeconds)
{
    const double milliseconds = static_cast<double>(periodSeconds) * 1000.0;
    if (std::isnan(milliseconds))
        return 0;
    // Beyond 32 bits no delay is possible anyway.
    constexpr double limit = 4294967296.0;
    if (milliseconds >= limit || milliseconds <= -limit)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(static_cast<int64_t>(milliseconds));
}

void SimpleTimer::start()
{
    if (is_started.get())
        return;
    const uint32_t delay = delayFor(period.get());
    // A delay beyond the int range is refused like any other beyond the device's maximum.
    const int requested = delay > static_cast<uint32_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(delay);
    m_ticks.open();
    is_started = ActiveTimer::start(requested, false);
}

void SimpleTimer::stop()
{
    if (!is_started.get())
        return;
    m_ticks.close();
    if (ActiveTimer::stop())
        is_started = false;
}

void SimpleTimer::setPeriod(Ref<RealToken> token)
{
    stop();
    period = token->value();
}

namespace {
// One tick's delivery, the same work at every tick so that waiting ticks merge.
void emitTick(void* timer) { static_cast<SimpleTimer*>(timer)->Tic->emit(makeObj<StatelessToken>()); }
} // namespace

void SimpleTimer::onTimer() { m_ticks.post(emitTick, this); }

} // namespace vn
