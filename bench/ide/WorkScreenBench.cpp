// Rebuilding a work screen from its controls' stored texts: 1,000 views with 2,000 connections
// loaded and linked in one idle pass; and saving the same page.
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "ide/ProcessorView.h"
#include "ide/WorkScreenContainer.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "tokens/BasicTokens.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace vn;

// An event input (many suppliers) and an event output.
class BenchNode : public StdProcessor {
    VN_OBJ(BenchNode)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);
    BenchNode()
    {
        declareInput<&BenchNode::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken>) {}
};

VN_REGISTER_PROCESSOR(BenchNode, "Bench", "node");

class Quiet : public IStateMan {
public:
    void startTracking() override {}
    void setModified() override {}
};

constexpr int kViews = 1000;

struct Page {
    Page()
    {
        setenv("VN_DISPLAY", "headless", 0);
        installWorkScreens();
        plat::CreateParams params;
        params.style = plat::ws::visible | plat::ws::popup | plat::ws::thickFrame;
        params.rect = {0, 0, 1000, 800};
        parent = plat::createWindow(params);
        for (int i = 0; i < kViews; ++i) {
            plat::CreateParams child;
            child.style = plat::ws::visible | plat::ws::child;
            child.rect = {(i % 40) * 24, (i / 40) * 30, (i % 40) * 24 + 20, (i / 40) * 30 + 25};
            child.parent = parent;
            controls.push_back(plat::createWindow(child));
        }
        getVandrel()->setCurrentComponent(Str("BenchNode"));
        std::vector<Ref<ProcessorView>> views;
        for (int i = 0; i < kViews; ++i)
            views.push_back(makeObj<ProcessorView>(controls[i], &quiet, nullptr, false));
        for (int i = 0; i < kViews; ++i)
            for (int step : {1, 7}) {
                Ref<Processor> from = refCast<Processor>(views[i]->getProcessor());
                Ref<Processor> to = refCast<Processor>(views[(i + step) % kViews]->getProcessor());
                connectPorts(from->findOutput(Str("out")), to->findInput(Str("in")), views[i]->getContainer(),
                             views[i]->getContainer());
            }
        for (const Ref<ProcessorView>& view : views) {
            presentation.push_back(view->buildPresentationData());
            stored.push_back(view->buildStoredData());
        }
        for (const Ref<ProcessorView>& view : views)
            view->close();
        getVandrel()->onIdle();
    }
    plat::WindowHandle parent;
    std::vector<plat::WindowHandle> controls;
    std::vector<Str> presentation;
    std::vector<Str> stored;
    Quiet quiet;
};

Page& page()
{
    static Page s_page;
    return s_page;
}

void BM_RebuildWorkScreen(benchmark::State& state)
{
    Page& p = page();
    int64_t connections = 0;
    for (auto _ : state) {
        std::vector<Ref<ProcessorView>> views;
        views.reserve(kViews);
        for (int i = 0; i < kViews; ++i)
            views.push_back(makeObj<ProcessorView>(p.controls[i], &p.quiet, nullptr, p.presentation[i], p.stored[i]));
        getVandrel()->onIdle();
        state.PauseTiming();
        connections = 0;
        for (const Ref<ProcessorView>& view : views)
            connections += refCast<Processor>(view->getProcessor())->findOutput(Str("out"))->clientConnections.size();
        for (const Ref<ProcessorView>& view : views)
            view->close();
        views.clear();
        getVandrel()->onIdle();
        state.ResumeTiming();
    }
    state.counters["connections"] = double(connections);
}
BENCHMARK(BM_RebuildWorkScreen)->Unit(benchmark::kMillisecond);

void BM_SaveWorkScreen(benchmark::State& state)
{
    Page& p = page();
    std::vector<Ref<ProcessorView>> views;
    for (int i = 0; i < kViews; ++i)
        views.push_back(makeObj<ProcessorView>(p.controls[i], &p.quiet, nullptr, p.presentation[i], p.stored[i]));
    getVandrel()->onIdle();
    for (auto _ : state)
        for (const Ref<ProcessorView>& view : views) {
            benchmark::DoNotOptimize(view->buildPresentationData());
            benchmark::DoNotOptimize(view->buildStoredData());
        }
    for (const Ref<ProcessorView>& view : views)
        view->close();
    getVandrel()->onIdle();
}
BENCHMARK(BM_SaveWorkScreen)->Unit(benchmark::kMillisecond);

} // namespace
