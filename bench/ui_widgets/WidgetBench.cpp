// Widget bases on a headless display: a refresh pass over a page of framed widgets when
// nothing changed and when every border is stale, the lines of a long text window, and a
// zoomed tinted picture shown by a picture display.
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Window.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/PicDisplay.h"
#include "ui/RichTextEditor.h"
#include "ui/UIProcessor.h"
#include "ui/WidgetLookShades.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vn;

void ensureDisplay()
{
    if (!plat::activeDisplay())
        plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
}

class BenchWidget : public UIProcessor {
    VN_OBJ(BenchWidget)
    BenchWidget() : UIProcessor(true) {}
    void createWidget(plat::WindowHandle, const plat::Rect&) override {}
    void placeWidget(const plat::Rect&) override {}
    void stale() { clearFlag(&upToDate); }
};

class BenchPicture : public ColorPicToken {
    VN_ABSTRACT_OBJ(BenchPicture)
    explicit BenchPicture(Dims dims) : size(dims) {}
    Dims getSize() override { return size; }
    void getPixel(PicPoint point, Col24& out) override { out = Col24(uint8_t(point.x), uint8_t(point.y), 9); }
    Dims size;
};

class BenchDisplay : public PicDisplay {
    VN_OBJ(BenchDisplay)
    BenchDisplay() = default;
};

struct Page {
    explicit Page(int count)
    {
        ensureDisplay();
        plat::CreateParams params;
        params.style = plat::ws::popup | plat::ws::visible;
        params.rect = {0, 0, 800, 600};
        window = plat::createWindow(params);
        Ref<EditStyleTk> style = makeObj<EditStyleTk>(makeObj<BorderStyleVarTk>(Str("ClientEdge"))->getBorderStyle(),
                                                      Ref<IFontDef>(), Col24(), Col24(), false, 0);
        Ref<IWidgetLook> look = makeSystemWidgetLook();
        for (int i = 0; i < count; ++i) {
            plat::CreateParams host;
            host.style = plat::ws::child | plat::ws::visible;
            host.rect = {(i % 10) * 80, (i / 10) * 30, (i % 10) * 80 + 78, (i / 10) * 30 + 28};
            host.parent = window;
            Ref<BenchWidget> widget = makeObj<BenchWidget>();
            widget->createWindow(plat::createWindow(host), nullptr);
            widget->setFrameStyle(Ref<IFramedWidgetStyle>(style.get()));
            widget->setLook(look);
            widget->refresh();
            widgets.push_back(widget);
        }
    }
    ~Page()
    {
        widgets.clear();
        plat::destroyWindow(window);
    }
    plat::WindowHandle window;
    std::vector<Ref<BenchWidget>> widgets;
};

void BM_RefreshPassUnchanged(benchmark::State& state)
{
    Page page(int(state.range(0)));
    for (auto _ : state)
        for (const Ref<BenchWidget>& widget : page.widgets)
            widget->refresh();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshPassUnchanged)->Arg(100);

void BM_RefreshPassAllStale(benchmark::State& state)
{
    Page page(int(state.range(0)));
    for (auto _ : state)
        for (const Ref<BenchWidget>& widget : page.widgets) {
            widget->stale();
            widget->refresh();
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshPassAllStale)->Arg(100);

void BM_WindowTextToSequence(benchmark::State& state)
{
    ensureDisplay();
    plat::CreateParams params;
    params.style = plat::ws::popup;
    params.rect = {0, 0, 100, 100};
    plat::WindowHandle window = plat::createWindow(params);
    std::string text;
    for (int i = 0; i < state.range(0); ++i)
        text += "line " + std::to_string(i) + " of a text sequence shown in a window\r\n";
    plat::setWindowText(window, text);
    for (auto _ : state)
        benchmark::DoNotOptimize(RichTextEditor::windowTextToSequence(window));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    plat::destroyWindow(window);
}
BENCHMARK(BM_WindowTextToSequence)->Arg(1000);

void BM_ShowColorPicZoomed(benchmark::State& state)
{
    ensureDisplay();
    plat::CreateParams params;
    params.style = plat::ws::popup | plat::ws::visible;
    params.rect = {0, 0, 400, 400};
    plat::WindowHandle window = plat::createWindow(params);
    Ref<BenchDisplay> display = makeObj<BenchDisplay>();
    display->createWindow(window, nullptr);
    const int16_t side = int16_t(state.range(0));
    Ref<ColorPicToken> picture(makeObj<BenchPicture>(Dims{side, side}).get());
    for (auto _ : state)
        display->showColorPicZoomed(picture, Col24(0, 0, 255), 0.25f, 4);
    state.SetItemsProcessed(state.iterations() * side * side);
    display.release();
    plat::destroyWindow(window);
}
BENCHMARK(BM_ShowColorPicZoomed)->Arg(64);

} // namespace
