#include "engine3d/Hooks.h"

#include "engine3d/EngineText.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"

namespace vn::e3d {

// ---- hooks -------------------------------------------------------------------------------

HookReference::~HookReference()
{
    if (owner)
        owner->notify();
}

void HookReference::updateTransform(Transform3& out) const
{
    out.r = objectAttitudeMatrix(Vect3{attitude.x, attitude.y, attitude.z});
    out.t = {position.x, position.y, position.z, 0};
}

// The owner object changed; every association of the universe that uses the hook moves its part.
void HookReference::changed()
{
    if (!owner)
        return;
    owner->notify();
    Universe* u = owner->universe();
    if (!u)
        return;
    for (SceneObjectBase* node : NodesOf<SceneObjectBase>(*u->objects)) {
        auto* object = dynamic_cast<objet*>(node);
        if (!object)
            continue;
        for (SO* part : NodesOf<SO>(object->parts))
            if (!part->parentAssociation.isEmpty())
                part->parentAssociation->hookChanged(this);
    }
}

void HookReference::setId(int32_t value)
{
    if (id == value)
        return;
    id = value;
    changed();
}

void HookReference::setPosition(const Vect3& value)
{
    if (position.x == value.x && position.y == value.y && position.z == value.z)
        return;
    position = {value.x, value.y, value.z, 0};
    changed();
}

void HookReference::setAttitude(const Vect3& value)
{
    Vect4 wrapped{wrapAngle(value.x), wrapAngle(value.y), wrapAngle(value.z), 0};
    if (attitude.x == wrapped.x && attitude.y == wrapped.y && attitude.z == wrapped.z)
        return;
    attitude = wrapped;
    changed();
}

const Transform3& ParentHookReference::transform()
{
    updateTransform(hookTransform);
    return hookTransform;
}

const Transform3& ChildHookReference::transform()
{
    updateTransform(hookTransform);
    return hookTransform;
}

// ---- associations ------------------------------------------------------------------------

void HooksAssociation::beforeDestroy()
{
    if (childPart)
        childPart->placementState = 0;
}

void HooksAssociation::hookChanged(const HookReference* hook)
{
    SO* moved = hook == parentHook ? parentPart : hook == childHook ? childPart : nullptr;
    if (!moved)
        return;
    moved->placementState = 0;
    moved->reevaluate();
    notifyChain(moved, 0);
}

} // namespace vn::e3d
