#include "engine3d/render/visibility/ScanConverter.h"

namespace vn::e3d {

ScanConv::ScanConv(OneShotPool& pool, MZBNode* treeRoot, bool removal)
    : m_arena(pool, "scanconv bunch"), m_tree(treeRoot, m_touchedLeaves), m_removal(removal ? 1 : 0)
{
    m_selection.start = m_selection.cursor = arenaArray<SampleRef>(m_arena, kSelectionCapacity);
    m_selection.end = m_selection.start + (kSelectionCapacity - 1);
    for (BunchDwgArea& bunch : m_bunches) {
        bunch.box = arenaArray<float>(m_arena, 4);
        bunch.ys = arenaArray<float>(m_arena, kBunchYRoom);
        bunch.blockLast = arenaArray<float>(m_arena, kBunchBlockLastRoom);
        bunch.start = bunch.cursor = arenaArray<BunchSample>(m_arena, kBunchCapacity);
        bunch.end = bunch.start + (kBunchCapacity - 1);
        bunch.removal = m_removal;
    }
}

DrawingArea& ScanConv::currentArea()
{
    if (m_level == 0)
        return m_tree;
    return m_bunches[m_level - 1];
}

void ScanConv::select(const FaceBatch& batch)
{
    if (m_level == 0) {
        m_tree.overflow = 0;
        m_tree.touched.count = 0;
        m_selection.cursor = m_selection.start;
        m_tree.selectInTree(batch, m_selection);
        return;
    }
    BunchDwgArea& next = m_bunches[m_level];
    next.cursor = next.start;
    m_bunches[m_level - 1].selectInBunch(batch, next);
}

bool ScanConv::pushBunch()
{
    if (m_level >= kBunchLevels - 1)
        return false;
    BunchDwgArea& bunch = m_bunches[m_level];
    if (m_level == 0) {
        if (m_tree.overflow)
            return true;
        if (m_selection.cursor == m_selection.start)
            return false;
        bunch.takeSelection(m_selection);
    }
    if (!bunch.computeBox())
        return false;
    ++m_level;
    return true;
}

void ScanConv::popBunch()
{
    if (m_level == 0)
        return;
    if (--m_level == 0)
        refreshTouchedLeaves(m_removal != 0);
}

void ScanConv::refreshTouchedLeaves(bool compact)
{
    for (int32_t i = 0; i < m_tree.touched.count; ++i)
        m_touchedLeaves[i]->refreshBounds(compact);
}

float ScanConv::finish()
{
    refreshTouchedLeaves(true);
    return m_tree.root->greatestDepth();
}

} // namespace vn::e3d
