// The fixed tables of the point-sample (swarm) tile renderers, each built once at first use
// (also when several workers ask at the same time) and then only read:
//   JitterTable           64 x 64 cells, each one sample offset (x, y) in [0, 1] within its cell:
//                         a best-candidate point set on a torus from the engine generator seeded
//                         with 5, so every run and every thread gets the same table
//   ReconstructionKernels for 20 filter radii (0, 0.1, ..., 1.9) and a grid of sub-pixel
//                         positions, the raster pixels a raised-cosine filter reaches (offsets in
//                         a 108-pixel-wide tile raster) with their weights
// and the per-worker TileDepthGrid, the nearest depth seen at each pixel of a 108 x 108 raster.
#pragma once

#include <cstdint>

namespace vn::e3d {

class Filter;
class OneShotHeap;

// --- Jitter table ------------------------------------------------------------------------------

inline constexpr int kJitterSide = 64;

struct JitterTable {
    // Cell (row r, column c) at r x 64 + c: x (added to the column), then y (added to the row).
    float cells[kJitterSide * kJitterSide][2];

    const float* cell(int row, int column) const { return cells[row * kJitterSide + column]; }
};

// The table, built at the first call (the calling thread's generator is then re-seeded).
const JitterTable* jitterTable();
// Times the shared table was built (1 once anything asked for it).
int jitterTableBuilds();
// Fills a table as the first call does (for tests: a second build must match bit for bit).
void buildJitterTable(JitterTable& table);

// --- Tile depth grid ---------------------------------------------------------------------------

inline constexpr int kDepthGridSide = 108;

class TileDepthGrid {
public:
    TileDepthGrid();   // contents undefined until the first fill
    ~TileDepthGrid();
    TileDepthGrid(const TileDepthGrid&) = delete;
    TileDepthGrid& operator=(const TileDepthGrid&) = delete;

    void fill(float value);
    float* row(int y) { return m_cells + y * kDepthGridSide; }
    float* cells() { return m_cells; }

private:
    float* m_cells;
};

// --- Reconstruction kernels --------------------------------------------------------------------

inline constexpr int kKernelLevels = 20;
inline constexpr int kKernelRasterWidth = 108;
inline constexpr float kFootprintThreshold = 0.05f;

// The raster pixels one sample at a sub-pixel position reaches, in the order found (dx outer,
// dy inner): offsets dy x 108 + dx, and their weights (not normalised).
struct SplatFootprint {
    int32_t count = 0;
    const int16_t* offsets = nullptr;
    const float* weights = nullptr;
};

// One level: n x n footprints, row-major (row = vertical sub-pixel cell), for the positions
// p_k = (k + 0.5) / n - 0.5 in each direction; the filter radius R.
struct SplatKernel {
    const SplatFootprint* const* footprints = nullptr;
    int32_t n = 0;
    float radius = 0;

    const SplatFootprint& at(int row, int column) const { return *footprints[row * n + column]; }
};

// The kernel of level floor(radius x 10 + 0.5), clamped to 0-19; the set is built at the first
// call and kept until the process ends.
const SplatKernel& reconstructionKernel(float radius);
// Times the set was built (1 once anything asked for a kernel).
int reconstructionKernelBuilds();
// One footprint for a sample at (x, y), made in the arena (null when the arena has no memory).
SplatFootprint* makeFootprint(const Filter& filter, float x, float y, float threshold, OneShotHeap& arena);

} // namespace vn::e3d
