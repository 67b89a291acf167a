// Costs of the system services that sit on hot paths: waits and signals (command queues,
// workers), timer ticks, path mapping (every file open), wildcard matching (directory listings),
// code-page conversion (every text at the COM boundary) and number texts (displays).
#include "platform/sys/CodePage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RuntimeRandom.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Waitable.h"
#include "platform/sys/Wildcard.h"

#include <benchmark/benchmark.h>

#include <atomic>

using namespace plat;

static void SetAndWaitSameThread(benchmark::State& state)
{
    Event event(ResetMode::automatic, false);
    for (auto _ : state) {
        event.set();
        benchmark::DoNotOptimize(event.wait(0));
    }
}
BENCHMARK(SetAndWaitSameThread);

// One signal handed to another thread and answered: the round trip of a worker hand-off.
static void PingPongBetweenThreads(benchmark::State& state)
{
    Event ping(ResetMode::automatic, false), pong(ResetMode::automatic, false);
    std::atomic<bool> stop{false};
    Thread partner([&] {
        while (ping.wait() == WaitStatus::signalled && !stop)
            pong.set();
    });
    for (auto _ : state) {
        ping.set();
        pong.wait();
    }
    stop = true;
    ping.set();
    partner.join();
}
BENCHMARK(PingPongBetweenThreads)->UseRealTime();

static void WaitAnyOverEightObjects(benchmark::State& state)
{
    std::vector<Event> events;
    std::vector<Handle> handles;
    for (int i = 0; i < 8; ++i) {
        events.emplace_back(ResetMode::manual, i == 7);
        handles.push_back(events.back().handle());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(waitForAny(handles, 0));
}
BENCHMARK(WaitAnyOverEightObjects);

// A thousand 1 ms periodic ticks on the test clock: the timer thread's cost per event.
static void TestClockTimerTicks(benchmark::State& state)
{
    TestClock::enable();
    std::atomic<int> ticks{0};
    TimerId id = setTimerEvent(1, 1, [&](TimerId) { ++ticks; }, TimerKind::periodic);
    for (auto _ : state)
        TestClock::advance(1000);
    killTimerEvent(id);
    TestClock::disable();
    state.SetItemsProcessed(ticks.load());
}
BENCHMARK(TestClockTimerTicks)->UseRealTime();

static void TickCount(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tickCount());
}
BENCHMARK(TickCount);

static void MapPathLexically(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mapPathLexically("C:\\Projects\\demo\\pictures\\..\\sounds\\click.wav"));
}
BENCHMARK(MapPathLexically);

static void MapPathWithLookup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mapPath("/usr/SHARE/doc"));
}
BENCHMARK(MapPathWithLookup);

static void WildcardMatch(benchmark::State& state)
{
    const std::u32string pattern = U"*.t?t", name = U"a.rather.long.file.name.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(matchesWildcard(pattern, name));
}
BENCHMARK(WildcardMatch);

static void AnsiToUtf16(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 1024; ++i)
        text += static_cast<char>(32 + i % 224);
    for (auto _ : state)
        benchmark::DoNotOptimize(utf16FromAnsi(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(AnsiToUtf16);

static void Utf16ToAnsi(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 1024; ++i)
        text += static_cast<char>(32 + i % 224);
    const std::u16string wide = utf16FromAnsi(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(ansiFromUtf16(wide));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(Utf16ToAnsi);

static void FormatGeneral(benchmark::State& state)
{
    double value = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatGeneral(value));
        value *= 1.37;
        if (value > 1e30)
            value = 0.1;
    }
}
BENCHMARK(FormatGeneral);

static void ParseReal(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseReal("  -12345.678e-3 rest"));
}
BENCHMARK(ParseReal);

static void RuntimeRand(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runtimeRand());
}
BENCHMARK(RuntimeRand);
