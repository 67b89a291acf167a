#include "engine3d/render/ScenePreparation.h"

#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"

#include <unordered_set>
#include <vector>

namespace vn::e3d {

namespace {

// Every object below the top once (iteratively: the nesting can be deep), each loaded before
// its parts are read.
void walkBelow(objet& top, bool placements)
{
    std::unordered_set<objet*> seen{&top};
    std::vector<objet*> pending{&top};
    while (!pending.empty()) {
        objet* object = pending.back();
        pending.pop_back();
        object->ensureLoaded();
        for (SO* part : NodesOf<SO>(object->parts)) {
            if (placements) {
                part->upToDatePlacement();
                MaterialInfo* binding = part->materialInfo.get();
                if (binding && binding->material && !binding->valid) {
                    binding->updatePlacement();
                    binding->valid = true;
                }
            }
            if (part->shownObject && seen.insert(part->shownObject).second)
                pending.push_back(part->shownObject);
        }
    }
}

} // namespace

void loadProxiesBelow(objet& top) { walkBelow(top, false); }

void prepareSceneBelow(objet& top) { walkBelow(top, true); }

} // namespace vn::e3d
