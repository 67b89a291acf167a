// The working pieces of image-based rendering (IBRCache.h says how it fits): the work arrays in
// which a frame worker packs the hits of one block of samples into depth layers, and the table
// of the groups that a swarm drawing selected for the view.
#pragma once

#include "engine3d/VectMath.h"
#include "engine3d/render/ibr/IBRCache.h"

#include <cstdint>
#include <vector>

namespace vn::e3d {

struct SplatKernel;

// Work arrays of one layer: positions in the shown object's frame (or, after normalise, within
// its box as fractions in [0, 1]) and three colour bytes per entry.
class ColourPoints {
public:
    // Room for `capacity` entries rounded up to four; a layer whose memory cannot be had has
    // capacity 0 (one line in the fatal log).
    explicit ColourPoints(int capacity);
    ~ColourPoints();
    ColourPoints(const ColourPoints&) = delete;
    ColourPoints& operator=(const ColourPoints&) = delete;

    bool valid() const { return capacity > 0; }
    void clear() { count = 0; }
    // False when full.
    bool append(float px, float py, float pz, const uint8_t bytes[3]);
    // Pads the layer to a multiple of four by copying entry 0, measures its box (extent at least
    // 1e-9 per axis), moves every coordinate into [0, 1] and marks the padding entries' x with
    // kPaddingMark. step = extent / 32000. Nothing happens to an empty layer.
    void normalise(Vect4& min, Vect4& max, Vect4& step);

    int32_t capacity = 0;
    int32_t count = 0;
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;
    uint8_t* colour = nullptr;
};

// Work arrays of one block: the hits' positions in the shown object's frame, colours and camera
// depths.
class BlockSamples {
public:
    explicit BlockSamples(int capacity);
    ~BlockSamples();
    BlockSamples(const BlockSamples&) = delete;
    BlockSamples& operator=(const BlockSamples&) = delete;

    bool valid() const { return capacity > 0; }
    void clear() { count = 0; }
    // record: x, y, z, camera depth. False when full.
    bool append(const float record[4], const uint8_t bytes[3]);
    // Splits the block into depth layers, nearest first: each layer takes every entry up to 10%
    // farther than the nearest entry left (always that one), until the nearest left lies beyond
    // `far`; each layer becomes a group of density densityFactor x projectionFactor / its
    // nearest depth (orthographic: densityFactor x the view's scale, given as projectionFactor),
    // appended to the ring. The entries are consumed.
    void makeGroups(float projectionFactor, float far, float densityFactor, ColourPoints& layer, SampleRing& ring,
                    bool orthographic = false);

    int32_t capacity = 0;
    int32_t count = 0;
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;
    float* depth = nullptr;
    uint8_t* colour = nullptr;
};

// The frame's sampling grid: 1.2 samples per pixel across each side, rounded to nearest.
Dims samplingGridOf(const Dims& picture);
// The tiles of an area: side x side from the origin, rows of tiles outer and columns inner, the
// last ones cut to the area (frame tiles of 112 samples, drawing tiles of 100 pixels).
std::vector<PosDims> tilesOf(const Dims& area, int side);
inline constexpr int kFrameTileSide = 112;
inline constexpr int kDrawTileSide = 100;

// The groups a drawing selected, in ring order.
inline constexpr int kSwarmTableSize = 20000;

struct SwarmGroupTable {
    int32_t count = 0;
    // Groups that passed every test but found the table full in the last preparation.
    int32_t dropped = 0;
    // Per entry: min x, min y, -max x, -max y in picture pixels (the kernel radius included).
    int16_t rect[kSwarmTableSize][4];
    const SampleGroup* group[kSwarmTableSize];
    const SplatKernel* kernel[kSwarmTableSize];   // null: one pixel per point
    float key[kSwarmTableSize];                   // least camera depth of the box's corners
};

// What prepareSwarmGroups needs of the view.
struct SwarmView {
    Transform3 transform;      // shown object's frame to camera space
    float projectionFactor = 0;   // orthographic: the view's scale (pixels per camera unit)
    float nearDistance = 0;
    bool orthographic = false;    // points drawn at (x s, y s), whatever their depth
    float originX = 0;         // -0.5 x picture width
    float originY = 0;
    Dims size;
};

// Fills the table with the groups of the ring that lie (partly) beyond the near distance, whose
// point spacing on the picture is at most 4 pixels and whose rectangle meets the picture, in
// ring order. Groups past the table's size are skipped (counted in `dropped`, one line in the
// fatal log per preparation).
void prepareSwarmGroups(const SwarmView& view, const SampleRing& groups, SwarmGroupTable& table);

// About the distance in pixels between neighbouring points of a group of the density whose
// nearest point lies at the depth (near: the clip distance): 1.15 pf / (density x max(depth,
// near)), with the processor's approximate reciprocal. In an orthographic view the spacing is
// the same at every depth: swarmSpacing (scale, density, 1, 0).
float swarmSpacing(float projectionFactor, float density, float depth, float near);

// The spacing at which a group's points are drawn with a kernel (below: single pixels), the
// radii the kernels are chosen within, and the largest spacing drawn at all.
inline constexpr float kKernelSpacing = 0.7f;
inline constexpr float kLeastKernelRadius = 0.71f;
inline constexpr float kGreatestKernelRadius = 2.0f;
inline constexpr float kGreatestSpacing = 4.0f;

} // namespace vn::e3d
