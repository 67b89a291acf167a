#include "engine3d/PartTree.h"

#include "core/CriticalSection.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Hooks.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace vn::e3d {

namespace {

constexpr float kPlanes[11][3] = {
    {1, 0, 0},
    {0, 1, 0},
    {0, 0, 1},
    {0.57735026f, 0.57735026f, 0.57735026f},
    {0.40824828f, -0.81649655f, 0.40824828f},
    {0, 0.70710677f, 0.70710677f},
    {0, -0.70710677f, 0.70710677f},
    {0.70710677f, 0, 0.70710677f},
    {-0.70710677f, 0, 0.70710677f},
    {0.70710677f, 0.70710677f, 0},
    {-0.70710677f, 0.70710677f, 0},
};

// The box of the part's object (the origin when it shows none), brought up to date.
BoundingBox shownBox(SO* part)
{
    objet* shown = part->shownObject;
    if (!shown) {
        BoundingBox origin;
        origin.valid = 1;
        return origin;
    }
    if (!shown->computed)
        shown->computeBounds();
    return shown->bounds;
}

bool positiveSide(const float plane[4], const Vect4& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] > 0;
}

} // namespace

SORefBinNode::~SORefBinNode() = default;

SORefBinParent::~SORefBinParent()
{
    // Every node hands its children over before it goes, so no destructor recurses.
    std::vector<std::unique_ptr<SORefBinNode>> pending;
    pending.push_back(std::move(positiveChild));
    pending.push_back(std::move(otherChild));
    while (!pending.empty()) {
        std::unique_ptr<SORefBinNode> node = std::move(pending.back());
        pending.pop_back();
        if (node && node->inner) {
            auto* parent = static_cast<SORefBinParent*>(node.get());
            pending.push_back(std::move(parent->positiveChild));
            pending.push_back(std::move(parent->otherChild));
        }
    }
}

std::unique_ptr<SORefBinNode> buildPartRefTree(NodeList& references)
{
    struct Task {
        std::vector<SORef*> refs;
        int depth;
        std::unique_ptr<SORefBinNode>* slot;
    };
    std::vector<std::unique_ptr<SORef>> all;
    std::vector<SORef*> first;
    while (Node* node = references.first()) {
        node->unlink();
        all.emplace_back(static_cast<SORef*>(node));
        first.push_back(all.back().get());
    }
    std::unique_ptr<SORefBinNode> root;
    std::vector<Task> tasks;
    tasks.push_back({std::move(first), 0, &root});
    while (!tasks.empty()) {
        Task task = std::move(tasks.back());
        tasks.pop_back();
        const auto n = int(task.refs.size());
        if (n <= 1) {
            *task.slot = std::make_unique<SORefBinLeaf>(n ? task.refs[0]->part : nullptr);
            continue;
        }
        BoundingBox group;
        for (SORef* ref : task.refs) {
            Vect4 corners[8];
            shownBox(ref->part).corners(ref->part->upToDatePlacement(), corners);
            group.addPoints(corners);
        }
        const Vect4 c{(group.min.x + group.max.x) * 0.5f, (group.min.y + group.max.y) * 0.5f,
                      (group.min.z + group.max.z) * 0.5f, 0};
        float plane[4] = {1, 0, 0, 0};
        int best = 1000000;
        for (const auto& normal : kPlanes) {
            const float candidate[4] = {normal[0], normal[1], normal[2],
                                        -(normal[0] * c.x + normal[1] * c.y + normal[2] * c.z)};
            int positives = 0;
            for (SORef* ref : task.refs)
                positives += positiveSide(candidate, ref->centre) ? 1 : 0;
            int score = std::abs(2 * positives - n);
            if (score < best) {
                best = score;
                std::copy(candidate, candidate + 4, plane);
            }
        }
        std::vector<SORef*> positive, other;
        if (task.depth >= kMaxPartTreePlaneDepth) {
            positive.assign(task.refs.begin(), task.refs.begin() + n / 2);
            other.assign(task.refs.begin() + n / 2, task.refs.end());
        } else {
            for (SORef* ref : task.refs)
                (positiveSide(plane, ref->centre) ? positive : other).push_back(ref);
            if (positive.empty()) {
                positive.push_back(other.front());
                other.erase(other.begin());
            } else if (other.empty()) {
                other.push_back(positive.front());
                positive.erase(positive.begin());
            }
        }
        auto parent = std::make_unique<SORefBinParent>();
        parent->testFlag = (task.depth == 0 || n >= 3) ? 1 : 0;
        parent->box = group;
        std::copy(plane, plane + 4, parent->plane);
        tasks.push_back({std::move(other), task.depth + 1, &parent->otherChild});
        tasks.push_back({std::move(positive), task.depth + 1, &parent->positiveChild});
        *task.slot = std::move(parent);
    }
    return root;
}

// ---- objet -------------------------------------------------------------------------------

void objet::collectPartRefs(NodeList& list)
{
    ensureLoaded();
    list.clear();
    for (SO* part : NodesOf<SO>(parts)) {
        if (part->ghostedIfChild && part->childAssociations.supplierOrThrow()->associates.firstElement())
            continue;
        const Transform3& placement = part->upToDatePlacement();
        BoundingBox box = shownBox(part);
        Vect4 centre{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f, 0};
        list.append(new SORef(part, placement.apply(centre)));
    }
}

void objet::buildPartTree()
{
    notifyAppModified();
    std::optional<CriticalSectionLock> hold;
    if (Universe* u = universe())
        hold.emplace(u->lock());
    if (!partTree) {
        NodeList references;
        collectPartRefs(references);
        partTree = buildPartRefTree(references);
    }
}

void objet::destroyTree() { partTree.reset(); }

} // namespace vn::e3d
