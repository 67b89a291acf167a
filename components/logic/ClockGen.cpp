#include "components/logic/ClockGen.h"

#include "core/Task.h"
#include "platform/sys/Thread.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vn {

namespace {

// Workers ended from their own tick, handed to a thread of their own and not yet freed.
struct EndedWorkers {
    std::mutex mutex;
    std::condition_variable freed;
    int pending = 0;
};

// Never destroyed: a freeing thread may still run while the process exits.
EndedWorkers& endedWorkers()
{
    static auto* workers = new EndedWorkers;
    return *workers;
}

} // namespace

// ---- TickCmd ----------------------------------------------------------------------------------

TickCmd::TickCmd(std::shared_ptr<ClockLink> link) : m_link(std::move(link)) {}

void TickCmd::run()
{
    m_link->threadId.store(plat::currentThreadId());
    uint32_t sleep = m_link->sleepMilliseconds.load();
    while (!m_link->stopped.load()) {
        m_link->tickPort->emit(makeObj<StatelessToken>());
        // The generator may be gone now (ended by this very tick): only the link is touched.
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

void ClockGen::waitForEndedWorkers()
{
    EndedWorkers& ended = endedWorkers();
    std::unique_lock lock(ended.mutex);
    ended.freed.wait(lock, [&ended] { return ended.pending == 0; });
}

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
    if (m_task && m_link->threadId.load() == plat::currentThreadId())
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
    if (m_link->threadId.load() == plat::currentThreadId()) {
        // Ended by its own tick: the worker ends when the tick returns; another thread waits
        // for that and frees it.
        EndedWorkers& ended = endedWorkers();
        {
            std::lock_guard lock(ended.mutex);
            ++ended.pending;
        }
        std::thread([task = m_task.release()] {
            delete task;
            EndedWorkers& ended = endedWorkers();
            std::lock_guard lock(ended.mutex);
            --ended.pending;
            ended.freed.notify_all();
        }).detach();
    } else {
        m_task.reset();   // waits for the tick in flight and the current sleep, frees the worker
    }
}

} // namespace vn
