// The two depth quadtrees built from the node types of MZBNode.h:
// - the pixel tree of a picture tile: one sample per pixel, leaves of at most 8 x 8 pixels, the
//   root a square of 8 x 2^k pixels anchored at the tile's first column and row (quarters outside
//   the tile are empty leaves, the border leaves partial);
// - the sample tree of an irregular sample set (the points a light must test, a picked point):
//   leaves of at most 150 samples, split at the centre of a square anchored at the set's low
//   corner.
#pragma once

#include "engine3d/render/visibility/MZBLeaf.h"

#include <cstdint>
#include <functional>

namespace vn::e3d {

inline constexpr int kPixelLeafSide = 8;
inline constexpr int kSampleTreeLeafCapacity = 150;

class PixelTreeBuilder {
public:
    // Nodes and leaves from nodeArena, sample arrays from arrayArena; the samples' targets are
    // pixels of the picture (none without a picture). Every sample starts at initialDepth.
    PixelTreeBuilder(OneShotHeap& nodeArena, OneShotHeap& arrayArena, Picture24* picture, int16_t firstColumn,
                     int16_t firstRow, int16_t width, int16_t height, float initialDepth);

    // The root (a leaf or a QuadMZBNode), whose picture-plane origin is `origin`.
    MZBNode* build(const float origin[2]);
    // 8 x 2^ceil(log2(ceil(max(width, height) / 8))), at least 8.
    int rootSize() const;

private:
    MZBNode* buildClipped(int size, MZBNodeParent* parent, int index, float fx, float fy, int ox, int oy);
    MZBNode* buildFull(int size, MZBNodeParent* parent, int index, float fx, float fy, int ox, int oy);
    MZBNode* buildChildren(QuadMZBNode* node, int size, float fx, float fy, int ox, int oy, bool clipped);

    OneShotHeap& m_nodes;
    OneShotHeap& m_arrays;
    Picture24* m_picture;
    int16_t m_width;
    int16_t m_height;
    int16_t m_lastColumn;
    int16_t m_lastRow;
    int16_t m_firstColumn;
    int16_t m_firstRow;
    float m_initialDepth;
    float* m_sampleX;
    float* m_sampleY;
    void** m_pixels;
};

// The tree of the list's samples (the list is consumed: its points are relinked into the
// leaves' quadrants). Writes the rectangle (min x, min y, max x, max y) that encloses the
// samples, widened by 0.001 of its larger side (0.5 for one sample or none). Runs in the
// rendering floating-point mode.
MZBNode* buildSampleTree(OneShotHeap& nodeArena, OneShotHeap& arrayArena, SampleList& list, SampleLeafKind kind,
                         float rectangle[4]);

// What a visitor of forEachSampleSet receives for one leaf with samples.
struct SampleSet {
    int32_t count;
    const float* x;
    const float* y;
    const float* depth;
    SampledFace* const* faces;
    TransparentHit* const* transparency;
    bool hasTransparency;
    MZBLeaf* leaf;
};

// Every leaf holding samples, children 0, 1, 2, 3 depth first.
void forEachSampleSet(MZBNode* root, const std::function<void(const SampleSet&)>& visitor);

} // namespace vn::e3d
