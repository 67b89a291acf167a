// Message rates and the cost of repainting a crowded window.
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using namespace plat;

void useHeadless()
{
    if (!activeDisplay())
        setDisplay(std::make_unique<HeadlessDisplay>());
}

WindowHandle counter(int64_t* count, uint32_t style = ws::popup, Rect rect = {0, 0, 10, 10}, WindowHandle parent = {})
{
    CreateParams params;
    params.style = style;
    params.rect = rect;
    params.parent = parent;
    params.procedure = [count](WindowHandle w, MessageId m, WParam wp, LParam lp) -> LResult {
        if (m >= wm::user) {
            ++*count;
            return LResult(wp);
        }
        return defaultWindowProcedure(w, m, wp, lp);
    };
    return createWindow(params);
}

void BM_SendMessage(benchmark::State& state)
{
    useHeadless();
    int64_t count = 0;
    WindowHandle w = counter(&count);
    for (auto _ : state)
        benchmark::DoNotOptimize(sendMessage(w, wm::user + 1, 3, 4));
    state.SetItemsProcessed(count);
    destroyWindow(w);
}
BENCHMARK(BM_SendMessage);

// Post a batch, then retrieve and dispatch it.
void BM_PostAndDispatch(benchmark::State& state)
{
    useHeadless();
    int64_t count = 0;
    WindowHandle w = counter(&count);
    MessageLoop loop;
    const int64_t batch = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < batch; ++i)
            postMessage(w, wm::user + 300, WParam(i));
        loop.pump();
    }
    state.SetItemsProcessed(count);
    destroyWindow(w);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(1000);

// Another thread posts; this thread's loop handles them as they come.
void BM_CrossThreadPost(benchmark::State& state)
{
    useHeadless();
    int64_t count = 0;
    WindowHandle w = counter(&count);
    const int64_t batch = 10000;
    for (auto _ : state) {
        count = 0;
        MessageLoop loop;
        std::thread poster([&] {
            for (int64_t i = 0; i < batch; ++i)
                postMessage(w, wm::user + 300, WParam(i));
        });
        while (count < batch)
            loop.pump() || (waitMessage(), true);
        poster.join();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    destroyWindow(w);
}
BENCHMARK(BM_CrossThreadPost)->Unit(benchmark::kMillisecond);

// A window procedure that fills its client area in one colour on every paint.
WindowProcedure painter(ColorRef color)
{
    return [color](WindowHandle w, MessageId m, WParam wp, LParam lp) -> LResult {
        if (m != wm::paint)
            return defaultWindowProcedure(w, m, wp, lp);
        PaintContext paint(w);
        Rect client;
        clientRect(w, client);
        paint.dc().fillSolidRect(client, color);
        return 0;
    };
}

// A 1024 x 768 window with 500 children (25 x 20 tiles, each painting itself): invalidate the
// whole tree and pump until everything is painted.
void BM_FullRepaint500Children(benchmark::State& state)
{
    useHeadless();
    CreateParams top;
    top.style = ws::popup | ws::visible;
    top.rect = {0, 0, 1024, 768};
    top.procedure = painter(rgb(240, 240, 240));
    WindowHandle frame = createWindow(top);
    const int32_t columns = 25, rows = 20;
    const int32_t cellWidth = 1024 / columns, cellHeight = 768 / rows;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            CreateParams child;
            child.parent = frame;
            child.style = ws::child | ws::visible | ws::clipSiblings | ws::border;
            child.rect = {column * cellWidth, row * cellHeight, column * cellWidth + cellWidth - 2,
                          row * cellHeight + cellHeight - 2};
            child.procedure = painter(rgb(uint8_t(row * 12), uint8_t(column * 10), 128));
            createWindow(child);
        }
    }
    MessageLoop loop;
    loop.pumpUntilIdle();
    for (auto _ : state) {
        invalidateRect(frame, nullptr);
        loop.pumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * (columns * rows + 1));
    destroyWindow(frame);
}
BENCHMARK(BM_FullRepaint500Children)->Unit(benchmark::kMillisecond);

// A 640 x 480 window with `count` children piled on one spot, each clipping its siblings and
// painting itself (a page whose controls all lie in one place); the first made lies on top.
WindowHandle pileOfChildren(uint32_t topStyle, int64_t count, WindowHandle* first)
{
    CreateParams top;
    top.style = ws::popup | ws::visible | topStyle;
    top.rect = {0, 0, 640, 480};
    top.procedure = painter(rgb(240, 240, 240));
    WindowHandle frame = createWindow(top);
    for (int64_t i = 0; i < count; ++i) {
        CreateParams child;
        child.parent = frame;
        child.style = ws::child | ws::visible | ws::clipSiblings;
        child.rect = {0, 0, 10, 10};
        child.procedure = painter(rgb(0, 0, 255));
        WindowHandle made = createWindow(child);
        if (first && !*first)
            *first = made;
    }
    return frame;
}

// A pile of N: invalidate all of it and pump until everything is painted. Each child lies under
// the one above it, so only the top one shows.
void BM_RepaintPiledChildren(benchmark::State& state)
{
    useHeadless();
    const int64_t count = state.range(0);
    WindowHandle frame = pileOfChildren(0, count, nullptr);
    MessageLoop loop;
    loop.pumpUntilIdle();
    for (auto _ : state) {
        redrawWindow(frame, nullptr, nullptr, rdw::invalidate | rdw::erase | rdw::allChildren);
        loop.pumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * (count + 1));
    destroyWindow(frame);
}
BENCHMARK(BM_RepaintPiledChildren)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A pile of N in a window that clips its children: the top one hidden and shown again, pumping
// after each, as a page's top control going and coming.
void BM_HideTopOfPile(benchmark::State& state)
{
    useHeadless();
    WindowHandle first;
    WindowHandle frame = pileOfChildren(ws::clipChildren, state.range(0), &first);
    MessageLoop loop;
    loop.pumpUntilIdle();
    for (auto _ : state) {
        showWindow(first, sw::hide);
        loop.pumpUntilIdle();
        showWindow(first, sw::showNoActivate);
        loop.pumpUntilIdle();
    }
    destroyWindow(frame);
}
BENCHMARK(BM_HideTopOfPile)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
