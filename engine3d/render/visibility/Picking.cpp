#include "engine3d/render/visibility/Picking.h"

#include "engine3d/ScenePart.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/VisiSolver.h"

#include <memory>

namespace vn::e3d {

void PickResult::init(objet* rootObject, bool catchers)
{
    *this = PickResult();
    root = rootObject;
    catcher = catchers ? 1 : 0;
}

void PickResult::offer(SO* offered, float depth, const Transform3& transform)
{
    const bool acceptable = offered->owner == root || (catcher && offered->catcher);
    if (!acceptable || !(depth < bestDepth))
        return;
    bestDepth = depth;
    part = offered;
    partTransform = transform;
}

bool PickResult::hitPart(Transform3* transform) const
{
    if (part && transform)
        *transform = partTransform;
    return part != nullptr;
}

bool PickResult::depth(float* out) const
{
    if (out)
        *out = finalDepth;
    return finalValid != 0;
}

void pickCheck(PickResult& result, objet* rootObject, const ViewRecord& view, const Transform3& camera,
               float nearDistance, const float point[2], bool catchers)
{
    result.init(rootObject, catchers);
    OneShotPool& pool = oneShotPool(0);
    // The picked sample's depth starts as far as possible; the sample refers to it.
    OneShotHeap bunchArena(pool, "intercheck lbunch");
    OneShotHeap solverArena(pool, "intercheck 1");
    OneShotHeap spareArena(pool, "intercheck 2");
    OneShotHeap listArena(pool, "intercheck 3");
    OneShotHeap nodeArena(pool, "intercheck 4");
    OneShotHeap arrayArena(pool, "intercheck 5");
    float* depths = arenaArray<float>(bunchArena, 4);
    depths[0] = kFarDepth;
    auto* reference = new (arenaAllocate(listArena, sizeof(SampleBackRef))) SampleBackRef{depths, 0, depths};
    auto* sample = new (arenaAllocate(listArena, sizeof(SamplePoint))) SamplePoint{nullptr, point[0], point[1], reference};
    SampleList list;
    list.push(sample);
    std::unique_ptr<FSamplerStuff> stuff(FSamplerStuff::create(pool));
    float rectangle[4] = {0, 0, 0, 0};
    MZBNode* root = buildSampleTree(nodeArena, arrayArena, list, SampleLeafKind::DepthFromReference, rectangle);
    std::unique_ptr<VisiSolver> solver(createVisiSolver(pool, root, solverArena, rootObject, nullptr, view, camera,
                                                        nearDistance, VisiSolverOptions{}, rectangle, *stuff,
                                                        &result));
}

} // namespace vn::e3d
