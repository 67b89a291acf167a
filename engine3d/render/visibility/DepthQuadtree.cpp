#include "engine3d/render/visibility/DepthQuadtree.h"

#include "engine3d/render/FloatModes.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <cmath>

namespace vn::e3d {

namespace {

// Splits of the sample tree on the way down from the root. Coincident samples cannot be
// separated by any split, so a square that no longer halves (its centre equal to a corner) or
// this depth ends the splitting with a leaf that holds all its samples.
constexpr int kMaxSampleTreeDepth = 48;

} // namespace

// ---- the pixel tree ----------------------------------------------------------------------

PixelTreeBuilder::PixelTreeBuilder(OneShotHeap& nodeArena, OneShotHeap& arrayArena, Picture24* picture,
                                   int16_t firstColumn, int16_t firstRow, int16_t width, int16_t height,
                                   float initialDepth)
    : m_nodes(nodeArena),
      m_arrays(arrayArena),
      m_picture(picture),
      m_width(width),
      m_height(height),
      m_lastColumn(int16_t(firstColumn + width - 1)),
      m_lastRow(int16_t(firstRow + height - 1)),
      m_firstColumn(firstColumn),
      m_firstRow(firstRow),
      m_initialDepth(initialDepth),
      m_sampleX(arenaArray<float>(arrayArena, 64)),
      m_sampleY(arenaArray<float>(arrayArena, 64)),
      m_pixels(arenaArray<void*>(arrayArena, 64))
{
}

int PixelTreeBuilder::rootSize() const
{
    const int side = std::max<int>(m_width, m_height);
    const int blocks = (side + kPixelLeafSide - 1) / kPixelLeafSide;
    int size = kPixelLeafSide;
    while (size / kPixelLeafSide < blocks)
        size *= 2;
    return size;
}

MZBNode* PixelTreeBuilder::build(const float origin[2])
{
    DummyMZBNodeParent* top = newDummyParent(m_nodes);
    return buildClipped(rootSize(), top, 0, origin[0], origin[1], m_firstColumn, m_firstRow);
}

MZBNode* PixelTreeBuilder::buildClipped(int size, MZBNodeParent* parent, int index, float fx, float fy, int ox,
                                        int oy)
{
    if (ox > m_lastColumn || oy > m_lastRow)
        return MZBLeaf::empty(m_nodes, parent, index);
    if (size <= kPixelLeafSide) {
        const int columns = std::min(kPixelLeafSide, m_lastColumn - ox + 1);
        const int rows = std::min(kPixelLeafSide, m_lastRow - oy + 1);
        int n = 0;
        for (int j = 0; j < rows; ++j) {
            auto* row = m_picture ? m_picture->getPixelAddress(Point16{int16_t(ox), int16_t(oy + j)}) : nullptr;
            for (int i = 0; i < columns; ++i, ++n) {
                m_sampleX[n] = fx + float(i);
                m_sampleY[n] = fy + float(j);
                m_pixels[n] = row ? row + 3 * i : nullptr;
            }
        }
        const float window[4] = {fx, fy, fx + float(columns - 1), fy + float(rows - 1)};
        return MZBLeaf::fromArrays(m_nodes, m_arrays, parent, index, n, m_sampleX, m_sampleY, m_pixels, window,
                                   m_initialDepth, m_initialDepth);
    }
    auto* node = new (m_nodes) QuadMZBNode(parent, index);
    return buildChildren(node, size, fx, fy, ox, oy, true);
}

MZBNode* PixelTreeBuilder::buildFull(int size, MZBNodeParent* parent, int index, float fx, float fy, int ox, int oy)
{
    if (size <= kPixelLeafSide)
        return MZBLeaf::pixelBlock(m_nodes, m_arrays, parent, index, fx, fy, m_picture, int16_t(ox), int16_t(oy),
                                   m_initialDepth, m_initialDepth);
    auto* node = new (m_nodes) QuadMZBNode(parent, index);
    return buildChildren(node, size, fx, fy, ox, oy, false);
}

MZBNode* PixelTreeBuilder::buildChildren(QuadMZBNode* node, int size, float fx, float fy, int ox, int oy,
                                         bool clipped)
{
    const int half = size / 2;
    for (int q = 0; q < 4; ++q) {
        const int cx = ox + half * (q & 1);
        const int cy = oy + half * (q >> 1);
        const float cfx = fx + float(half * (q & 1));
        const float cfy = fy + float(half * (q >> 1));
        if (clipped && (cx + half > m_lastColumn || cy + half > m_lastRow))
            node->children[q] = buildClipped(half, node, q, cfx, cfy, cx, cy);
        else
            node->children[q] = buildFull(half, node, q, cfx, cfy, cx, cy);
    }
    node->finish();
    return node;
}

// ---- the sample tree ---------------------------------------------------------------------

namespace {

struct SampleTreeBuild {
    OneShotHeap& nodes;
    OneShotHeap& arrays;
    SampleLeafKind kind;
};

MZBNode* splitSamples(SampleTreeBuild& build, MZBNodeParent* parent, int index, SamplePoint* list, int32_t count,
                      const float square[4], int depth)
{
    const float cx = (square[0] + square[2]) * 0.5f;
    const float cy = (square[1] + square[3]) * 0.5f;
    if (depth >= kMaxSampleTreeDepth || !(cx > square[0] && cx < square[2]) || !(cy > square[1] && cy < square[3]))
        return MZBLeaf::fromPoints(build.nodes, build.arrays, parent, index, list, count, build.kind);
    SamplePoint* quadrants[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t counts[4] = {0, 0, 0, 0};
    for (SamplePoint* point = list; point;) {
        SamplePoint* next = point->next;
        const int q = 2 * (point->y > cy ? 1 : 0) + (point->x > cx ? 1 : 0);
        point->next = quadrants[q];
        quadrants[q] = point;
        ++counts[q];
        point = next;
    }
    auto* node = new (build.nodes) QuadMZBNode(parent, index);
    const float squares[4][4] = {{square[0], square[1], cx, cy},
                                 {cx, square[1], square[2], cy},
                                 {square[0], cy, cx, square[3]},
                                 {cx, cy, square[2], square[3]}};
    for (int q = 0; q < 4; ++q)
        node->children[q] = counts[q] > kSampleTreeLeafCapacity
                                ? splitSamples(build, node, q, quadrants[q], counts[q], squares[q], depth + 1)
                                : MZBLeaf::fromPoints(build.nodes, build.arrays, node, q, quadrants[q], counts[q], build.kind);
    node->finish();
    return node;
}

} // namespace

MZBNode* buildSampleTree(OneShotHeap& nodeArena, OneShotHeap& arrayArena, SampleList& list, SampleLeafKind kind,
                         float rectangle[4])
{
    FloatModeGuard mode(kRenderFloatMode);
    float x0 = list.boxA[0], y0 = list.boxA[1], x1 = -list.boxA[2], y1 = -list.boxA[3];
    if (list.count >= 2) {
        const float margin = 0.001f * std::max(x1 - x0, y1 - y0);
        x0 -= margin;
        y0 -= margin;
        x1 += margin;
        y1 += margin;
    } else {
        x0 -= 0.5f;
        y0 -= 0.5f;
        x1 += 0.5f;
        y1 += 0.5f;
    }
    rectangle[0] = x0;
    rectangle[1] = y0;
    rectangle[2] = x1;
    rectangle[3] = y1;
    const float half = std::max(x1 - x0, y1 - y0) * 0.5f;
    const float square[4] = {x0, y0, x0 + 2 * half, y0 + 2 * half};
    DummyMZBNodeParent* top = newDummyParent(nodeArena);
    SampleTreeBuild build{nodeArena, arrayArena, kind};
    SamplePoint* points = list.head;
    const int32_t count = list.count;
    list.head = nullptr;
    list.count = 0;
    if (count > kSampleTreeLeafCapacity)
        return splitSamples(build, top, 0, points, count, square, 0);
    return MZBLeaf::fromPoints(nodeArena, arrayArena, top, 0, points, count, kind);
}

// ---- walking the samples -----------------------------------------------------------------

void forEachSampleSet(MZBNode* root, const std::function<void(const SampleSet&)>& visitor)
{
    MZBNode* node = root;
    while (node && node->kind != MZBNode::Leaf) {
        QuadMZBNode* quad = asQuad(node);
        for (int q = 0; q < 3; ++q)
            forEachSampleSet(quad->children[q], visitor);
        node = quad->children[3];
    }
    auto* leaf = static_cast<MZBLeaf*>(node);
    if (!leaf || leaf->count <= 0)
        return;
    visitor(SampleSet{leaf->count, leaf->x, leaf->y, leaf->depth, leaf->faces, leaf->transparency,
                      leaf->hasTransparency != 0, leaf});
}

} // namespace vn::e3d
