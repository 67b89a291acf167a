// How the cost of a network grows with its size: networks of 1,000 to 8,000 processors made,
// linked and torn down headless, whole, in each iteration. The time per processor
// ("per processor") should stay flat from the smallest network to the largest.
//   BM_ScriptOfAdds      a vnnet script of N IntAdd processors (no connections) and a link,
//                        run by vnnet's own interpreter; then the page and its processors go
//   BM_PageOfPairs       a project whose start page holds N/2 IntegerConstant -> IntAdd pairs,
//                        opened by the player control (the controls created, loaded, linked
//                        and painted), then the player closed
#include "tools/teskpack/ProjectSource.h"
#include "tools/teskpack/TeskDocumentWriter.h"
#include "tools/vnnet/ScriptRunner.h"

#include "core/Vandrel.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Variant.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Window.h"
#include "platform/sys/Registry.h"
#include "player/PlayerControlIds.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

void useHeadlessDisplay()
{
    if (!plat::activeDisplay())
        plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
}

// One idle pass (it links what was made) with the messages before and after it, then one
// refresh of the work screens as the refresh timer's tick does. The timer itself stays off: a
// tick that comes while the last one ran would keep the loop from ever being idle.
void idle()
{
    plat::MessageLoop loop;
    vn::Vandrel* manager = vn::getVandrel();
    manager->enableRefreshTimer(false);
    loop.pumpUntilIdle();
    manager->onIdle();
    manager->enableRefreshTimer(false);
    loop.pumpUntilIdle();
    manager->requestRepaint();
    manager->refreshWorkScreens();
    loop.pumpUntilIdle();
}

void perProcessor(benchmark::State& state)
{
    state.counters["processors"] = double(state.range(0));
    state.counters["per processor"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- a vnnet script ----------------------------------------------------------------------------

std::string scriptOfAdds(int64_t count)
{
    std::ostringstream out;
    for (int64_t i = 1; i <= count; ++i)
        out << "new Add" << i << " IntAdd\n";
    out << "link\n";
    return out.str();
}

void BM_ScriptOfAdds(benchmark::State& state)
{
    useHeadlessDisplay();
    const std::string script = scriptOfAdds(state.range(0));
    std::ostringstream out, errors;
    for (auto _ : state) {
        vnnet::ScriptRunner runner(out, errors);
        if (runner.run(script) != 0) {
            state.SkipWithError(("the script failed: " + errors.str()).c_str());
            return;
        }
    }
    perProcessor(state);
}
BENCHMARK(BM_ScriptOfAdds)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// --- a page played by the player ---------------------------------------------------------------

// The start page: pairs in rows of 25, each constant feeding its adder's input a.
std::string pageOfPairs(int64_t objects)
{
    std::ostringstream out;
    out << "document \"Pairs\"\nwindow 640 480\npage \"Pairs\" start\n";
    for (int64_t pair = 0; pair < objects / 2; ++pair) {
        const int64_t x = (pair % 25) * 48 + 4, y = (pair / 25) * 20 + 4;
        out << "  plugcompo Const" << pair << " " << x << " " << y << " 20 16\n    processor IntegerConstant\n"
            << "    data str=" << pair << "\n    connect val -> Add" << pair << ".a\n  end plugcompo\n";
        out << "  plugcompo Add" << pair << " " << x + 24 << " " << y << " 20 16\n    processor IntAdd\n"
            << "    input b integer 1\n  end plugcompo\n";
    }
    out << "end page\n";
    return out.str();
}

// The registry of the build tree (the servers registered), a folder for the documents and the
// window the player sits in.
struct PlayerSetting {
    PlayerSetting()
    {
        useHeadlessDisplay();
        if (!std::getenv("VN_REGISTRY")) {
            setenv("VN_REGISTRY", VN_BUILD_REGISTRY, 1);
            plat::Registry::useProcessFile(VN_BUILD_REGISTRY);
        }
        folder = std::filesystem::temp_directory_path() / ("vn-bench-network-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        plat::CreateParams params;
        params.style = plat::ws::popup | plat::ws::visible;
        params.rect = {0, 0, 640, 480};
        window = plat::createWindow(params);
    }
    ~PlayerSetting()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    plat::WindowHandle window;
};

PlayerSetting& playerSetting()
{
    static PlayerSetting s_setting;
    return s_setting;
}

void BM_PageOfPairs(benchmark::State& state)
{
    PlayerSetting& setting = playerSetting();
    const std::string path = (setting.folder / ("pairs-" + std::to_string(state.range(0)) + ".tsk")).string();
    if (!vn::teskpack::TeskDocumentWriter::writeFiles(vn::teskpack::ProjectSource::parse(pageOfPairs(state.range(0)), "pairs"),
                                                      path)) {
        state.SkipWithError("the document cannot be written");
        return;
    }
    const std::u16string url(path.begin(), path.end());
    plat::ControlSite::Placement placement;
    placement.style = plat::ws::visible;
    placement.rect = {0, 0, 640, 480};
    placement.parent = setting.window;
    for (auto _ : state) {
        plat::InterfacePtr<plat::ControlSite> site;
        if (plat::ControlSite::create(vn::playerControlProgId, placement, site) != plat::S_OK || !site) {
            state.SkipWithError("the player control cannot be created (are the servers registered?)");
            return;
        }
        plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::documentUrl, plat::DISPATCH_PROPERTYPUT,
                             {plat::Variant(url.c_str())});
        idle();
        site->destroy();
        site = nullptr;
        idle();
    }
    perProcessor(state);
}
BENCHMARK(BM_PageOfPairs)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
