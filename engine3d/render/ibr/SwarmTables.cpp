#include "engine3d/render/ibr/SwarmTables.h"

#include "engine3d/AlignedMemory.h"
#include "engine3d/OneShotHeap.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/ibr/ReconstructionFilter.h"
#include "platform/sys/RuntimeRandom.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

namespace vn::e3d {

// --- Jitter table ------------------------------------------------------------------------------

namespace {

constexpr float kEmptyCell = 1e10f;
constexpr int kJitterSeed = 5;
constexpr int kCandidates = 15;
constexpr int kRandomPicks = 40960;
// The single-precision constant nearest to 1 / 32767.
constexpr float kUnitFactor = 3.0518509e-05f;

float unitRandom() { return float(double(plat::runtimeRand()) * double(kUnitFactor)); }

int wrap(int index) { return (index % kJitterSide + kJitterSide) % kJitterSide; }

// The least squared distance from (px, py) (table coordinates) to the points of the 5 x 5 cells
// around (row, column), on the torus.
float neighbourhoodDistance(const JitterTable& table, int row, int column, float px, float py)
{
    float least = 1e20f;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const float* cell = table.cell(wrap(row + i), wrap(column + j));
            const float nx = float(column + j) + cell[0];
            const float ny = float(row + i) + cell[1];
            const float dy = ny - py, dx = nx - px;
            const float d = dy * dy + dx * dx;
            least = std::min(least, d);
        }
    return least;
}

void fillBestCandidate(JitterTable& table, int row, int column)
{
    float best[2] = {0.5f, 0.5f};
    float bestDistance = 0;
    for (int k = 0; k < kCandidates; ++k) {
        const float u1 = unitRandom();
        const float u2 = unitRandom();
        const float px = float(column) + u1, py = float(row) + u2;
        const float d = neighbourhoodDistance(table, row, column, px, py);
        if (d > bestDistance) {
            best[0] = u1;
            best[1] = u2;
            bestDistance = d;
        }
    }
    float* cell = table.cells[row * kJitterSide + column];
    cell[0] = best[0];
    cell[1] = best[1];
}

bool isEmpty(const JitterTable& table, int row, int column) { return table.cell(row, column)[0] > 1.0f; }

} // namespace

void buildJitterTable(JitterTable& table)
{
    // Round to nearest whatever the calling thread's mode (a render worker rounds down), so
    // that every build gives the same table.
    FloatModeGuard mode(kResolveFloatMode);
    plat::runtimeSrand(kJitterSeed);
    for (auto& cell : table.cells)
        cell[0] = cell[1] = kEmptyCell;
    for (int row = 0; row < kJitterSide; row += 2)
        for (int column = (row / 2) % 2; column < kJitterSide; column += 2) {
            float* cell = table.cells[row * kJitterSide + column];
            cell[0] = unitRandom();
            cell[1] = unitRandom();
        }
    for (int pick = 0; pick < kRandomPicks; ++pick) {
        const int column = plat::runtimeRand() % kJitterSide;
        const int row = plat::runtimeRand() % kJitterSide;
        if (isEmpty(table, row, column))
            fillBestCandidate(table, row, column);
    }
    for (int row = 0; row < kJitterSide; ++row)
        for (int column = 0; column < kJitterSide; ++column)
            if (isEmpty(table, row, column))
                fillBestCandidate(table, row, column);
}

namespace {
std::atomic<int> s_jitterBuilds{0};
}

const JitterTable* jitterTable()
{
    // Built exactly once and never freed; workers asking at the same time wait for the first.
    static const JitterTable* const s_table = [] {
        s_jitterBuilds.fetch_add(1);
        auto* table = new JitterTable;
        buildJitterTable(*table);
        return table;
    }();
    return s_table;
}

int jitterTableBuilds() { return s_jitterBuilds.load(); }

// --- Tile depth grid ---------------------------------------------------------------------------

TileDepthGrid::TileDepthGrid()
    : m_cells(static_cast<float*>(alignedAlloc32(sizeof(float) * kDepthGridSide * kDepthGridSide)))
{
    if (!m_cells)
        throw std::bad_alloc();
}

TileDepthGrid::~TileDepthGrid() { alignedFree(m_cells); }

void TileDepthGrid::fill(float value) { std::fill(m_cells, m_cells + kDepthGridSide * kDepthGridSide, value); }

// --- Reconstruction kernels --------------------------------------------------------------------

namespace {

std::atomic<int> s_kernelBuilds{0};

struct ReconstructionKernelSet {
    OneShotHeap arena{oneShotPool(0), "reconstr. fka set"};
    SplatKernel kernels[kKernelLevels];

    ReconstructionKernelSet()
    {
        // The same kernels whatever the mode of the thread that asks first (see buildJitterTable).
        FloatModeGuard mode(kResolveFloatMode);
        s_kernelBuilds.fetch_add(1);
        for (int level = 0; level < kKernelLevels; ++level) {
            const float radius = 0.1f * float(level);
            const RaisedCosineFilter filter(radius);
            const float s = 4.0f / (0.1f * float(level) + 0.7f) + 0.5f;
            const int n = std::clamp(2 * int(std::floor(s)) + 1, 1, 7);
            auto** footprints = arena.allocateArray<const SplatFootprint*>(n * n, alignof(void*));
            static const SplatFootprint s_empty;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const float x = (float(c) + 0.5f) / float(n) - 0.5f;
                    const float y = (float(r) + 0.5f) / float(n) - 0.5f;
                    const SplatFootprint* footprint = makeFootprint(filter, x, y, kFootprintThreshold, arena);
                    if (footprints)
                        footprints[r * n + c] = footprint ? footprint : &s_empty;
                }
            kernels[level] = {footprints, footprints ? n : 0, radius};
        }
    }
};

const ReconstructionKernelSet& kernelSet()
{
    // Built exactly once and never freed; workers asking at the same time wait for the first.
    static const ReconstructionKernelSet* const s_set = new ReconstructionKernelSet;
    return *s_set;
}

} // namespace

SplatFootprint* makeFootprint(const Filter& filter, float x, float y, float threshold, OneShotHeap& arena)
{
    const float radius = filter.radius();
    const int m = int(std::ceil(radius));
    std::vector<int16_t> offsets;
    std::vector<float> weights;
    for (int dx = -m; dx <= m; ++dx)
        for (int dy = -m; dy <= m; ++dy) {
            const float ex = x - float(dx), ey = y - float(dy);
            const float w = filter.value(std::sqrt(ex * ex + ey * ey));
            if (w >= threshold) {
                offsets.push_back(int16_t(dy * kKernelRasterWidth + dx));
                weights.push_back(w);
            }
        }
    auto* footprint = static_cast<SplatFootprint*>(arena.allocate(sizeof(SplatFootprint), alignof(SplatFootprint)));
    const int count = int(offsets.size());
    auto* offsetCopy = count ? arena.allocateArray<int16_t>(count, 4) : nullptr;
    auto* weightCopy = count ? arena.allocateArray<float>(count, 4) : nullptr;
    if (!footprint || (count && (!offsetCopy || !weightCopy)))
        return nullptr;
    std::copy(offsets.begin(), offsets.end(), offsetCopy);
    std::copy(weights.begin(), weights.end(), weightCopy);
    *footprint = {count, offsetCopy, weightCopy};
    return footprint;
}

const SplatKernel& reconstructionKernel(float radius)
{
    const float scaled = std::floor(radius * 10.0f + 0.5f);
    const int level = scaled >= float(kKernelLevels - 1) ? kKernelLevels - 1 : scaled > 0 ? int(scaled) : 0;
    return kernelSet().kernels[level];
}

int reconstructionKernelBuilds() { return s_kernelBuilds.load(); }

} // namespace vn::e3d
