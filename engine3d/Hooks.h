// Hooks: the points by which the parts of one object hang on each other. An object offers parent
// hooks (where other parts may be attached) and child hooks (by which a part showing the object
// attaches itself); both are nodes of the object's hook lists with an id, a position and an
// attitude. A HooksAssociation joins a child part to a parent part through one hook of each:
// the child part holds it (its parentAssociation) and the parent part lists it in its
// HooksAssociations. The child's placement then follows the parent's (SO::updatePlacement).
// Associations are engine objects (core/Obj.h), destroyed with destroyObject when a part is
// detached or goes away.
#pragma once

#include "core/Links.h"
#include "core/Type.h"
#include "engine3d/Node.h"
#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

class objet;
class SO;

class HookReference : public Node {
public:
    explicit HookReference(objet* owner) : owner(owner) {}
    // Notifies the owner object before the hook leaves its list.
    ~HookReference() override;

    // The hook's transform brought up to date: rotation R(attitude), translation = position.
    virtual const Transform3& transform() = 0;

    // Each stores a change, notifies the owner object, then tells every association of the
    // universe that uses the hook (the hooked part follows).
    void setId(int32_t value);
    void setPosition(const Vect3& value);
    // Each angle wrapped into [0, 2 pi).
    void setAttitude(const Vect3& value);

    objet* owner;
    int32_t id = 0;
    Vect4 position;   // in the owner object's coordinates
    Vect4 attitude;   // three angles in radians

protected:
    void updateTransform(Transform3& out) const;

private:
    void changed();
};

class ParentHookReference : public HookReference {
public:
    using HookReference::HookReference;
    const Transform3& transform() override;

    Transform3 hookTransform = kIdentityTransform;
};

class ChildHookReference : public HookReference {
public:
    using HookReference::HookReference;
    const Transform3& transform() override;

    Transform3 hookTransform = kIdentityTransform;
    uint8_t xMoves = 1;   // the part's own x position applies
    uint8_t yMoves = 1;   // the part's own y position applies
};

// One child part hung on one parent part.
class HooksAssociation : public virtual Obj {
    VN_OBJ(HooksAssociation)
    HooksAssociation() = default;
    HooksAssociation(SO* parent, SO* child, ParentHookReference* parentHookRef, ChildHookReference* childHookRef)
        : parentPart(parent), childPart(child), parentHook(parentHookRef), childHook(childHookRef)
    {
    }
    // The child part hangs free from now on: its placement becomes stale. (The association's
    // elements leave their lists and the child's reference empties by themselves.)
    void beforeDestroy() override;

    // A hook of the association changed: the part that hangs on it becomes stale, is
    // re-evaluated and notified.
    void hookChanged(const HookReference* hook);

    SO* parentPart = nullptr;
    SO* childPart = nullptr;
    ParentHookReference* parentHook = nullptr;
    ChildHookReference* childHook = nullptr;
};

// The associations in which one part is the parent.
class HooksAssociations : public virtual Obj {
    VN_OBJ(HooksAssociations)
    VN_LINKS(HooksAssociation, associates);
    HooksAssociations() = default;
};

} // namespace vn::e3d
