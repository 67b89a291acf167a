// Parts: an SO is one placed instance of an object inside another object (its owner). It shows
// its object through its own position, attitude, per-axis scales and overall scale, optionally
// hung on another part of the same owner through two hooks (Hooks.h), and may carry its own
// colour and material. The placement (shown object's coordinates -> owner's coordinates) is
// computed lazily: every setter, every new association and every re-evaluation of a parent marks
// it stale (placementState 0); readers bring it up to date with upToDatePlacement, which climbs
// through the parents when needed. Staleness spreads down the hooked parts at the moment of the
// change (reevaluate).
//
// A part is a node of its owner's parts list and a Refresher whose next link is the owner
// object, so notifying a part notifies its owner. It is also in the instance chain of the object
// it shows (objet::firstInstance, then nextInstance).
#pragma once

#include "core/Reference.h"
#include "engine3d/EngineHeap.h"
#include "engine3d/Material.h"
#include "engine3d/Node.h"
#include "engine3d/VectMath.h"

#include <cstdint>
#include <memory>

namespace vn::e3d {

class ChildHookReference;
class HooksAssociation;
class HooksAssociations;
class ParentHookReference;
class TovColor;
class objet;

// The overall scale a part takes; a part at the smallest is too small to be seen.
inline constexpr float kSmallestPartScale = 1e-9f;
inline constexpr float kLargestPartScale = 1e9f;

class SOAttributes : public LazyObject {
public:
    // Store the value (even an equal one), then mark the part stale, re-evaluate and notify it.
    // A material on a part without material information creates it; none deletes it.
    void setColor(TovColor* value);
    void setMaterial(Material* value);
    // Clamped to [1e-9, 1e9]; a change makes the part stale, re-evaluates and notifies it.
    void setScale(float value);

    // R(attitude) times diag(sx s, sy s, sz s); translation (x or 0, y or 0, z).
    void localTransform(Transform3& out, bool xMoves, bool yMoves) const;

    Refresher* ownerRefresher = nullptr;   // the part's own Refresher
    int32_t placementState = 0;            // 1 up to date, 0 stale
    uint8_t ghostedIfChild = 0;            // left out of rendering while parts hang on it
    Transform3 placement = kIdentityTransform;
    uint8_t unrotated = 0;                 // the placement's matrix is the identity (1e-6)
    TovColor* color = nullptr;             // null: "RColor"
    std::unique_ptr<MaterialInfo> materialInfo;
    Vect4 position;                        // each coordinate in [-1e13, 1e13]
    Vect3 attitude;                        // radians, each in [0, 2 pi)
    Vect3 axisScales{1, 1, 1};
    float scale = 1;                       // [kSmallestPartScale, kLargestPartScale]
    Ref<HooksAssociation> parentAssociation;   // empty for a free part

protected:
    // Stale, re-evaluated, notified.
    void changed();
};

class SO : public Node, public SOAttributes, public Refresher, public SceneHeapObject {
public:
    // A default part of the owner, with its own associations record.
    explicit SO(objet* owner);
    // Position, attitude, scales, Tempo, Catcher and LockedCatcher of the source; not its colour,
    // material, GhostedIfChild or shown object (copyTopoFrom takes those).
    SO(objet* owner, const SO& source);
    // Leaves the shown object's instance chain and destroys its associations (parts that hung on
    // it hang free); the Node part unlinks it from the parts list.
    ~SO() override;

    // Shows the target (null disconnects): 0, or 70 when the target is the owner, contains the
    // owner, or would nest objects deeper than kMaxNestingDepth.
    int connectObj(objet* target);
    // Why a part of the owner cannot show the target: a loop (the target is the owner or contains
    // it), or objects nested deeper than kMaxNestingDepth (levels: how deep they would nest).
    enum class ShowRefusal { None, Loop, TooDeep };
    static ShowRefusal refusalToShow(objet* owner, objet* target, int* levels = nullptr);
    // connectObj(source's object), then its colour, material and material placement.
    void copyTopoFrom(const SO& source);
    // The colour of the part's material when it has one, else the part's own colour.
    TovColor* effectiveColor() const;

    // Store a change, then stale, re-evaluate, notify.
    void setPosition(const Vect3& value);         // each clamped to [-1e13, 1e13]
    void setAttitude(const Vect3& value);         // clamped to [-1e6, 1e6], wrapped to [0, 2 pi)
    void setAttitudeAxis(int axis, float angle);  // one angle of the attitude
    void setAxisScales(const Vect3& value);

    // Attaches this part as the child; false (nothing changed) when canAttachTo refuses.
    bool attachTo(SO* parent, ParentHookReference* parentHook, ChildHookReference* childHook);
    // False when the parent is this part or hangs below it, or when the hook chain would be
    // deeper than kMaxNestingDepth.
    bool canAttachTo(const SO* parent) const;
    // The part is this one or one of its parents.
    bool hasAncestor(const SO* part) const;
    // Destroys the parts hooked below this one, then this part.
    void destroyWithHooks();
    // Destroys every association of the part: it hangs on nothing and nothing hangs on it.
    void detachHooks();

    // Recomputes the placement (the parents first when they are stale).
    void updatePlacement();
    // The placement, recomputed first when stale.
    const Transform3& upToDatePlacement();
    // The parts hooked onto this one become stale, are re-evaluated and notified.
    void reevaluate() override;

    objet* shownObject = nullptr;
    objet* owner;
    SO* nextInstance = nullptr;
    SO* previousInstance = nullptr;   // so that a part leaves the chain at once
    uint8_t tempo = 0;
    Ref<HooksAssociations> childAssociations;
    uint8_t catcher = 0;
    uint8_t lockedCatcher = 0;

private:
    // How many parts hang in a chain below this one (this one counts 1).
    int hookChainHeight() const;
    void leaveInstanceChain();
};

// The view's record of a part's placement values.
struct PartPlacement {
    float position[3] = {0, 0, 0};
    float axisScales[3] = {1, 1, 1};
    float attitude[3] = {0, 0, 0};
    float scale = 1;

    void capture(const SO& part);
};

} // namespace vn::e3d
