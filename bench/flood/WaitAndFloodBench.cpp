// What the user-interface thread spends on a page of many processors while it waits, headless,
// run by vnnet's own interpreter:
//   BM_WaitAfterAdds  N IntAdd processors made, then `wait 1000`: the wait's time, of which
//                     "beyond the wait" is what it took past its 1,000 ms (painting the new
//                     views' windows, the idle passes and refresh ticks over them)
//   BM_FourChains     a 1 ms SimpleTimer into an IntCounter whose value runs down four chains of
//                     N IntAdd each (connected after the link), for 2 s: "ticks per second"
//                     are the ticks that reached the end of a chain, "adds per second" the
//                     adders' work they stand for (4 N a tick)
// Making, linking and tearing down are not timed. The time a tick takes grows with N, so the
// ticks per second should fall no faster than 1/N (adds per second stay flat); the wait's time
// beyond its 1,000 ms should grow no faster than N.
#include "tools/vnnet/ScriptRunner.h"

#include "platform/display/HeadlessDisplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

void useHeadlessDisplay()
{
    if (!plat::activeDisplay())
        plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
}

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::string adders(int64_t count, const std::string& prefix = "A")
{
    std::ostringstream out;
    for (int64_t i = 1; i <= count; ++i)
        out << "new " << prefix << i << " IntAdd\n";
    return out.str();
}

// Runs the script, or skips the benchmark with what went wrong.
bool run(benchmark::State& state, vnnet::ScriptRunner& runner, const std::string& script, std::ostringstream& errors)
{
    if (runner.run(script) == 0)
        return true;
    state.SkipWithError(("the script failed: " + errors.str()).c_str());
    return false;
}

constexpr int waitMilliseconds = 1000;

void BM_WaitAfterAdds(benchmark::State& state)
{
    useHeadlessDisplay();
    const std::string make = adders(state.range(0));
    const std::string wait = "wait " + std::to_string(waitMilliseconds) + "\n";
    double beyond = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ostringstream out, errors;
        {
            vnnet::ScriptRunner runner(out, errors);
            if (!run(state, runner, make, errors))
                return;
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            if (!run(state, runner, wait, errors))
                return;
            beyond += secondsSince(start) - waitMilliseconds / 1000.0;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["processors"] = double(state.range(0));
    state.counters["beyond the wait"] = benchmark::Counter(beyond, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WaitAfterAdds)->Arg(2500)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int floodMilliseconds = 2000;

void BM_FourChains(benchmark::State& state)
{
    useHeadlessDisplay();
    const int64_t n = state.range(0);
    std::ostringstream make;
    make << "new T SimpleTimer\ndefault T.Period 0.001\nnew C IntCounter\nconnect T.Tic C.inc\n";
    for (int chain = 1; chain <= 4; ++chain)
        make << adders(n, "A" + std::to_string(chain) + "_");
    make << "link\n";
    for (int chain = 1; chain <= 4; ++chain) {
        const std::string name = "A" + std::to_string(chain) + "_";
        make << "connect C.val " << name << "1.a\n";
        for (int64_t i = 2; i <= n; ++i)
            make << "connect " << name << i - 1 << ".res " << name << i << ".a\n";
    }
    make << "watch A1_" << n << ".res\n";
    double ticks = 0, seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ostringstream out, errors;
        {
            vnnet::ScriptRunner runner(out, errors);
            if (!run(state, runner, make.str(), errors))
                return;
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            if (!run(state, runner, "inject T.Start\nwait " + std::to_string(floodMilliseconds) + "\n", errors))
                return;
            seconds += secondsSince(start);
            const std::string lines = out.str();
            ticks += double(std::count(lines.begin(), lines.end(), '\n'));
            state.PauseTiming();
            if (!run(state, runner, "inject T.Stop\n", errors))
                return;
        }
        state.ResumeTiming();
    }
    state.counters["processors"] = double(4 * n);
    state.counters["ticks per second"] = ticks / seconds;
    state.counters["adds per second"] = ticks * double(4 * n) / seconds;
}
BENCHMARK(BM_FourChains)->Arg(500)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
