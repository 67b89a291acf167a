#include "engine3d/render/visibility/MZBNode.h"

#include "core/FatalLog.h"

#include <algorithm>

namespace vn::e3d {

// ---- arena objects -----------------------------------------------------------------------

void arenaExhausted() { throw std::bad_alloc(); }

void* ArenaObject::operator new(std::size_t size, OneShotHeap& arena, std::size_t alignment)
{
    return arenaAllocate(arena, size, alignment);
}

void ArenaObject::operator delete(void*, OneShotHeap&, std::size_t) { fatalLog("OneShot delete called"); }
void ArenaObject::operator delete(void*, OneShotHeap&) { fatalLog("OneShot delete called"); }
void ArenaObject::operator delete(void*) { fatalLog("OneShot delete called"); }

// ---- nodes -------------------------------------------------------------------------------

void MZBNode::setEmptyBox()
{
    boxA[0] = boxA[1] = boxA[2] = boxA[3] = kBoxInfinity;
    deriveBoxes();
}

void MZBNode::deriveBoxes()
{
    boxB[0] = -boxA[2];
    boxB[1] = -boxA[3];
    boxB[2] = -boxA[0];
    boxB[3] = -boxA[1];
    boxC[0] = boxA[0];
    boxC[1] = boxA[1];
    boxC[2] = -boxA[2];
    boxC[3] = -boxA[3];
}

QuadMZBNode::QuadMZBNode(MZBNodeParent* parentNode, int indexInParent)
{
    kind = Quad;
    parent = parentNode;
    index = indexInParent;
    setEmptyBox();
}

float QuadMZBNode::greatestChildDepth() const
{
    return std::max(std::max(childDepths[0], childDepths[1]), std::max(childDepths[2], childDepths[3]));
}

void QuadMZBNode::refresh()
{
    clean = 1;
    if (writeChildDepth(parent, index, greatestChildDepth()))
        parent->refresh();
}

void QuadMZBNode::refreshFromChildren()
{
    if (clean)
        return;
    writeChildDepth(parent, index, greatestChildDepth());
    clean = 1;
}

void QuadMZBNode::finish()
{
    for (int lane = 0; lane < 4; ++lane) {
        float least = kBoxInfinity;
        for (const MZBNode* child : children)
            least = std::min(least, child->boxA[lane]);
        boxA[lane] = least;
    }
    deriveBoxes();
    for (int lane = 0; lane < 4; ++lane)
        for (int q = 0; q < 4; ++q)
            childBoxB[lane][q] = children[q]->boxB[lane];
    parent->childDepths[index] = greatestChildDepth();
    clean = 1;
}

DummyMZBNodeParent* newDummyParent(OneShotHeap& arena)
{
    return new (arena, 128) DummyMZBNodeParent();
}

} // namespace vn::e3d
