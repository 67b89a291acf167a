// The player control with a big project: 50 pages of 40 PlugCompo controls each (2,000 in all,
// in small networks of counters, arithmetic and displays), written with the document writer.
// Opening it through the player control (the start page's controls created, loaded and linked)
// and walking every page (each move saves and destroys 40 controls and creates, loads and links
// the next 40).
#include "tools/teskpack/TeskDocumentWriter.h"
#include "tools/teskpack/ProjectSource.h"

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

namespace {

constexpr int pageCount = 50;
constexpr int chainsPerPage = 10; // 4 controls each

std::string pageName(int index) { return "Page" + std::to_string(index + 1); }

// The project's source: on each page, chains of counter -> a + 5 -> * 3 -> display.
std::string bigProjectSource()
{
    std::ostringstream out;
    out << "document \"Big project\"\nwindow 640 480\nmain \"Main\"\nend main\n";
    for (int page = 0; page < pageCount; ++page) {
        out << "page \"" << pageName(page) << "\"" << (page == 0 ? " start" : "") << "\n";
        for (int chain = 0; chain < chainsPerPage; ++chain) {
            int x = (chain % 5) * 120 + 10, y = (chain / 5) * 200 + 10;
            std::string n = std::to_string(chain);
            out << "  plugcompo Count" << n << " " << x << " " << y << " 100 30\n    processor IntCounter\n"
                << "    input step integer " << chain + 1 << "\n    connect val -> Add" << n << ".a\n  end plugcompo\n";
            out << "  plugcompo Add" << n << " " << x << " " << y + 40 << " 100 30\n    processor IntAdd\n"
                << "    input b integer 5\n    connect res -> Times" << n << ".a\n  end plugcompo\n";
            out << "  plugcompo Times" << n << " " << x << " " << y + 80 << " 100 30\n    processor IntMul\n"
                << "    input b integer 3\n    connect res -> Shown" << n << ".val\n  end plugcompo\n";
            out << "  plugcompo Shown" << n << " " << x << " " << y + 120 << " 100 30\n    processor IntegerDisplay\n"
                << "  end plugcompo\n";
        }
        out << "end page\n";
    }
    return out.str();
}

// The process-wide set-up: display, registry, the document file.
struct Environment {
    Environment()
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
        if (!std::getenv("VN_REGISTRY")) {
            setenv("VN_REGISTRY", VN_BUILD_REGISTRY, 1);
            plat::Registry::useProcessFile(VN_BUILD_REGISTRY);
        }
        folder = std::filesystem::temp_directory_path() / ("vn-bench-player-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "big.tsk").string();
        document = vn::teskpack::ProjectSource::parse(bigProjectSource(), "big project");
        written = vn::teskpack::TeskDocumentWriter::writeFiles(document, path);
        plat::CreateParams params;
        params.style = plat::ws::popup | plat::ws::visible;
        params.rect = {0, 0, 640, 480};
        window = plat::createWindow(params);
    }
    ~Environment()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::string path;
    vn::TeskDocument document;
    bool written = false;
    plat::WindowHandle window;
};

Environment& environment()
{
    static Environment s_environment;
    return s_environment;
}

void idle()
{
    plat::MessageLoop loop;
    loop.pumpUntilIdle();
    vn::getVandrel()->onIdle();
}

// A player control in the window, with the project open and its start page linked.
plat::InterfacePtr<plat::ControlSite> openPlayer(benchmark::State& state)
{
    Environment& setup = environment();
    plat::ControlSite::Placement placement;
    placement.style = plat::ws::visible;
    placement.rect = {0, 0, 640, 480};
    placement.parent = setup.window;
    plat::InterfacePtr<plat::ControlSite> site;
    if (!setup.written || plat::ControlSite::create(vn::playerControlProgId, placement, site) != plat::S_OK || !site) {
        state.SkipWithError("the player control cannot be created (are the servers registered?)");
        return nullptr;
    }
    plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::documentUrl, plat::DISPATCH_PROPERTYPUT,
                         {plat::Variant(std::u16string(setup.path.begin(), setup.path.end()).c_str())});
    idle();
    return site;
}

std::u16string currentPage(plat::ControlSite* site)
{
    plat::Variant result;
    plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::currentPage, plat::DISPATCH_PROPERTYGET, {},
                         &result);
    return std::u16string(result.text());
}

void closePlayer(plat::InterfacePtr<plat::ControlSite>& site)
{
    site->destroy();
    site = nullptr;
    idle();
}

void setCounters(benchmark::State& state)
{
    state.counters["pages"] = pageCount;
    state.counters["controls"] = double(environment().document.objectCount());
}

void BM_OpenBigProject(benchmark::State& state)
{
    for (auto _ : state) {
        plat::InterfacePtr<plat::ControlSite> site = openPlayer(state);
        if (!site)
            return;
        if (currentPage(site.get()) != u"Page1") {
            state.SkipWithError("the start page was not entered");
            return;
        }
        state.PauseTiming();
        closePlayer(site);
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_OpenBigProject)->Unit(benchmark::kMillisecond);

void BM_WalkEveryPageWithNextPage(benchmark::State& state)
{
    plat::InterfacePtr<plat::ControlSite> site = openPlayer(state);
    if (!site)
        return;
    for (auto _ : state) {
        plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::firstPage, plat::DISPATCH_METHOD, {});
        idle();
        for (int page = 1; page < pageCount; ++page) {
            plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::nextPage, plat::DISPATCH_METHOD, {});
            idle();
        }
    }
    if (currentPage(site.get()) != u"Page50")
        state.SkipWithError("the walk did not reach the last page");
    closePlayer(site);
    setCounters(state);
    state.counters["per move"] = benchmark::Counter(double(pageCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkEveryPageWithNextPage)->Unit(benchmark::kMillisecond);

void BM_WalkEveryPageWithGotoPage(benchmark::State& state)
{
    plat::InterfacePtr<plat::ControlSite> site = openPlayer(state);
    if (!site)
        return;
    std::vector<std::u16string> names;
    for (int page = pageCount - 1; page >= 0; --page) {
        std::string name = pageName(page);
        names.emplace_back(name.begin(), name.end());
    }
    for (auto _ : state) {
        for (const std::u16string& name : names) {
            plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::gotoPage, plat::DISPATCH_METHOD,
                                 {plat::Variant(name.c_str())});
            idle();
        }
    }
    if (currentPage(site.get()) != u"Page1")
        state.SkipWithError("the walk did not end on the first page");
    closePlayer(site);
    setCounters(state);
    state.counters["per move"] = benchmark::Counter(double(pageCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkEveryPageWithGotoPage)->Unit(benchmark::kMillisecond);

} // namespace
