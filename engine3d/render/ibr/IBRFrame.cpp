// The image-based frame render (IBRCache.h says how it fits): tiles of 112 x 112 jittered
// samples, each tile's samples shaded through the render tree with position records, and the
// hits of every 14 x 14 block packed into depth layers.
#include "core/FatalLog.h"
#include "engine3d/AlignedMemory.h"
#include "engine3d/OneShotHeap.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/ibr/IBRCache.h"
#include "engine3d/render/visibility/MZBLeaf.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/RenderTree.h"
#include "engine3d/render/ScenePreparation.h"
#include "engine3d/render/ibr/SwarmGroups.h"
#include "engine3d/render/ibr/SwarmTables.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace vn::e3d {

namespace {

constexpr int kBlockSide = 14;
constexpr int kBlockCapacity = kBlockSide * kBlockSide;
constexpr float kGridFactor = 1.2f;
constexpr float kCellSize = 0.8333333f;   // 1 / 1.2
constexpr float kLayerDepthRatio = 1.1f;

template <class T>
T* allocateArray(int count)
{
    return static_cast<T*>(alignedAlloc16(std::size_t(count) * sizeof(T) + 16));
}

} // namespace

Dims samplingGridOf(const Dims& picture)
{
    return {int16_t(std::floor(kGridFactor * float(picture.width) + 0.5f)),
            int16_t(std::floor(kGridFactor * float(picture.height) + 0.5f))};
}

std::vector<PosDims> tilesOf(const Dims& area, int side)
{
    std::vector<PosDims> tiles;
    for (int y = 0; y < area.height; y += side)
        for (int x = 0; x < area.width; x += side)
            tiles.push_back({int16_t(x), int16_t(y), int16_t(std::min(side, area.width - x)),
                             int16_t(std::min(side, area.height - y))});
    return tiles;
}

// ---- layers and blocks ---------------------------------------------------------------------

ColourPoints::ColourPoints(int capacityIn)
{
    const int n = paddedToFour(std::max(capacityIn, 0));
    x = allocateArray<float>(n);
    y = allocateArray<float>(n);
    z = allocateArray<float>(n);
    colour = allocateArray<uint8_t>(3 * n);
    if (n > 0 && x && y && z && colour)
        capacity = n;
    else if (n > 0)
        fatalLog("ColourPoints::ColourPoints : out of memory");
}

ColourPoints::~ColourPoints()
{
    alignedFree(x);
    alignedFree(y);
    alignedFree(z);
    alignedFree(colour);
}

bool ColourPoints::append(float px, float py, float pz, const uint8_t bytes[3])
{
    if (count >= capacity)
        return false;
    x[count] = px;
    y[count] = py;
    z[count] = pz;
    std::memcpy(colour + 3 * count, bytes, 3);
    ++count;
    return true;
}

void ColourPoints::normalise(Vect4& min, Vect4& max, Vect4& stepOut)
{
    const int32_t n = count;
    if (n <= 0)
        return;
    const int32_t padded = paddedToFour(n);
    for (int32_t i = n; i < padded; ++i) {
        x[i] = x[0];
        y[i] = y[0];
        z[i] = z[0];
        std::memcpy(colour + 3 * i, colour, 3);
    }
    count = padded;
    float* axes[3] = {x, y, z};
    float least[3], greatest[3], extent[3];
    for (int a = 0; a < 3; ++a) {
        least[a] = greatest[a] = axes[a][0];
        for (int32_t i = 1; i < padded; ++i) {
            least[a] = std::min(least[a], axes[a][i]);
            greatest[a] = std::max(greatest[a], axes[a][i]);
        }
        extent[a] = std::max(greatest[a] - least[a], 1e-9f);
        const float inverse = 1.0f / extent[a];
        for (int32_t i = 0; i < padded; ++i)
            axes[a][i] = (axes[a][i] - least[a]) * inverse;
    }
    for (int32_t i = n; i < padded; ++i)
        x[i] = kPaddingMark;
    min = {least[0], least[1], least[2], 0};
    max = {greatest[0], greatest[1], greatest[2], 0};
    stepOut = {extent[0] * 3.125e-5f, extent[1] * 3.125e-5f, extent[2] * 3.125e-5f, 0};
}

BlockSamples::BlockSamples(int capacityIn)
{
    const int n = paddedToFour(std::max(capacityIn, 0));
    x = allocateArray<float>(n);
    y = allocateArray<float>(n);
    z = allocateArray<float>(n);
    depth = allocateArray<float>(n);
    colour = allocateArray<uint8_t>(3 * n);
    if (n > 0 && x && y && z && depth && colour)
        capacity = n;
    else if (n > 0)
        fatalLog("BlockSamples::BlockSamples : out of memory");
}

BlockSamples::~BlockSamples()
{
    alignedFree(x);
    alignedFree(y);
    alignedFree(z);
    alignedFree(depth);
    alignedFree(colour);
}

bool BlockSamples::append(const float record[4], const uint8_t bytes[3])
{
    if (count >= capacity)
        return false;
    x[count] = record[0];
    y[count] = record[1];
    z[count] = record[2];
    depth[count] = record[3];
    std::memcpy(colour + 3 * count, bytes, 3);
    ++count;
    return true;
}

void BlockSamples::makeGroups(float projectionFactor, float far, float densityFactor, ColourPoints& layer,
                              SampleRing& ring, bool orthographic)
{
    const int32_t padded = std::min(paddedToFour(count), capacity);
    for (int32_t i = count; i < padded; ++i) {
        x[i] = y[i] = z[i] = depth[i] = kIBREmptyMark;
        std::memset(colour + 3 * i, 0, 3);
    }
    count = padded;
    for (;;) {
        int32_t nearest = -1;
        float d = kIBREmptyMark;
        for (int32_t i = 0; i < count; ++i)
            if (depth[i] < d) {
                d = depth[i];
                nearest = i;
            }
        if (nearest < 0 || d > far)
            return;
        // Up to 10% farther than the nearest; the nearest itself always, so that the loop ends
        // also for a depth of 0 or below.
        const float bound = std::max(d * kLayerDepthRatio, d);
        layer.clear();
        for (int32_t i = 0; i < count; ++i)
            if (i == nearest || depth[i] <= bound) {
                layer.append(x[i], y[i], z[i], colour + 3 * i);
                depth[i] = kIBREmptyMark;
            }
        Vect4 min, max, step;
        layer.normalise(min, max, step);
        const float density = orthographic ? densityFactor * projectionFactor : densityFactor * projectionFactor / d;
        ring.append(new SampleGroup(layer, min, max, step, density));
    }
}

// ---- the frame workers ---------------------------------------------------------------------

namespace {

// One frame worker's state; what it needs of the frame is not owned.
class IBRWorker {
public:
    IBRWorker(int workerIndex, SceneSetup& setup, const RenderParams& renderParams, const float originIn[2],
              float scale)
        : raster(Dims{kFrameTileSide, kFrameTileSide}), blockSamples(kBlockCapacity), layer(kBlockCapacity),
          pool(oneShotPool(workerIndex + 1)), sampler(FSamplerStuff::create(pool)),
          picture(ConcretePictureFactory::shared().createPicture(Dims{kFrameTileSide, kFrameTileSide})),
          scene(setup), params(renderParams), colourScale(scale)
    {
        origin[0] = originIn[0];
        origin[1] = originIn[1];
    }

    bool valid() const
    {
        return raster.width == kFrameTileSide && raster.height == kFrameTileSide && blockSamples.valid() &&
               layer.valid() && sampler && picture;
    }

    // The worker's groups, in its order, go to the end of target.
    void takeGroups(SampleRing& target) { target.takeAll(groups); }

    void renderTile(int x0, int y0, int width, int height);

    HImage raster;              // the position record of each sample of the tile
    BlockSamples blockSamples;
    ColourPoints layer;
    OneShotPool& pool;
    std::unique_ptr<FSamplerStuff> sampler;
    std::unique_ptr<Picture24> picture;   // the colour of each sample of the tile
    SampleRing groups;
    SceneSetup& scene;
    const RenderParams& params;
    float origin[2];
    float colourScale;
    bool invalidLogged = false;
};

void IBRWorker::renderTile(int x0, int y0, int width, int height)
{
    if (!valid()) {
        if (!invalidLogged)
            fatalLog("renderIBRFrame : a worker has no memory for its tiles, they are left out");
        invalidLogged = true;
        return;
    }
    {
        OneShotHeap arena(pool, "swarms render");
        SampleList holder;
        raster.fill(Vect4{kIBREmptyMark, kIBREmptyMark, kIBREmptyMark, kIBREmptyMark}, true);
        const JitterTable* jitter = jitterTable();
        for (int r = 0; r < height; ++r)
            for (int i = 0; i < width; ++i) {
                auto* ref = static_cast<SampleBackRef*>(arenaAllocate(arena, sizeof(SampleBackRef)));
                auto* point = static_cast<SamplePoint*>(arenaAllocate(arena, sizeof(SamplePoint)));
                const float* cell = jitter->cell((y0 + r) % kJitterSide, (x0 + i) % kJitterSide);
                ref->object = picture->getPixelAddress(Point16{int16_t(i), int16_t(r)});
                ref->index = 0;
                ref->depths = nullptr;
                ref->record = &raster.rows[r][i].x;
                point->next = nullptr;
                point->x = (float(x0 + i) + cell[0]) * kCellSize + origin[0];
                point->y = (float(y0 + r) + cell[1]) * kCellSize + origin[1];
                point->ref = ref;
                holder.push(point);
            }
        RenderParams tileParams = params;
        tileParams.options[0] = tileParams.options[1] = 0;
        const RegionContext context{pool, scene, *sampler, tileParams, true, colourScale};
        renderSampleRegion(context, holder, SampleLeafKind::FarWithTargets);
    }
    const float projectionFactor = params.view.focal;
    for (int by = 0; by < height; by += kBlockSide)
        for (int bx = 0; bx < width; bx += kBlockSide) {
            blockSamples.clear();
            const int rows = std::min(kBlockSide, height - by), columns = std::min(kBlockSide, width - bx);
            for (int k = by; k < by + rows; ++k)
                for (int i = bx; i < bx + columns; ++i) {
                    const Vect4& record = raster.rows[k][i];
                    if (record.x <= kIBRFarDepth)
                        blockSamples.append(&record.x, picture->getPixelAddress(Point16{int16_t(i), int16_t(k)}));
                }
            blockSamples.makeGroups(projectionFactor, kIBRFarDepth, kGridFactor, layer, groups,
                                    params.view.orthographic != 0);
        }
}

class IBRRenderTileJob : public Job {
public:
    IBRRenderTileJob(std::vector<std::unique_ptr<IBRWorker>>& workers, int x, int y, int width, int height)
        : m_workers(workers), m_x(int16_t(x)), m_y(int16_t(y)), m_width(int16_t(width)), m_height(int16_t(height))
    {
    }
    void run(int workerIndex) override { m_workers[std::size_t(workerIndex)]->renderTile(m_x, m_y, m_width, m_height); }

private:
    std::vector<std::unique_ptr<IBRWorker>>& m_workers;
    int16_t m_x, m_y, m_width, m_height;
};

} // namespace

void renderIBRFrame(SceneSetup& scene, const RenderParams& params, const Dims& size, float colourScale,
                    int workerCount, IBRCache& cache)
{
    FloatModeGuard mode(kResolveFloatMode);
    workerCount = std::max(1, workerCount);
    SampleRing frame;
    if (scene.shownObject && size.width > 0 && size.height > 0) {
        prepareSceneBelow(*scene.shownObject);
        const float origin[2] = {float(-(size.width / 2)), float(-(size.height / 2))};
        try {
            std::vector<std::unique_ptr<IBRWorker>> workers;
            for (int i = 0; i < workerCount; ++i)
                workers.push_back(std::make_unique<IBRWorker>(i, scene, params, origin, colourScale));
            {
                JobList jobs;
                for (const PosDims& tile : tilesOf(samplingGridOf(size), kFrameTileSide))
                    jobs.push(jobs.make<IBRRenderTileJob>(workers, tile.x, tile.y, tile.cx, tile.cy));
                runJobs(jobs, workerCount, 0, workerCount > 1);
                if (jobs.abandoned())
                    return;   // a tile failed (logged by its worker): the cache keeps its frame
            }
            for (auto& worker : workers)
                worker->takeGroups(frame);
        } catch (const std::bad_alloc&) {
            fatalLog("renderIBRFrame : out of memory, the frame is dropped");
            return;
        }
    }
    if (!cache.lock()) {
        fatalLog("renderIBRFrame : the cache stayed locked, the frame is dropped");
        return;
    }
    cache.clear();
    cache.groups().takeAll(frame);
    cache.unlock();
}

} // namespace vn::e3d
