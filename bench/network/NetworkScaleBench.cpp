// How the cost of a network grows with its size: networks of 1,000 to 16,000 processors made,
// linked and torn down headless, whole, in each iteration. The time per processor
// ("per processor") should stay flat from the smallest network to the largest.
//   BM_ScriptOfAdds      a vnnet script of N IntAdd processors (no connections) and a link,
//                        run by vnnet's own interpreter; then the page and its processors go
//   BM_ScriptOfWidgets   the same with N IntegerDisplay widgets, each placed on the page's grid
//   BM_FanOut            a vnnet script of one IntAdd whose res feeds N-1 others, a value sent
//                        through them all; then the connections go with the page
//   BM_ScriptChainLink   a vnnet script of a chain of N IntAdd (4,000 and 16,000), linked, then
//                        torn down; its phases timed apart
//   BM_PageOfPairs       a project whose start page holds N/2 IntegerConstant -> IntAdd pairs,
//                        opened by the player control (the controls created, loaded, linked
//                        and painted), then the player closed
//   BM_PageOfDisplays    the same with N/3 IntegerConstant -> IntAdd -> IntegerDisplay triples,
//                        and one refresh tick for each 100 processors while the page plays (as
//                        many as come while a page that size starts); the time to the page's
//                        first idle pass and the teardown's are counted apart too
//   BM_PageOfControls    a page of N IntegerSignaler controls, nothing connected, opened by the
//                        player control and closed (2,500 and 10,000: the opening's growth)
//   BM_PageOfWidgets     the same with N IntegerDisplay widgets on a grid (4,000 and 16,000); the
//                        opening (to the first idle pass) and the teardown per widget apart, the
//                        teardown also in processor time (steadier on a loaded machine)
//   BM_PageSwitch        a document of two pages of N IntegerSignaler controls each: one move
//                        to the other page (its controls made, linked and shown, the others
//                        saved and destroyed), timed per move
//   BM_PageFanOut        a page where one IntegerConstant feeds N IntegerWatchers, opened and
//                        closed as above
//                        The second argument of these four says where the controls lie: 0, on
//                        a grid that goes on below the window (none covers another); 1, packed
//                        inside the window, the grid starting again at its top every 30 rows,
//                        so that each control lies on dozens of others
//   BM_PageFourChains   a page where a Starter starts a 1 ms SimpleTimer into four IntCounters,
//                        each the head of a chain of N IntAdd (2,500 and 10,000), one chain's
//                        end shown through an IntegerWatcher in a script sink, opened and
//                        closed as above (every adder's default token goes down its chain)
//   BM_ScriptOfTextEdits a vnnet script that places N TextEdit widgets, each in the next cell
//   BM_PackFanOut        teskpack's pack (the source read and checked, the document laid out)
//                        of a page where one constant's output feeds N watchers
// Each size is timed after a warm-up pass of the same network. The first pass at a size larger
// than any before grows the heap, and each new page of it is faulted in at its first touch (some
// two pages per processor, dear on a virtual machine): a cost paid once per process, in step
// with the processors. Timed at the largest sizes, where that one pass is all a benchmark runs,
// and averaged away over many passes at the smallest, it made the time per processor look as
// if it grew with the network.
#include "tests/support/LargePages.h"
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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using vn::test::fourChainsDocument;
using vn::test::gridPage;
using vn::test::gridPlace;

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

// Runs `pass` (one network made and torn down; false, the benchmark skipped, when it failed)
// once untimed, the warm-up, then in each iteration; pass(true) adds to the phase counters.
template <class Pass>
void timePasses(benchmark::State& state, Pass pass)
{
    if (!pass(false))
        return;
    for (auto _ : state)
        if (!pass(true))
            return;
    perProcessor(state);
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

void runScript(benchmark::State& state, const std::string& script)
{
    useHeadlessDisplay();
    std::ostringstream out, errors;
    timePasses(state, [&](bool) {
        vnnet::ScriptRunner runner(out, errors);
        if (runner.run(script) != 0) {
            state.SkipWithError(("the script failed: " + errors.str()).c_str());
            return false;
        }
        out.str("");
        return true;
    });
}

void BM_ScriptOfAdds(benchmark::State& state) { runScript(state, scriptOfAdds(state.range(0))); }
BENCHMARK(BM_ScriptOfAdds)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_ScriptOfWidgets(benchmark::State& state)
{
    std::ostringstream script;
    for (int64_t i = 1; i <= state.range(0); ++i)
        script << "new D" << i << " IntegerDisplay\n";
    script << "link\n";
    runScript(state, script.str());
}
BENCHMARK(BM_ScriptOfWidgets)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ScriptOfTextEdits(benchmark::State& state)
{
    std::ostringstream script;
    for (int64_t i = 1; i <= state.range(0); ++i)
        script << "new T" << i << " TextEdit\n";
    runScript(state, script.str());
}
BENCHMARK(BM_ScriptOfTextEdits)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Runs the script in parts (its lines given in `phases`), each timed apart, then the teardown
// (the runner's end); `names` holds a counter's name for each part and the teardown's, last.
void runPhases(benchmark::State& state, const std::vector<std::string>& phases, const std::vector<const char*>& names)
{
    std::vector<double> seconds(names.size());
    using Clock = std::chrono::steady_clock;
    useHeadlessDisplay();
    std::ostringstream out, errors;
    timePasses(state, [&](bool timed) {
        Clock::time_point from = Clock::now();
        auto lap = [&](size_t phase) {
            const Clock::time_point now = Clock::now();
            if (timed)
                seconds[phase] += std::chrono::duration<double>(now - from).count();
            from = now;
        };
        {
            vnnet::ScriptRunner runner(out, errors);
            for (size_t phase = 0; phase < phases.size(); ++phase) {
                if (runner.run(phases[phase]) != 0) {
                    state.SkipWithError(("the script failed: " + errors.str()).c_str());
                    return false;
                }
                lap(phase);
            }
            out.str("");
        }
        lap(phases.size());
        return true;
    });
    for (size_t phase = 0; phase < names.size(); ++phase)
        state.counters[names[phase]] =
            benchmark::Counter(seconds[phase] / double(state.range(0)), benchmark::Counter::kAvgIterations);
}

// The script runs in three parts, so that the time of each phase is counted apart too: making
// the processors, connecting them, sending the value; then the teardown (the runner's end).
void BM_FanOut(benchmark::State& state)
{
    std::ostringstream make, connect;
    for (int64_t i = 0; i < state.range(0); ++i)
        make << "new A" << i << " IntAdd\n";
    for (int64_t i = 1; i < state.range(0); ++i)
        connect << "connect A0.res A" << i << ".a\n";
    runPhases(state, {make.str(), connect.str(), "inject A0.a 1\n"},
              {"make per processor", "connect per processor", "send per processor", "teardown per processor"});
}
BENCHMARK(BM_FanOut)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A chain of N IntAdd, each one's res into the next one's a, linked: the link's default tokens
// go down the chain once, not once per adder (N * N / 2 deliveries), and the script's end tears
// the chain down. The phases are timed apart as above.
void BM_ScriptChainLink(benchmark::State& state)
{
    std::ostringstream make, connect;
    for (int64_t i = 0; i < state.range(0); ++i)
        make << "new A" << i << " IntAdd\n";
    for (int64_t i = 1; i < state.range(0); ++i)
        connect << "connect A" << i - 1 << ".res A" << i << ".a\n";
    runPhases(state, {make.str(), connect.str(), "link\n"},
              {"make per processor", "connect per processor", "link per processor", "teardown per processor"});
}
BENCHMARK(BM_ScriptChainLink)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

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

// The start page of triples, in rows of 10: each constant feeds its adder, which shows its sum.
std::string pageOfDisplays(int64_t objects)
{
    std::ostringstream out;
    out << "document \"Displays\"\nwindow 640 480\npage \"Displays\" start\n";
    for (int64_t triple = 0; triple < objects / 3; ++triple) {
        const int64_t x = (triple % 10) * 64 + 2, y = (triple / 10) * 20 + 2;
        out << "  plugcompo Const" << triple << " " << x << " " << y << " 16 16\n    processor IntegerConstant\n"
            << "    data str=" << triple << "\n    connect val -> Add" << triple << ".a\n  end plugcompo\n";
        out << "  plugcompo Add" << triple << " " << x + 16 << " " << y << " 16 16\n    processor IntAdd\n"
            << "    input b integer 1\n    connect res -> Shown" << triple << ".val\n  end plugcompo\n";
        out << "  plugcompo Shown" << triple << " " << x + 32 << " " << y << " 30 16\n    processor IntegerDisplay\n"
            << "  end plugcompo\n";
    }
    out << "end page\n";
    return out.str();
}

// The seconds of processor time the calling thread has used: beside the time that passes, what
// a phase costs on a machine whose other programs take turns on its cores.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Opens the page in the player control, plays it for `ticks` refresh ticks and closes it, in
// each pass. The seconds to the first idle pass and those of the teardown are added up
// in the two counters given, and the teardown's processor seconds in the third.
void playPage(benchmark::State& state, const std::string& name, const std::string& source, int64_t ticks,
              double* toFirstIdle = nullptr, double* teardown = nullptr, double* teardownProcessor = nullptr)
{
    PlayerSetting& setting = playerSetting();
    const std::string path = (setting.folder / (name + "-" + std::to_string(state.range(0)) + ".tsk")).string();
    if (!vn::teskpack::TeskDocumentWriter::writeFiles(vn::teskpack::ProjectSource::parse(source, name), path)) {
        state.SkipWithError("the document cannot be written");
        return;
    }
    const std::u16string url(path.begin(), path.end());
    plat::ControlSite::Placement placement;
    placement.style = plat::ws::visible;
    placement.rect = {0, 0, 640, 480};
    placement.parent = setting.window;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    vn::Vandrel* manager = vn::getVandrel();
    timePasses(state, [&](bool timed) {
        const Clock::time_point start = Clock::now();
        plat::InterfacePtr<plat::ControlSite> site;
        if (plat::ControlSite::create(vn::playerControlProgId, placement, site) != plat::S_OK || !site) {
            state.SkipWithError("the player control cannot be created (are the servers registered?)");
            return false;
        }
        plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::documentUrl, plat::DISPATCH_PROPERTYPUT,
                             {plat::Variant(url.c_str())});
        idle();
        if (toFirstIdle && timed)
            *toFirstIdle += seconds(start);
        // What the refresh timer's ticks do while the page plays (Vandrel::onRefreshTick).
        for (int64_t tick = 0; tick < ticks; ++tick) {
            manager->refreshWorkScreens();
            manager->setViewUnderCursor();
        }
        const Clock::time_point closing = Clock::now();
        const double closingProcessor = threadSeconds();
        site->destroy();
        site = nullptr;
        idle();
        if (teardown && timed)
            *teardown += seconds(closing);
        if (teardownProcessor && timed)
            *teardownProcessor += threadSeconds() - closingProcessor;
        return true;
    });
}

std::string gridDocument(const char* type, int64_t count, bool packed)
{
    return "document \"Grid\"\nwindow 640 480\n" + gridPage("Grid", type, count, true, packed);
}

// The name of a page document of the benchmark's arguments.
std::string documentName(const char* kind, const benchmark::State& state)
{
    return std::string(kind) + (state.range(1) ? "-packed" : "");
}

void BM_PageOfControls(benchmark::State& state)
{
    playPage(state, documentName("controls", state), gridDocument("IntegerSignaler", state.range(0), state.range(1)), 0);
}
BENCHMARK(BM_PageOfControls)->ArgsProduct({{2500, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_PageOfWidgets(benchmark::State& state)
{
    double opening = 0;
    double teardown = 0;
    double teardownProcessor = 0;
    playPage(state, documentName("widgets", state), gridDocument("IntegerDisplay", state.range(0), state.range(1)), 0,
             &opening, &teardown, &teardownProcessor);
    state.counters["opening per widget"] = benchmark::Counter(opening / double(state.range(0)), benchmark::Counter::kAvgIterations);
    state.counters["teardown per widget"] = benchmark::Counter(teardown / double(state.range(0)), benchmark::Counter::kAvgIterations);
    state.counters["teardown CPU per widget"] =
        benchmark::Counter(teardownProcessor / double(state.range(0)), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageOfWidgets)->ArgsProduct({{4000, 16000}, {0, 1}})->Unit(benchmark::kMillisecond);

// A page where one constant's output feeds `count` watchers on the grid.
std::string fanOutDocument(int64_t count, bool packed)
{
    std::ostringstream out;
    out << "document \"Fan\"\nwindow 640 480\npage \"Fan\" start\n"
        << "  plugcompo Source 0 0 14 14\n    processor IntegerConstant\n    data str=5\n";
    for (int64_t i = 0; i < count; ++i)
        out << "    connect val -> W" << i << ".val\n";
    out << "  end plugcompo\n";
    for (int64_t i = 0; i < count; ++i)
        out << "  plugcompo W" << i << " " << gridPlace(i, packed) << "\n    processor IntegerWatcher\n  end plugcompo\n";
    out << "end page\n";
    return out.str();
}

void BM_PageFanOut(benchmark::State& state)
{
    playPage(state, documentName("fan", state), fanOutDocument(state.range(0), state.range(1)), 0);
}
BENCHMARK(BM_PageFanOut)->ArgsProduct({{2500, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_PageFourChains(benchmark::State& state)
{
    playPage(state, "chains", fourChainsDocument(state.range(0)), 0);
}
BENCHMARK(BM_PageFourChains)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// One chain of `length` IntAdd whose controls are stored from its end to its head.
std::string reversedChainDocument(int64_t length)
{
    std::ostringstream out;
    out << "document \"Reversed\"\nwindow 640 480\npage \"Chain\" start\n";
    for (int64_t i = length; i >= 1; --i) {
        out << "  plugcompo A" << i << " " << gridPlace(length - i, false) << "\n    processor IntAdd\n";
        if (i < length)
            out << "    connect res -> A" << i + 1 << ".a\n";
        out << "  end plugcompo\n";
    }
    out << "end page\n";
    return out.str();
}

void BM_PageReversedChain(benchmark::State& state)
{
    playPage(state, "reversed", reversedChainDocument(state.range(0)), 0);
}
BENCHMARK(BM_PageReversedChain)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PageSwitch(benchmark::State& state)
{
    PlayerSetting& setting = playerSetting();
    const std::string source = "document \"Two pages\"\nwindow 640 480\n"
        + gridPage("One", "IntegerSignaler", state.range(0), true, state.range(1))
        + gridPage("Two", "IntegerSignaler", state.range(0), false, state.range(1));
    const std::string path =
        (setting.folder / (documentName("switch", state) + "-" + std::to_string(state.range(0)) + ".tsk")).string();
    if (!vn::teskpack::TeskDocumentWriter::writeFiles(vn::teskpack::ProjectSource::parse(source, "switch"), path)) {
        state.SkipWithError("the document cannot be written");
        return;
    }
    const std::u16string url(path.begin(), path.end());
    plat::ControlSite::Placement placement;
    placement.style = plat::ws::visible;
    placement.rect = {0, 0, 640, 480};
    placement.parent = setting.window;
    plat::InterfacePtr<plat::ControlSite> site;
    if (plat::ControlSite::create(vn::playerControlProgId, placement, site) != plat::S_OK || !site) {
        state.SkipWithError("the player control cannot be created (are the servers registered?)");
        return;
    }
    plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::documentUrl, plat::DISPATCH_PROPERTYPUT,
                         {plat::Variant(url.c_str())});
    idle();
    const plat::Variant pages[] = {plat::Variant(u"Two"), plat::Variant(u"One")};
    auto move = [&](const plat::Variant& page) {
        plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::gotoPage, plat::DISPATCH_METHOD, {page});
        idle();
    };
    // The warm-up: both pages made once.
    move(pages[0]);
    move(pages[1]);
    for (auto _ : state)
        for (const plat::Variant& page : pages)
            move(page);
    site->destroy();
    site = nullptr;
    idle();
    state.counters["objects a page"] = double(state.range(0));
    state.counters["per move"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageSwitch)->ArgsProduct({{1000, 4000}, {0, 1}})->Unit(benchmark::kMillisecond);

// --- teskpack ------------------------------------------------------------------------------------

void BM_PackFanOut(benchmark::State& state)
{
    const std::string source = fanOutDocument(state.range(0), false);
    for (auto _ : state) {
        vn::TeskDocument document = vn::teskpack::ProjectSource::parse(source, "fan");
        std::vector<uint8_t> file =
            vn::teskpack::TeskDocumentWriter::compoundFile(vn::teskpack::TeskDocumentWriter::contents(document));
        if (file.empty()) {
            state.SkipWithError("the document cannot be laid out");
            return;
        }
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["connections"] = double(state.range(0));
    state.counters["per connection"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PackFanOut)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_PageOfPairs(benchmark::State& state) { playPage(state, "pairs", pageOfPairs(state.range(0)), 0); }
BENCHMARK(BM_PageOfPairs)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_PageOfDisplays(benchmark::State& state)
{
    double toFirstIdle = 0, teardown = 0;
    playPage(state, "displays", pageOfDisplays(state.range(0)), state.range(0) / 100, &toFirstIdle, &teardown);
    const double per = 1.0 / double(state.range(0));
    state.counters["to first idle per processor"] = benchmark::Counter(toFirstIdle * per, benchmark::Counter::kAvgIterations);
    state.counters["teardown per processor"] = benchmark::Counter(teardown * per, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageOfDisplays)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
