// The swarm drawing of image-based rendering (IBRCache.h says how it fits): the cached groups
// are culled and given a kernel on the calling thread, then workers draw tiles of 100 x 100
// pixels, each splatting the groups that reach it, farthest first, into a 108 x 108 raster with
// a soft depth test (a point more than 5% nearer than what a pixel holds replaces it, any other
// adds to it) and resolving the raster into the picture.
#include "core/ColorTables.h"
#include "core/FatalLog.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/ibr/IBRCache.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/ibr/SwarmGroups.h"
#include "engine3d/render/ibr/SwarmTables.h"
#include "engine3d/render/ViewState.h"
#include "ui/Picture24.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace vn::e3d {

namespace {

constexpr int kRasterMargin = 4;
constexpr float kDepthTolerance = 0.95f;
constexpr float kSpacingFactor = 1.15f;
constexpr float kResolveScale = 255.99f;
constexpr float kFogThreshold = 1e-12f;
constexpr int kRasterCells = kTileRasterSide * kTileRasterSide;

inline float approximateReciprocal(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

// Rounded down and saturated to 16 bits (NaN as the conversion gives it: the least value).
inline int16_t toInt16Down(float v)
{
    if (!(v >= -32768.0f))
        return -32768;
    if (v >= 32767.0f)
        return 32767;
    return int16_t(std::floor(v));
}

struct TileBox {
    int x, y, width, height;
};

struct SelectedGroup {
    float sortKey;
    const SampleGroup* group;
    const SplatKernel* kernel;
};

} // namespace

// ---- group selection -----------------------------------------------------------------------

float swarmSpacing(float projectionFactor, float density, float depth, float near)
{
    return kSpacingFactor * projectionFactor * approximateReciprocal(density * std::max(depth, near));
}

void prepareSwarmGroups(const SwarmView& view, const SampleRing& groups, SwarmGroupTable& table)
{
    table.count = 0;
    table.dropped = 0;
    const Transform3& T = view.transform;
    const float pf = view.projectionFactor, near = view.nearDistance;
    for (const SampleGroup* g = groups.first(); g; g = groups.after(g)) {
        if (const SampleGroup* next = groups.after(g))
            _mm_prefetch(reinterpret_cast<const char*>(next), _MM_HINT_T0);
        Vect4 corners[8];
        float zmin = 0, zmax = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        for (int c = 0; c < 8; ++c) {
            const Vect4 p{(c & 1) ? g->boxMax.x : g->boxMin.x, (c & 2) ? g->boxMax.y : g->boxMin.y,
                          (c & 4) ? g->boxMax.z : g->boxMin.z, 0};
            corners[c] = T.apply(p);
            const Vect4& q = corners[c];
            if (c == 0) {
                zmin = zmax = q.z;
                xmin = xmax = q.x;
                ymin = ymax = q.y;
            } else {
                zmin = std::min(zmin, q.z);
                zmax = std::max(zmax, q.z);
                xmin = std::min(xmin, q.x);
                xmax = std::max(xmax, q.x);
                ymin = std::min(ymin, q.y);
                ymax = std::max(ymax, q.y);
            }
        }
        if (!(near <= zmax))
            continue;   // wholly in front of the near plane
        const float s =
            view.orthographic ? swarmSpacing(pf, g->density, 1, 0) : swarmSpacing(pf, g->density, zmin, near);
        if (!(s <= kGreatestSpacing))
            continue;   // the points lie too far apart on the picture: holes would show
        float rect[4] = {kIBRFarDepth, kIBRFarDepth, kIBRFarDepth, kIBRFarDepth};
        const bool orthographic = view.orthographic;
        auto add = [&rect, pf, orthographic](float x, float y, float z) {
            const float inverse = orthographic ? pf : pf * approximateReciprocal(z);
            const float u = x * inverse, v = y * inverse;
            rect[0] = std::min(rect[0], u);
            rect[1] = std::min(rect[1], v);
            rect[2] = std::min(rect[2], -u);
            rect[3] = std::min(rect[3], -v);
        };
        if (zmin >= near || orthographic) {
            for (const Vect4& q : corners)
                add(q.x, q.y, q.z);
        } else {
            // Crossing the near plane: the box's sideways range at the two depths bounding what
            // may be drawn.
            const float xs[4] = {xmax, xmax, xmin, xmin}, ys[4] = {ymax, ymin, ymin, ymax};
            for (int i = 0; i < 4; ++i) {
                add(xs[i], ys[i], zmax);
                add(xs[i], ys[i], near);
            }
        }
        rect[0] -= view.originX;
        rect[1] -= view.originY;
        rect[2] += view.originX;
        rect[3] += view.originY;
        const SplatKernel* kernel = nullptr;
        if (s >= kKernelSpacing) {
            const float r = std::min(std::max(s, kLeastKernelRadius), kGreatestKernelRadius);
            kernel = &reconstructionKernel(r);
            for (float& value : rect)
                value -= r;
        }
        int16_t bounds[4];
        for (int i = 0; i < 4; ++i)
            bounds[i] = toInt16Down(rect[i]);
        if (bounds[0] > view.size.width - 1 || bounds[1] > view.size.height - 1 || bounds[2] > 0 || bounds[3] > 0)
            continue;   // misses the picture
        if (table.count >= kSwarmTableSize) {
            ++table.dropped;
            continue;
        }
        const int32_t at = table.count++;
        std::copy(bounds, bounds + 4, table.rect[at]);
        table.group[at] = g;
        table.kernel[at] = kernel;
        table.key[at] = zmin;
    }
    if (table.dropped > 0)
        fatalLog(("drawSwarms : more than 20000 groups to draw, " + std::to_string(table.dropped) + " left out")
                     .c_str());
}

// ---- tile drawing --------------------------------------------------------------------------

namespace {

class SwarmWorker {
public:
    SwarmWorker(const SwarmGroupTable& groupTable, Picture24& target, const SwarmView& swarmView, float fog,
                const float fogRgb[3])
        : table(groupTable), picture(target), view(swarmView), fogOn(fog >= kFogThreshold),
          selected(std::size_t(std::max(groupTable.count, 1)))
    {
        background = fogOn ? Vect4{1, fogRgb[2], fogRgb[1], fogRgb[0]} : Vect4{1e-20f, 0, 0, 0};
        raster.fill(background);
    }

    void drawTile(const TileBox& tile);

private:
    // The group's points as camera positions, four at a time, with what splatting needs.
    template <class Splat>
    void forEachPoint(const SampleGroup& group, const TileBox& tile, float reach, Splat&& splat);
    void splatGroup(const SampleGroup& group, const SplatKernel& kernel, const TileBox& tile);
    void splatGroupPoints(const SampleGroup& group, const TileBox& tile);
    inline void deposit(int index, float depth, float weight, const float colour[4]);

    const SwarmGroupTable& table;
    Picture24& picture;
    const SwarmView& view;
    bool fogOn;   // the fog factor serves for nothing else here
    Vect4 background;
    TileRaster raster;
    TileDepthGrid depthGrid;
    std::vector<SelectedGroup> selected;
};

inline void SwarmWorker::deposit(int index, float depth, float weight, const float colour[4])
{
    float& held = depthGrid.cells()[index];
    Vect4& pixel = raster.row(0)[index];
    const __m128 value = _mm_mul_ps(_mm_set1_ps(weight), _mm_loadu_ps(colour));
    if (depth >= held) {
        _mm_store_ps(&pixel.x, _mm_add_ps(_mm_load_ps(&pixel.x), value));
    } else {
        held = kDepthTolerance * depth;
        _mm_store_ps(&pixel.x, value);
    }
}

template <class Splat>
void SwarmWorker::forEachPoint(const SampleGroup& group, const TileBox& tile, float reach, Splat&& splat)
{
    // Camera position C = T (boxMin + q step) = (R boxMin + t) + (R diag(step)) q.
    const Transform3& T = view.transform;
    const Vect4 base = T.apply(group.boxMin);
    float m[3][3];
    const float step[3] = {group.step.x, group.step.y, group.step.z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = T.r.m[r][c] * step[c];
    const float pf = view.projectionFactor;
    const float shiftX = view.originX + float(tile.x - kRasterMargin);
    const float shiftY = view.originY + float(tile.y - kRasterMargin);
    const float lowU = float(kRasterMargin) - reach, highU = float(tile.width + kRasterMargin) + reach;
    const float lowV = float(kRasterMargin) - reach, highV = float(tile.height + kRasterMargin) + reach;
    const float near = view.nearDistance;
    const __m128 pfv = _mm_set1_ps(pf);
    const bool orthographic = view.orthographic;
    for (int32_t b = 0; b < group.count; b += 4) {
        const int16_t* block = group.positions + (b >> 2) * 12;
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const __m128i rawZ = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block + 8));
        const __m128 qx = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16));
        const __m128 qy = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(raw, raw), 16));
        const __m128 qz = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(rawZ, rawZ), 16));
        __m128 c[3];
        const float baseValues[3] = {base.x, base.y, base.z};
        for (int r = 0; r < 3; ++r)
            c[r] = _mm_add_ps(_mm_set1_ps(baseValues[r]),
                              _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(m[r][0]), qx),
                                                    _mm_mul_ps(_mm_set1_ps(m[r][1]), qy)),
                                         _mm_mul_ps(_mm_set1_ps(m[r][2]), qz)));
        const __m128 inverse = orthographic ? pfv : _mm_mul_ps(pfv, _mm_rcp_ps(c[2]));
        alignas(16) float us[4], vs[4], zs[4];
        _mm_store_ps(us, _mm_sub_ps(_mm_mul_ps(c[0], inverse), _mm_set1_ps(shiftX)));
        _mm_store_ps(vs, _mm_sub_ps(_mm_mul_ps(c[1], inverse), _mm_set1_ps(shiftY)));
        _mm_store_ps(zs, c[2]);
        for (int k = 0; k < 4; ++k) {
            const float u = us[k], v = vs[k], z = zs[k];
            if (!(u >= lowU && u <= highU && v >= lowV && v <= highV && z > near) ||
                block[k] < int16_t(kPaddingLimit))
                continue;
            splat(u, v, z, group.colours + 3 * (b + k));
        }
    }
}

void SwarmWorker::splatGroup(const SampleGroup& group, const SplatKernel& kernel, const TileBox& tile)
{
    const int n = kernel.n;
    const float fn = float(n);
    forEachPoint(group, tile, kernel.radius, [&](float u, float v, float z, const uint8_t* bytes) {
        const float fu = std::floor(u), fv = std::floor(v);
        const int pu = int(fu), pv = int(fv);
        const int cu = std::clamp(int(std::floor(fn * u) - fn * fu), 0, n - 1);
        const int cv = std::clamp(int(std::floor(fn * v) - fn * fv), 0, n - 1);
        const SplatFootprint& footprint = kernel.at(cv, cu);
        const float colour[4] = {1, byteToUnit[bytes[0]], byteToUnit[bytes[1]], byteToUnit[bytes[2]]};
        const int centre = kTileRasterSide * pv + pu;
        for (int32_t e = 0; e < footprint.count; ++e) {
            const int index = centre + footprint.offsets[e];
            if (unsigned(index) < unsigned(kRasterCells))
                deposit(index, z, footprint.weights[e], colour);
        }
    });
}

void SwarmWorker::splatGroupPoints(const SampleGroup& group, const TileBox& tile)
{
    forEachPoint(group, tile, 0.0f, [&](float u, float v, float z, const uint8_t* bytes) {
        const float colour[4] = {1, byteToUnit[bytes[0]], byteToUnit[bytes[1]], byteToUnit[bytes[2]]};
        const int index = kTileRasterSide * int(std::floor(v)) + int(std::floor(u));
        if (unsigned(index) < unsigned(kRasterCells))
            deposit(index, z, 1.0f, colour);
    });
}

void SwarmWorker::drawTile(const TileBox& tile)
{
    if (!raster.isValid())
        return;
    depthGrid.fill(kIBRFarDepth);
    std::size_t chosen = 0;
    const int right = tile.x + tile.width - 1, top = tile.y + tile.height - 1;
    for (int32_t i = 0; i < table.count; ++i) {
        const int16_t* r = table.rect[i];
        if (r[0] <= right && r[1] <= top && -int(r[2]) >= tile.x && -int(r[3]) >= tile.y)
            selected[chosen++] = {-table.key[i], table.group[i], table.kernel[i]};
    }
    std::sort(selected.begin(), selected.begin() + std::ptrdiff_t(chosen),
              [](const SelectedGroup& a, const SelectedGroup& b) { return a.sortKey < b.sortKey; });
    for (std::size_t i = 0; i < chosen; ++i) {
        if (i + 1 < chosen)
            _mm_prefetch(reinterpret_cast<const char*>(selected[i + 1].group->positions), _MM_HINT_T0);
        const SelectedGroup& entry = selected[i];
        if (entry.kernel)
            splatGroup(*entry.group, *entry.kernel, tile);
        else
            splatGroupPoints(*entry.group, tile);
    }
    raster.resolveAndClear(PosDims{kRasterMargin, kRasterMargin, int16_t(tile.width), int16_t(tile.height)},
                           kResolveScale, Point16{int16_t(tile.x), int16_t(tile.y)}, picture, background);
}

class SwarmRenderTileJob : public Job {
public:
    SwarmRenderTileJob(std::vector<std::unique_ptr<SwarmWorker>>& workers, const TileBox& tile)
        : m_workers(workers), m_tile(tile)
    {
    }
    void run(int workerIndex) override { m_workers[std::size_t(workerIndex)]->drawTile(m_tile); }

private:
    std::vector<std::unique_ptr<SwarmWorker>>& m_workers;
    TileBox m_tile;
};

SwarmGroupTable& swarmGroupTable()
{
    // One for the process, made at the first drawing and kept.
    static SwarmGroupTable* const s_table = new SwarmGroupTable();
    return *s_table;
}

// Drawings of two views at once take turns at the one table.
std::mutex& swarmTableLock()
{
    static std::mutex* const s_lock = new std::mutex();
    return *s_lock;
}

} // namespace

void drawSwarms(IBRCache& cache, const ViewState& viewState, float fogFactor, const float fogColour[3],
                int workerCount, Picture24& picture)
{
    std::lock_guard<std::mutex> tableInUse(swarmTableLock());
    SwarmGroupTable& table = swarmGroupTable();
    FloatModeGuard mode(kRenderFloatMode);
    const Dims size = picture.getDims();
    if (size.width <= 0 || size.height <= 0)
        return;
    workerCount = std::max(1, workerCount);
    SwarmView view;
    view.transform = viewState.objectToViewTransform();
    view.orthographic = !viewState.perspective;
    view.projectionFactor = view.orthographic ? viewState.scale : viewState.projectionFactor(size);
    view.nearDistance = viewState.clipDistance;
    view.originX = -float(size.width) * 0.5f;
    view.originY = -float(size.height) * 0.5f;
    view.size = size;
    prepareSwarmGroups(view, cache.groups(), table);
    try {
        std::vector<std::unique_ptr<SwarmWorker>> workers;
        for (int i = 0; i < workerCount; ++i)
            workers.push_back(std::make_unique<SwarmWorker>(table, picture, view, fogFactor, fogColour));
        JobList jobs;
        for (const PosDims& tile : tilesOf(size, kDrawTileSide))
            jobs.push(jobs.make<SwarmRenderTileJob>(workers, TileBox{tile.x, tile.y, tile.cx, tile.cy}));
        runJobs(jobs, workerCount, 0, workerCount > 1);
    } catch (const std::bad_alloc&) {
        fatalLog("drawSwarms : out of memory, the picture is not drawn");
    }
}

} // namespace vn::e3d
