// A soak run: the tour example played through the player control, page move after page move,
// in one process. Each round the host goes back to the first page, clicks its "Next page"
// button as a person would, and the tour's own scripts move on through the other pages (every
// page entered counts as a move, also one that a script leaves at once). Every 1,000 moves the
// live engine objects, the windows, the running timers and the resident memory are taken; the
// run fails when any of them ends more than 5 % away from its figure after the first 1,000
// moves (the warm-up).
#include "core/Type.h"
#include "core/Vandrel.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Variant.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/controls/Responder.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/Registry.h"
#include "player/PlayerControlIds.h"
#include "player/PlayerCtrl.h"
#include "player/TeskObject.h"
#include "player/TeskPage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int totalMoves = 10000;
constexpr int sampleEvery = 1000;
constexpr double allowedDrift = 0.05;

struct Sample {
    int moves = 0;
    double objects = 0;
    double windows = 0;
    double timers = 0;
    double residentKiB = 0;
};

double residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

Sample take(int moves)
{
    Sample sample;
    sample.moves = moves;
    for (const auto& [name, count] : vn::ZDKManager::instance()->liveInstanceCounts())
        sample.objects += count;
    sample.windows = double(plat::windowCount());
    sample.timers = double(plat::activeTimerEventCount() + plat::timerCount());
    sample.residentKiB = residentKiB();
    return sample;
}

void idle()
{
    plat::MessageLoop loop;
    loop.pumpUntilIdle();
    vn::getVandrel()->onIdle();
}

std::u16string currentPage(plat::ControlSite* site)
{
    plat::Variant result;
    plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::currentPage, plat::DISPATCH_PROPERTYGET, {},
                         &result);
    return std::u16string(result.text());
}

// The container's sink of the player's events: counts the pages entered, so a page that a
// script leaves at once (within one idle pass) is a move too.
class PageEntries : public plat::DispatchObject<> {
public:
    PageEntries()
    {
        m_dispatchTable.method(u"OnEnteringPage", vn::playerEvents::onEnteringPage, [this](plat::DispatchCall&) {
            ++entered;
            return plat::S_OK;
        });
    }
    int entered = 0;
};

// Clicks the current page's "Next page" button (the object named Next); false when there is none.
bool clickNext(plat::ControlSite* site)
{
    auto* player = dynamic_cast<vn::CPlayerCtrl*>(static_cast<plat::IDispatch*>(site->dispatch().get()));
    vn::TeskPage* page = player ? player->currentPage() : nullptr;
    if (!page)
        return false;
    for (const std::unique_ptr<vn::TeskObject>& object : page->objects()) {
        if (object->name() == u"Next" && object->controlWindow()) {
            plat::TestClock::advance(2000);   // never a double click
            plat::clickAt(object->controlWindow(), {60, 15});
            return true;
        }
    }
    return false;
}

bool withinDrift(double start, double end) { return std::fabs(end - start) <= allowedDrift * std::max(start, 1.0); }

void BM_SoakTourPageMoves(benchmark::State& state)
{
    if (!plat::activeDisplay())
        plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
    if (!std::getenv("VN_REGISTRY")) {
        setenv("VN_REGISTRY", VN_BUILD_REGISTRY, 1);
        plat::Registry::useProcessFile(VN_BUILD_REGISTRY);
    }
    // The tour's message boxes are answered at once, without a line each.
    int boxes = 0;
    plat::ResponderScope responder([&](const plat::DialogRequest& request) -> std::optional<plat::DialogAnswer> {
        if (request.kind != plat::DialogKind::MessageBox)
            return std::nullopt;
        ++boxes;
        return plat::DialogAnswer::button(plat::dialogId::ok);
    });
    // The clicks' times: apart, whatever the machine's speed.
    struct ClockScope {
        ClockScope() { plat::TestClock::enable(1000); }
        ~ClockScope() { plat::TestClock::disable(); }
    } clock;
    plat::CreateParams params;
    params.style = plat::ws::popup | plat::ws::visible;
    params.rect = {0, 0, 640, 272};   // the tour's own size: its buttons lie inside
    const plat::WindowHandle window = plat::createWindow(params);
    plat::ControlSite::Placement placement;
    placement.style = plat::ws::visible;
    placement.rect = {0, 0, 640, 272};   // the tour's own size: its buttons lie inside
    placement.parent = window;
    plat::InterfacePtr<plat::ControlSite> site;
    if (plat::ControlSite::create(vn::playerControlProgId, placement, site) != plat::S_OK || !site) {
        state.SkipWithError("the player control cannot be created (are the servers registered?)");
        return;
    }
    plat::InterfacePtr<PageEntries> entries = plat::makeObject<PageEntries>();
    auto container = plat::InterfacePtr<plat::IConnectionPointContainer>::query(site->control());
    plat::InterfacePtr<plat::IConnectionPoint> point;
    uint32_t cookie = 0;
    if (!container || container->FindConnectionPoint(vn::player::eventsId, point.receive()) != plat::S_OK ||
        point->Advise(entries.get(), &cookie) != plat::S_OK) {
        state.SkipWithError("the player's events cannot be advised");
        return;
    }
    const std::string path = VN_EXAMPLES_BINARY_DIR "/tour.tsk";
    plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::documentUrl, plat::DISPATCH_PROPERTYPUT,
                         {plat::Variant(std::u16string(path.begin(), path.end()).c_str())});
    idle();

    // Each figure is taken on the first page, settled (no page entered for a few idle passes),
    // at the first such moment after every 1,000 moves: the same page each time.
    std::vector<Sample> samples;
    int moves = 0;
    int nextSample = 0;
    int stalledPasses = 0;
    int entered = entries->entered;   // the start page
    for (auto _ : state) {
        for (;;) {
            const std::u16string page = currentPage(site.get());
            if (stalledPasses > 2) {
                if (page == u"Words" && moves >= nextSample) {
                    samples.push_back(take(moves));
                    nextSample += sampleEvery;
                    if (moves >= totalMoves)
                        break;
                }
                if (page == u"Words") {
                    // The first page waits for its button.
                    if (!clickNext(site.get())) {
                        state.SkipWithError("the first page has no Next button");
                        break;
                    }
                } else if (page == u"Threshold") {
                    // The tour ends on its last page: the host starts it again.
                    plat::invokeDispatch(site->dispatch().get(), vn::playerDispatch::firstPage, plat::DISPATCH_METHOD,
                                         {});
                }
            }
            idle();
            if (entries->entered == entered) {
                if (++stalledPasses > 100) {
                    state.SkipWithError("the tour stopped moving");
                    break;
                }
                continue;
            }
            stalledPasses = 0;
            moves += entries->entered - entered;
            entered = entries->entered;
        }
    }
    point->Unadvise(cookie);
    site->destroy();
    site = nullptr;
    idle();
    plat::destroyWindow(window);

    std::fprintf(stderr, "%8s %10s %8s %7s %14s\n", "moves", "objects", "windows", "timers", "resident KiB");
    for (const Sample& sample : samples)
        std::fprintf(stderr, "%8d %10.0f %8.0f %7.0f %14.0f\n", sample.moves, sample.objects, sample.windows,
                     sample.timers, sample.residentKiB);
    if (samples.size() < 3)
        return;
    const Sample& start = samples[1];   // after the warm-up's first 1,000 moves
    const Sample& end = samples.back();
    state.counters["moves"] = moves;
    state.counters["message boxes"] = boxes;
    state.counters["objects"] = end.objects;
    state.counters["windows"] = end.windows;
    state.counters["timers"] = end.timers;
    state.counters["resident KiB"] = end.residentKiB;
    state.counters["per move"] = benchmark::Counter(double(moves), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    if (!withinDrift(start.objects, end.objects) || !withinDrift(start.windows, end.windows) ||
        !withinDrift(start.timers, end.timers) || !withinDrift(start.residentKiB, end.residentKiB))
        state.SkipWithError("a figure grew or shrank by more than 5 % after the warm-up");
}
BENCHMARK(BM_SoakTourPageMoves)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
