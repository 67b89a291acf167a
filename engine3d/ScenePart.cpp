#include "engine3d/ScenePart.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/Hooks.h"
#include "engine3d/Limits.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/TovColor.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vn::e3d {

namespace {

constexpr float kPositionLimit = 1e13f;
constexpr float kAttitudeLimit = 1e6f;

float clampAngle(float angle) { return wrapAngle(std::clamp(angle, -kAttitudeLimit, kAttitudeLimit)); }

// The associations of a list, taken out first: destroying one changes the list.
std::vector<HooksAssociation*> associationsOf(const HooksAssociations& record)
{
    std::vector<HooksAssociation*> out;
    for (HooksAssociation* association : record.associates)
        out.push_back(association);
    return out;
}

} // namespace

// ---- SOAttributes ------------------------------------------------------------------------

void SOAttributes::changed()
{
    placementState = 0;
    reevaluate();
    notifyChain(ownerRefresher, 0);
}

void SOAttributes::setColor(TovColor* value)
{
    notifyAppModified();
    color = value;
    changed();
}

void SOAttributes::setMaterial(Material* value)
{
    notifyAppModified();
    if (!value) {
        materialInfo.reset();
    } else if (!materialInfo) {
        materialInfo = std::make_unique<MaterialInfo>(ownerRefresher, value);
    } else {
        materialInfo->setMaterial(value);
    }
    changed();
}

void SOAttributes::setScale(float value)
{
    value = std::clamp(value, kSmallestPartScale, kLargestPartScale);
    if (value == scale)
        return;
    scale = value;
    changed();
}

void SOAttributes::localTransform(Transform3& out, bool xMoves, bool yMoves) const
{
    out.r = objectAttitudeMatrix(attitude);
    const float factors[3] = {axisScales.x * scale, axisScales.y * scale, axisScales.z * scale};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.r.m[row][column] *= factors[column];
    out.t = {xMoves ? position.x : 0, yMoves ? position.y : 0, position.z, 0};
}

// ---- SO ----------------------------------------------------------------------------------

SO::SO(objet* ownerObject) : owner(ownerObject)
{
    ownerRefresher = this;
    Refresher::next = ownerObject;
    childAssociations = makeObj<HooksAssociations>();
}

SO::SO(objet* ownerObject, const SO& source) : SO(ownerObject)
{
    position = source.position;
    attitude = source.attitude;
    axisScales = source.axisScales;
    scale = source.scale;
    tempo = source.tempo;
    catcher = source.catcher;
    lockedCatcher = source.lockedCatcher;
}

SO::~SO()
{
    if (owner && isLinked())
        --owner->m_partCount;
    leaveInstanceChain();
    detachHooks();
    materialInfo.reset();
}

void SO::detachHooks()
{
    if (!childAssociations.isEmpty())
        for (HooksAssociation* association : associationsOf(*childAssociations))
            destroyObject(association);
    if (!parentAssociation.isEmpty())
        destroyObject(parentAssociation.get());
}

void SO::leaveInstanceChain()
{
    if (!shownObject)
        return;
    if (previousInstance)
        previousInstance->nextInstance = nextInstance;
    else
        shownObject->firstInstance = nextInstance;
    if (nextInstance)
        nextInstance->previousInstance = previousInstance;
    nextInstance = previousInstance = nullptr;
    shownObject = nullptr;
}

SO::ShowRefusal SO::refusalToShow(objet* owner, objet* target, int* levels)
{
    if (target == owner)
        return ShowRefusal::Loop;
    target->ensureLoaded();
    if (owner && target->reaches(owner))
        return ShowRefusal::Loop;
    const int nested = (owner ? owner->depth() : 0) + 1 + target->heightBelow();
    if (levels)
        *levels = nested;
    return nested > kMaxNestingDepth ? ShowRefusal::TooDeep : ShowRefusal::None;
}

int SO::connectObj(objet* target)
{
    if (target && target == owner)
        return 70;
    if (target == shownObject)
        return 0;
    if (target) {
        const ShowRefusal refusal = refusalToShow(owner, target);
        if (refusal == ShowRefusal::TooDeep)
            fatalLog("SO::connectObj : objects nested too deep");
        if (refusal != ShowRefusal::None)
            return 70;
    }
    leaveInstanceChain();
    shownObject = target;
    notifyChain(this, 0);
    if (target) {
        nextInstance = target->firstInstance;
        if (nextInstance)
            nextInstance->previousInstance = this;
        target->firstInstance = this;
    }
    return 0;
}

void SO::copyTopoFrom(const SO& source)
{
    objet* shown = source.shownObject;
    Universe* here = owner ? owner->universe() : nullptr;
    if (shown && here && shown->universe() != here)
        shown = shown->copyInto(*here, true);
    if (int result = connectObj(shown)) {
        char line[64];
        std::snprintf(line, sizeof line, "SO::copyTopoFrom: connectObj KO error #%d", result);
        fatalLog(line);
    }
    TovColor* sourceColor = source.color;
    Material* sourceMaterial = source.materialInfo ? source.materialInfo->material : nullptr;
    if (here && sourceColor && sourceColor->universe() != here)
        sourceColor = sourceColor->copyInto(*here);
    if (here && sourceMaterial && sourceMaterial->universe() != here)
        sourceMaterial = sourceMaterial->copyInto(*here);
    setColor(sourceColor);
    setMaterial(sourceMaterial);
    if (source.materialInfo && materialInfo) {
        materialInfo->setAbsoluteRef(source.materialInfo->absoluteRef);
        materialInfo->setMatPosition(source.materialInfo->matPosition);
        materialInfo->setMatAttitude(source.materialInfo->matAttitude);
        materialInfo->setMatScale(source.materialInfo->matScale);
    }
}

TovColor* SO::effectiveColor() const
{
    if (materialInfo && materialInfo->material && materialInfo->material->workRenderCol)
        return materialInfo->material->workRenderCol;
    return color;
}

void SO::setPosition(const Vect3& value)
{
    Vect4 clamped{std::clamp(value.x, -kPositionLimit, kPositionLimit),
                  std::clamp(value.y, -kPositionLimit, kPositionLimit),
                  std::clamp(value.z, -kPositionLimit, kPositionLimit), 0};
    if (clamped.x == position.x && clamped.y == position.y && clamped.z == position.z)
        return;
    position = clamped;
    changed();
}

void SO::setAttitude(const Vect3& value)
{
    Vect3 wrapped{clampAngle(value.x), clampAngle(value.y), clampAngle(value.z)};
    if (wrapped == attitude)
        return;
    attitude = wrapped;
    changed();
}

void SO::setAttitudeAxis(int axis, float angle)
{
    if (axis < 0 || axis > 2)
        return;
    Vect3 value = attitude;
    (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = angle;
    setAttitude(value);
}

void SO::setAxisScales(const Vect3& value)
{
    if (value == axisScales)
        return;
    axisScales = value;
    changed();
}

bool SO::hasAncestor(const SO* part) const
{
    for (const SO* p = this; p; p = p->parentAssociation.isEmpty() ? nullptr : p->parentAssociation->parentPart)
        if (p == part)
            return true;
    return false;
}

int SO::hookChainHeight() const
{
    int highest = 0;
    if (!childAssociations.isEmpty())
        for (HooksAssociation* association : childAssociations->associates)
            if (association->childPart)
                highest = std::max(highest, association->childPart->hookChainHeight());
    return highest + 1;
}

bool SO::canAttachTo(const SO* parent) const
{
    if (!parent || parent == this || parent->hasAncestor(this))
        return false;
    int above = 0;
    for (const SO* p = parent; p; p = p->parentAssociation.isEmpty() ? nullptr : p->parentAssociation->parentPart)
        ++above;
    if (above + hookChainHeight() > kMaxNestingDepth) {
        fatalLog("SO::attachTo : hook chain too deep");
        return false;
    }
    return true;
}

bool SO::attachTo(SO* parent, ParentHookReference* parentHook, ChildHookReference* childHook)
{
    if (!canAttachTo(parent))
        return false;
    if (!parentAssociation.isEmpty())
        destroyObject(parentAssociation.get());
    parentAssociation = makeObj<HooksAssociation>(parent, this, parentHook, childHook);
    parent->childAssociations.supplierOrThrow()->associates.append(parentAssociation.get());
    placementState = 0;
    reevaluate();
    notifyChain(this, 0);
    return true;
}

void SO::destroyWithHooks()
{
    notifyAppModified();
    objet* former = owner;
    connectObj(nullptr);
    for (HooksAssociation* association : associationsOf(*childAssociations.supplierOrThrow()))
        if (association->childPart)
            association->childPart->destroyWithHooks();
    delete this;
    if (former)
        former->notify();
}

void SO::updatePlacement()
{
    if (parentAssociation.isEmpty()) {
        localTransform(placement, true, true);
    } else {
        HooksAssociation* association = parentAssociation.supplierOrThrow();
        ChildHookReference* childHook = association->childHook;
        ParentHookReference* parentHook = association->parentHook;
        SO* parent = association->parentPart;
        Transform3 undoChild = kIdentityTransform;
        if (childHook)
            Transform3::inverse(childHook->transform(), &undoChild);
        Transform3 local;
        localTransform(local, childHook ? childHook->xMoves : true, childHook ? childHook->yMoves : true);
        Transform3 inHook;
        inHook.compose(undoChild, local);
        Transform3 onParent = inHook;
        if (parentHook)
            onParent.compose(inHook, parentHook->transform());
        if (parent) {
            placement.compose(onParent, parent->upToDatePlacement());
        } else {
            placement = onParent;
        }
    }
    unrotated = placement.r.nearlyEquals(kIdentityMatrix, 1e-6f) ? 1 : 0;
}

const Transform3& SO::upToDatePlacement()
{
    if (placementState != 1) {
        placementState = 1;
        updatePlacement();
    }
    return placement;
}

void SO::reevaluate()
{
    for (HooksAssociation* association : childAssociations.supplierOrThrow()->associates) {
        SO* child = association->childPart;
        if (!child)
            continue;
        child->placementState = 0;
        child->reevaluate();
        notifyChain(child, 0);
    }
}

void PartPlacement::capture(const SO& part)
{
    position[0] = part.position.x;
    position[1] = part.position.y;
    position[2] = part.position.z;
    axisScales[0] = part.axisScales.x;
    axisScales[1] = part.axisScales.y;
    axisScales[2] = part.axisScales.z;
    attitude[0] = part.attitude.x;
    attitude[1] = part.attitude.y;
    attitude[2] = part.attitude.z;
    scale = part.scale;
}

} // namespace vn::e3d
