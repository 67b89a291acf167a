// The hidden-surface machinery of the renderer decides visibility per sample, not per pixel. How
// its pieces fit:
//
//   MZBNode.h          the depth quadtree's node types (multi-z-buffer): inner nodes keep the
//                      greatest (farthest) depth of each of their four children, so that a face
//                      whose nearest depth lies behind it skips the child.
//   MZBLeaf.h          the leaves: up to 64 pixel samples or 150 arbitrary samples as 16-byte
//                      aligned arrays padded to four (x, y, depth, sampled face, transparency).
//   DepthQuadtree.h    builds the pixel tree of a tile and the sample tree of a sample set.
//   FaceSamplers.h     the per-face kernels applied to a leaf: opaque, transparent, remover and
//                      selector (the samples a box could still reach).
//   DrawingArea.h      the face set-up shared by the two drawing areas:
//   MZBDrawingArea.h     faces walked down the quadtree of a whole tile;
//   BunchDrawingArea.h   faces tested against a flat bunch of at most 150 selected samples.
//   ScanConverter.h    one per tile job: owns both areas and the stack of bunches that restricts
//                      drawing to the samples a face-tree box can still reach.
//   FacesSampler.h     the face-tree visitor: culls, clips, projects and hands faces to the areas.
//   VisiSolver.h       draws a whole object with its parts front to back; Picking.h picks.
//
// Depths: a camera-space point at depth z has the depth -(f / z) (f the focal factor), or in
// an orthographic view z minus the depth origin (ViewRecord.h), so a smaller depth is nearer.
// Screen boxes are kept in three four-lane forms, so that one four-lane comparison tests a
// rectangle: A = (min x, min y, -max x, -max y), B = (max x, max y, -min x,
// -min y), C = (min x, min y, max x, max y). Box P meets Q (edges included) when every lane of
// P's A is at most Q's B, and contains Q when every lane of P's A is less than Q's A. A face's
// box is tested against nodes, bunches and samples edges included: a sample on a face's edge
// belongs to the face, whatever the node or bunch it is drawn in.
//
// Every node and leaf lives in a OneShotHeap of its tile or light pass and is released with it.
#pragma once

#include "engine3d/OneShotHeap.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace vn::e3d {

// A removed sample (dropped at the next compaction); also the depth of an empty node.
inline constexpr float kRemovedDepth = -1e30f;
// The depth of a sample that nothing covers yet.
inline constexpr float kFarDepth = -1e-30f;
// Starts minimum searches and fills empty boxes.
inline constexpr float kBoxInfinity = 1e20f;

// Objects placed in a one-shot arena: never freed one by one. A delete reaches them only when a
// constructor fails during the placement; it frees nothing and says so in the fatal log.
struct ArenaObject {
    // Throws std::bad_alloc when the arena cannot give the memory, which ends the render.
    static void* operator new(std::size_t size, OneShotHeap& arena, std::size_t alignment = 16);
    static void operator delete(void* block, OneShotHeap& arena, std::size_t alignment);
    static void operator delete(void* block, OneShotHeap& arena);
    static void operator delete(void* block);
};

// Throws std::bad_alloc: an arena had no memory.
[[noreturn]] void arenaExhausted();
// Memory from an arena; std::bad_alloc when there is none.
inline void* arenaAllocate(OneShotHeap& arena, std::size_t bytes, std::size_t alignment = 16)
{
    void* block = arena.allocate(bytes, alignment);
    if (!block) [[unlikely]]
        arenaExhausted();
    return block;
}
template <class T>
T* arenaArray(OneShotHeap& arena, int count, std::size_t alignment = 16)
{
    return static_cast<T*>(arenaAllocate(arena, sizeof(T) * std::size_t(count > 0 ? count : 1), alignment));
}

// The part of a node that holds children: their greatest depths and whether they are
// propagated.
class MZBNodeParent : public ArenaObject {
public:
    // Called on a parent whose child depths changed: carries the change up the tree.
    virtual void refresh() = 0;

    alignas(16) float childDepths[4] = {kRemovedDepth, kRemovedDepth, kRemovedDepth, kRemovedDepth};
    uint8_t clean = 1;

protected:
    ~MZBNodeParent() = default;
};

// The part of every node and leaf that a parent sees and that face drawing tests.
struct alignas(16) MZBNode {
    enum Kind : int32_t { Leaf = 0, Quad = 1 };

    float boxA[4];
    float boxB[4];
    float boxC[4];
    int32_t kind = Leaf;
    MZBNodeParent* parent = nullptr;
    int32_t index = 0;

    float greatestDepth() const { return parent->childDepths[index]; }
    // min x = min y = 1e20, max x = max y = -1e20.
    void setEmptyBox();
    // B and C derived from A.
    void deriveBoxes();
};

// Writes a child's greatest depth into its parent: a different value is stored and marks the
// parent not clean (true); an equal one, or an unordered comparison, changes nothing (false).
// An equal value leaves the flag as it is, so that a child written later in the same walk does
// not hide the change of an earlier sibling from the walk's refresh.
inline bool writeChildDepth(MZBNodeParent* parent, int index, float depth)
{
    float& slot = parent->childDepths[index];
    if (depth < slot || depth > slot) {
        slot = depth;
        parent->clean = 0;
        return true;
    }
    return false;
}

// Child 0 is the low-x low-y quarter, 1 high x, 2 high y, 3 high x and high y.
class QuadMZBNode : public MZBNodeParent, public MZBNode {
public:
    QuadMZBNode(MZBNodeParent* parentNode, int indexInParent);

    // The greatest child depth goes to this node's slot in its parent; a change goes on up.
    void refresh() override;
    // After the four children exist: this node's depth and its box from theirs; clean.
    void finish();
    // When not clean: its depth from its children, written to its parent; then clean.
    void refreshFromChildren();
    float greatestChildDepth() const;

    MZBNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    // The children's boxes in form B, lane q for child q (set by finish): a walk rejects the
    // children outside a face's box without reading them.
    alignas(16) float childBoxB[4][4] = {};
};

inline QuadMZBNode* asQuad(MZBNode* node) { return static_cast<QuadMZBNode*>(node); }

// The parent of a root: child depth 0 holds the root's greatest depth; propagation ends here.
class alignas(128) DummyMZBNodeParent : public MZBNodeParent {
public:
    void refresh() override { clean = 1; }
};

DummyMZBNodeParent* newDummyParent(OneShotHeap& arena);

} // namespace vn::e3d
