// The scan converter of one tile job (or light pass): owns the tree's drawing area and a stack
// of up to 100 sample bunches. While the face tree is walked, the faces of a box are drawn with
// selection (select); when some sample could still see into the box, pushBunch makes those
// samples the drawing area for everything inside it, and popBunch restores the previous area
// when the box is left. A selection of more than 150 samples at the tree level overflows: the box
// is then drawn into the whole tree, which keeps the result correct.
#pragma once

#include "engine3d/render/visibility/BunchDrawingArea.h"
#include "engine3d/render/visibility/MZBDrawingArea.h"

#include <cstdint>

namespace vn::e3d {

inline constexpr int kBunchLevels = 100;

class ScanConverter {
public:
    virtual ~ScanConverter() = default;
    virtual DrawingArea& currentArea() = 0;
    virtual bool pushBunch() = 0;
    virtual void popBunch() = 0;
    // The faces of the batch drawn with selection into the current level's selection.
    virtual void select(const FaceBatch& batch) = 0;
    // Compacts and refreshes the leaves the bunches wrote; the greatest depth of the root.
    virtual float finish() = 0;
};

class ScanConv : public ScanConverter {
public:
    // With `removal`, bunch selections pass over removed samples and pops compact the leaves.
    ScanConv(OneShotPool& pool, MZBNode* treeRoot, bool removal);
    ScanConv(const ScanConv&) = delete;
    ScanConv& operator=(const ScanConv&) = delete;

    DrawingArea& currentArea() override;
    // False at level 99 or more, or when the selection is empty; true without a new level after
    // an overflowing tree selection.
    bool pushBunch() override;
    void popBunch() override;
    void select(const FaceBatch& batch) override;
    float finish() override;

    int level() const { return m_level; }
    MZBDwgArea& treeArea() { return m_tree; }
    const SelectionBuffer& selection() const { return m_selection; }
    BunchDwgArea& bunch(int index) { return m_bunches[index]; }

private:
    void refreshTouchedLeaves(bool compact);

    OneShotHeap m_arena;
    MZBLeaf* m_touchedLeaves[kSelectionCapacity];
    MZBDwgArea m_tree;
    SelectionBuffer m_selection;
    int m_level = 0;
    BunchDwgArea m_bunches[kBunchLevels];
    uint8_t m_removal;
};

} // namespace vn::e3d
