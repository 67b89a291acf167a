#include "engine3d/render/RenderJobs.h"

#include "core/CriticalSection.h"
#include "core/FatalLog.h"
#include "core/RealTimeFactory.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/RenderTree.h"
#include "engine3d/render/RenderWorkers.h"
#include "engine3d/render/ScenePreparation.h"
#include "platform/sys/AddressSpace.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace vn::e3d {

// ---- the job list --------------------------------------------------------------------------

JobList::JobList() : m_lock(RealTimeFactory::instance()->createCriticalSection()), m_jobs(oneShotPool(0), "jobs") {}

JobList::~JobList() = default;

void JobList::push(Job* job)
{
    CriticalSectionLock hold(*m_lock);
    job->next = m_head;
    m_head = job;
}

Job* JobList::pop()
{
    CriticalSectionLock hold(*m_lock);
    if (m_abandoned)
        return nullptr;
    Job* job = m_head;
    if (job)
        m_head = job->next;
    return job;
}

void workOnJobs(JobList& jobs, int workerIndex)
{
    FloatModeGuard mode(kRenderFloatMode);
    try {
        while (Job* job = jobs.pop())
            job->run(workerIndex);
    } catch (const std::exception& error) {
        // Said without allocating: the failure may be a lack of memory.
        char line[512];
        std::snprintf(line, sizeof line, "runJobs : a job failed, the render is abandoned: %s", error.what());
        fatalLog(line);
        jobs.abandon();
    } catch (...) {
        fatalLog("runJobs : a job failed, the render is abandoned: Unknown failure");
        jobs.abandon();
    }
}

int workersWithinAddressSpace(int wanted)
{
    const std::optional<uint64_t> limit = plat::addressSpaceLimit();
    if (!limit || wanted <= 1)
        return wanted;
    const uint64_t room = *limit / plat::reservationShare / plat::threadStackReservation();
    return int(std::clamp<uint64_t>(room, 1, uint64_t(wanted)));
}

void runJobs(JobList& jobs, int workerCount, int firstWorkerIndex, bool setIdealProcessor)
{
    workerCount = workersWithinAddressSpace(workerCount);
    const int priority = RealTimeFactory::instance()->currentThreadPriority();
    std::vector<RenderWorker*> crew;
    crew.reserve(std::size_t(std::max(workerCount, 0)));   // the one allocation that may fail, before any worker runs
    JobCall call(jobs);
    int refused = -1;
    int refusedCount = 0;
    for (int i = 0; i < workerCount; ++i) {
        const int index = firstWorkerIndex + i;
        RenderWorker* worker = RenderWorker::take();
        if (!worker) {
            refused = index;
            ++refusedCount;
            continue;
        }
        worker->serve(call, index, setIdealProcessor, priority);
        crew.push_back(worker);
    }
    // One line while workers are short, not one per worker and render.
    static std::atomic<bool> s_told{false};
    if (refusedCount == 0) {
        s_told = false;
    } else if (!s_told.exchange(true)) {
        char line[160];
        std::snprintf(line, sizeof line, "runJobs : %d of %d render workers could not be started; rendering with fewer",
                      refusedCount, workerCount);
        fatalLog(line);
    }
    call.waitForWorkers();
    for (RenderWorker* worker : crew)
        RenderWorker::park(worker);
    if (refused >= 0)
        workOnJobs(jobs, refused);
}

// ---- the tile grid -------------------------------------------------------------------------

int tileEdgeFor(int complexity)
{
    return complexity == 0 ? 64 : complexity == 1 ? 92 : 160;
}

TileGrid tileGridFor(const Dims& picture, int complexity, int workerCount)
{
    TileGrid grid;
    grid.edge = tileEdgeFor(complexity);
    const int width = std::max<int>(picture.width, 1), height = std::max<int>(picture.height, 1);
    const int least = workerCount > 1 ? workerCount * 5 : 1;
    grid.columns = std::max(1, int(-std::floor(-(static_cast<long double>(width) / grid.edge - 0.001L))));
    grid.rows = std::max(1, int(-std::floor(-(static_cast<long double>(height) / grid.edge - 0.001L))));
    while (grid.count() < least) {
        if (width / grid.columns > height / grid.rows)
            ++grid.columns;
        else
            ++grid.rows;
    }
    return grid;
}

PosDims TileGrid::tile(const Dims& picture, int row, int column) const
{
    const float cw = float(picture.width) / float(columns), ch = float(picture.height) / float(rows);
    auto boundary = [](int i, float step) { return int(std::floor(float(i) * step + 0.5f)); };
    const int x0 = boundary(column, cw), x1 = boundary(column + 1, cw);
    const int y0 = boundary(row, ch), y1 = boundary(row + 1, ch);
    return {int16_t(std::min(x0, x1)), int16_t(std::min(y0, y1)), int16_t(std::abs(x1 - x0)), int16_t(std::abs(y1 - y0))};
}

// ---- tile rendering ------------------------------------------------------------------------

namespace {

// What worker i renders with: its sampler state over its own pool.
struct RenderTilesContext {
    RenderTilesContext(int workerIndex, SceneSetup& setup, const RenderParams& renderParams, const Dims& picture,
                       float scale, Picture24* target)
        : pool(oneShotPool(workerIndex + 1)), sampler(FSamplerStuff::create(pool)), scene(setup),
          params(renderParams), originX(-float(picture.width) * 0.5f), originY(-float(picture.height) * 0.5f),
          colourScale(scale), picture(target)
    {
    }

    OneShotPool& pool;
    std::unique_ptr<FSamplerStuff> sampler;
    SceneSetup& scene;
    const RenderParams& params;
    float originX;
    float originY;
    float colourScale;
    Picture24* picture;
};

void renderTileRegion(RenderTilesContext& context, const PosDims& tile)
{
    const float origin[2] = {float(tile.x) + context.originX, float(tile.y) + context.originY};
    OneShotHeap nodes(context.pool, "pic render tree 1"), arrays(context.pool, "pic render tree 2");
    const float depthScale = context.params.view.negativeFocal / context.params.farDistance;
    PixelTreeBuilder builder(nodes, arrays, context.picture, tile.x, tile.y, tile.cx, tile.cy, depthScale);
    MZBNode* root = builder.build(origin);
    const float rectangle[4] = {origin[0] - 0.5f, origin[1] - 0.5f, origin[0] - 0.5f + float(tile.cx),
                                origin[1] - 0.5f + float(tile.cy)};
    const RegionContext region{context.pool, context.scene, *context.sampler, context.params, false,
                               context.colourScale};
    renderRegion(region, rectangle, root);
}

class RenderJob : public Job {
public:
    RenderJob(const PosDims& tile, std::vector<std::unique_ptr<RenderTilesContext>>& contexts)
        : m_tile(tile), m_contexts(contexts)
    {
    }
    void run(int workerIndex) override { renderTileRegion(*m_contexts[std::size_t(workerIndex)], m_tile); }

private:
    PosDims m_tile;
    std::vector<std::unique_ptr<RenderTilesContext>>& m_contexts;
};

} // namespace

void renderTiles(SceneSetup& scene, const RenderParams& params, int workerCount, float colourScale,
                 Picture24* picture)
{
    if (!picture || !scene.shownObject)
        return;
    workerCount = std::max(1, workerCount);
    const Dims size = picture->getDims();
    if (size.width <= 0 || size.height <= 0)
        return;
    prepareSceneBelow(*scene.shownObject);
    const TileGrid grid = tileGridFor(size, scene.complexity, workerCount);
    try {
        std::vector<std::unique_ptr<RenderTilesContext>> contexts;
        for (int i = 0; i < workerCount; ++i)
            contexts.push_back(std::make_unique<RenderTilesContext>(i, scene, params, size, colourScale, picture));
        JobList jobs;
        for (int row = 0; row < grid.rows; ++row)
            for (int column = 0; column < grid.columns; ++column)
                jobs.push(jobs.make<RenderJob>(grid.tile(size, row, column), contexts));
        runJobs(jobs, workerCount, 0, workerCount > 1);
    } catch (const std::bad_alloc&) {
        fatalLog("renderTiles : out of memory, the picture is not rendered");
    }
}

} // namespace vn::e3d
