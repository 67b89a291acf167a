// The commands that edit what the view shows: parts copied, deleted, entered or made, objects
// made or taken out of the universe, and a new panoramic picture.
#include "components/scene3d/commands/ViewCommands.h"

#include "engine3d/Hooks.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"
#include "engine3d/render/ViewState.h"

#include <cmath>

namespace vn {

namespace {

// The part's box in its owner's frame: the placed object's box carried by the placement.
e3d::BoundingBox partBox(e3d::SO& part)
{
    e3d::BoundingBox box;
    e3d::objet* placed = part.shownObject;
    if (!placed)
        return box;
    if (!placed->computed)
        placed->computeBounds();
    e3d::Vect4 corners[8];
    placed->bounds.corners(part.upToDatePlacement(), corners);
    box.addPoints(corners);
    return box;
}

// Tells whether a removal takes the watched object out.
class ObjWatcher : public e3d::ObjectObserver {
public:
    explicit ObjWatcher(e3d::objet* watched) : m_watched(watched) {}
    void objectRemoved(e3d::objet& object) override { m_seen = m_seen || &object == m_watched; }
    bool seen() const { return m_seen; }

private:
    e3d::objet* m_watched;
    bool m_seen = false;
};

} // namespace

void CopySO::execute(Ref<ITovekView> view)
{
    e3d::ViewState& state = view->getViewState();
    e3d::objet* shown = state.shownObject();
    e3d::SO* selected = state.currentSO();
    if (!shown || !selected || !selected->parentAssociation.isEmpty())
        return;
    shown->addSO(*selected);
    const e3d::BoundingBox box = partBox(*selected);
    float width = 0, height = 0, diagonal = 0;
    if (box.valid) {
        const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
        width = dx;
        height = dy;
        diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const e3d::Vect4& p = selected->position;
    selected->setPosition({p.x + 0.2f * width, p.y + 0.2f * height, p.z + 0.01f * diagonal});
    view->invalidate();
}

void DeleteSO::execute(Ref<ITovekView> view)
{
    e3d::ViewState& state = view->getViewState();
    e3d::objet* shown = state.shownObject();
    e3d::SO* selected = state.currentSO();
    if (!shown || !selected)
        return;
    e3d::SO* parent = selected->parentAssociation.isEmpty() ? nullptr : selected->parentAssociation->parentPart;
    selected->destroyWithHooks();
    state.setCurrentSO(nullptr);
    if (parent)
        if (e3d::SO* sibling = shown->findChildOf(parent))
            state.setCurrentSO(sibling);
    view->updateBrowser();
    view->invalidate();
}

void SOAccess::execute(Ref<ITovekView> view)
{
    e3d::ViewState& state = view->getViewState();
    e3d::SO* selected = state.currentSO();
    if (!state.shownObject() || !selected)
        return;
    view->resetView(selected->shownObject);
    view->updateBrowser();
}

void CreateObject::execute(Ref<ITovekView> view)
{
    e3d::Universe* universe = view->getUniverse();
    if (!universe)
        return;
    if (e3d::objet* made = universe->newObject("OBJECT", true))
        view->resetView(made);
    view->invalidate();
}

void TakeObjectOutCmd::execute(Ref<ITovekView> view)
{
    e3d::Universe* universe = view->getUniverse();
    if (!universe)
        return;
    auto* object = dynamic_cast<e3d::objet*>(universe->findObject(view->getAuxObjectName().c_str()));
    if (!object || object->isInUse())
        return;
    ObjWatcher watcher(view->getViewState().shownObject());
    if (m_tree)
        object->destroyUnused(&watcher);
    else
        object->remove(&watcher);
    if (watcher.seen())
        view->resetView(nullptr);
    view->showMain();
    view->invalidate();
}

void CreateSO::execute(Ref<ITovekView> view)
{
    e3d::ViewState& state = view->getViewState();
    e3d::objet* shown = state.shownObject();
    if (!shown)
        return;
    shown->ensureLoaded();
    if (shown->shape || shown->locking)
        return;
    const Str name = view->getAuxObjectName();
    if (name.isEmpty())
        return;
    const bool hadNoParts = shown->firstPart() == nullptr;
    e3d::Universe* universe = shown->universe();
    auto* placed = universe ? dynamic_cast<e3d::objet*>(universe->findObject(name.c_str())) : nullptr;
    if (placed) {
        if (e3d::SO* part = shown->createSO(nullptr)) {
            if (part->connectObj(placed) != 0) {
                part->destroyWithHooks();
            } else {
                state.setCurrentSO(part);
                if (hadNoParts)
                    view->resetView(shown);
            }
        }
    }
    view->invalidate();
}

void NewPanPic::execute(Ref<ITovekView> view) { view->capturePanorama(); }

} // namespace vn
