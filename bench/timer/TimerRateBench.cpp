// The rate of a 1 ms timer on the real clock, its ticks delivered on the benchmark's thread as the
// user-interface thread delivers them (a pass every 200 us): ticks_per_second near 1,000 while
// the network keeps up; with a network that takes 3 ms a tick, the timer skips the ticks it falls
// behind on (333 a second get through at most) and what waits is bounded by time: the ticks its
// network takes in the hand-off's catch-up time, at most (most_waiting: memory stays flat).
#include "core/HandOff.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace vn;
using Clock = std::chrono::steady_clock;

// Counts the ticks it gets, each taking its work time.
class TickCount : public StdProcessor {
    VN_OBJ(TickCount)
    VN_EV_INPUT(tick);
    TickCount() { declareInput<&TickCount::onTick>(tick, "StatelessToken"); }
    void onTick()
    {
        ++count;
        const auto end = Clock::now() + work;
        while (Clock::now() < end) {
        }
    }
    long count = 0;
    std::chrono::microseconds work{0};
};

void TimerRate(benchmark::State& state)
{
    Ref<Processor> timer = getVandrel()->createProcessor(Str("SimpleTimer"), plat::WindowHandle());
    Ref<TickCount> counter = makeObj<TickCount>();
    counter->work = std::chrono::microseconds(state.range(0));
    connectPorts(timer->findOutput(Str("Tic")), counter->findInput(Str("tick")));
    timer->findInput(Str("Period"))->receive(makeObj<RealTk>(0.001f));
    const auto& queue = HandOff::engine();
    size_t mostWaiting = 0;
    double seconds = 0;
    for (auto _ : state) {
        counter->count = 0;
        timer->findInput(Str("Start"))->receive(makeObj<StatelessToken>());
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(2)) {
            mostWaiting = std::max(mostWaiting, queue->pendingCount());
            queue->deliver();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        timer->findInput(Str("Stop"))->receive(makeObj<StatelessToken>());
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["ticks_per_second"] = double(counter->count) / seconds;
    state.counters["most_waiting"] = double(mostWaiting);
    timer->disconnectAll();
}

} // namespace

BENCHMARK(TimerRate)->Arg(0)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);
