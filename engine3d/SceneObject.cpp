#include "engine3d/SceneObject.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/Hooks.h"
#include "engine3d/Limits.h"
#include "engine3d/Material.h"
#include "engine3d/PartTree.h"
#include "engine3d/ScenePart.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vn::e3d {

// ---- hot spots, hot segments, links ------------------------------------------------------

void HotMark::setId(int32_t value)
{
    if (id != value) {
        id = value;
        owner->notify();
    }
}

void HotMark::setPointField(Vect4& field, const Vect3& value)
{
    if (field.x == value.x && field.y == value.y && field.z == value.z)
        return;
    field = {value.x, value.y, value.z, 0};
    owner->notify();
}

void ObjLink::describe(char* buffer)
{
    std::sprintf(buffer, "Object: %s  Count: %ld", object && object->name ? object->getName() : "", long(count));
}

void addObjectLink(NodeList& list, objet* object, bool unique, bool sorted)
{
    if (unique)
        for (ObjLink* link : NodesOf<ObjLink>(list))
            if (link->object == object) {
                ++link->count;
                return;
            }
    auto* link = new ObjLink(object);
    if (sorted) {
        link->marked = uint8_t(std::min(object ? object->depth() : 0, 127));
        list.insertByRank(link);
    } else {
        list.append(link);
    }
}

// ---- lifecycle ---------------------------------------------------------------------------

objet::objet(UniNodeList* ownerList) : SceneObjectBase(ownerList)
{
    lightRef.owner = this;
    lightRef.next = this;
}

objet::~objet()
{
    // Parts that show this object lose it, and the hooks of this object that their
    // associations use.
    while (SO* instance = firstInstance) {
        instance->detachHooks();
        instance->connectObj(nullptr);
    }
    leaveShapeChain();
    shape = nullptr;
    destroyTree();
    parentHooks.clear();
    childHooks.clear();
    parts.clear();
    hotSpots.clear();
    hotSegments.clear();
}

int32_t objet::universeStamp() const
{
    Universe* u = universe();
    return u ? u->Refresher::stamp : 0;
}

objet* objet::copyInto(Universe& target, bool withParts)
{
    if (SceneObjectBase* same = target.findObject(getName()))
        return static_cast<objet*>(same);
    objet* copy = target.newObject(getName(), false);
    if (!copy)
        return nullptr;
    copy->copyFrom(*this, withParts, false);
    copy->notify();
    return copy;
}

void objet::copyFrom(objet& source, bool withParts, bool deep)
{
    source.ensureLoaded();
    Universe* here = universe();
    bool foreign = here && source.universe() != here;
    setShape(foreign && source.shape ? source.shape->copyInto(*here) : source.shape);
    if (withParts) {
        for (SO* sourcePart : NodesOf<SO>(source.parts)) {
            SO* part = appendPart(std::make_unique<SO>(this, *sourcePart), nullptr);
            if (!part)
                break;
            notify();
            part->copyTopoFrom(*sourcePart);
            if (deep && part->shownObject && here) {
                objet* old = part->shownObject;
                char variant[kNameBufferSize];
                here->objects->freeVariantName(old->name ? old->getName() : "OBJ", variant);
                if (objet* duplicate = here->newObject(variant, false)) {
                    duplicate->copyFrom(*old, true, true);
                    duplicate->notify();
                    part->connectObj(duplicate);
                }
            }
        }
    }
    LightSource* light = source.lightRef.light;
    if (light && here && light->universe() != here)
        light = light->copyInto(*here);
    lightRef.light = light;
    lightRef.lightIntensity = source.lightRef.lightIntensity;
    lightRef.lightColor = source.lightRef.lightColor;
    if (foreign && lightRef.lightColor)
        lightRef.lightColor = lightRef.lightColor->copyInto(*here);
    locking = source.locking;
    proxy = source.proxy;
    setProxyPath(source.proxyPath.c_str());
    for (ParentHookReference* hook : NodesOf<ParentHookReference>(source.parentHooks))
        addParentHook(hook);
    for (ChildHookReference* hook : NodesOf<ChildHookReference>(source.childHooks))
        addChildHook(hook);
    for (HotSpot* spot : NodesOf<HotSpot>(source.hotSpots))
        addHotSpot(spot);
    for (HotSegment* segment : NodesOf<HotSegment>(source.hotSegments))
        addHotSegment(segment);
}

// ---- parts -------------------------------------------------------------------------------

SO* objet::appendPart(std::unique_ptr<SO> made, objet* shown)
{
    if (m_partCount >= kMaxListItems) {
        fatalLog("objet::createSO : too many parts");
        return nullptr;
    }
    SO* part = made.release();
    parts.append(part);
    ++m_partCount;
    if (shown && part->connectObj(shown) != 0) {
        delete part;   // the list's node: deleting it unlinks it
        return nullptr;
    }
    return part;
}

SO* objet::createSO(objet* shown)
{
    SO* part = appendPart(std::make_unique<SO>(this), shown);
    if (part)
        notify();
    return part;
}

SO* objet::createPlacedSO(const Vect3& position, const Vect3& attitude, const Vect3& axisScales, float scale,
                          objet* shown)
{
    auto made = std::make_unique<SO>(this);
    made->setPosition(position);
    made->setAttitude(attitude);
    made->setAxisScales(axisScales);
    made->setScale(scale);
    SO* part = appendPart(std::move(made), shown);
    if (part)
        notify();
    return part;
}

SO* objet::createSOLike(const SOAttributes& values, objet* shown)
{
    return createPlacedSO(Vect3{values.position.x, values.position.y, values.position.z}, values.attitude,
                          values.axisScales, values.scale, shown);
}

SO* objet::addSO(const SO& source)
{
    SO* part = appendPart(std::make_unique<SO>(this, source), nullptr);
    if (!part)
        return nullptr;
    notify();
    part->copyTopoFrom(source);
    return part;
}

SO* objet::findChildOf(const SO* parent) const
{
    for (SO* part : NodesOf<SO>(parts))
        if (!part->parentAssociation.isEmpty() && part->parentAssociation->parentPart == parent)
            return part;
    return nullptr;
}

SO* objet::firstPart() const { return static_cast<SO*>(parts.first()); }

SO* objet::partAfter(const SO* part) const { return static_cast<SO*>(parts.after(part)); }

// ---- members -----------------------------------------------------------------------------

void objet::leaveShapeChain()
{
    if (!shape)
        return;
    if (previousShapeUser)
        previousShapeUser->nextShapeUser = nextShapeUser;
    else
        shape->firstUser = nextShapeUser;
    if (nextShapeUser)
        nextShapeUser->previousShapeUser = previousShapeUser;
    nextShapeUser = previousShapeUser = nullptr;
}

void objet::setShape(Shape* value)
{
    if (value == shape)
        return;
    leaveShapeChain();
    shape = value;
    if (!value)
        return;
    nextShapeUser = value->firstUser;
    if (nextShapeUser)
        nextShapeUser->previousShapeUser = this;
    value->firstUser = this;
    notify();
}

void objet::setLocking(bool on)
{
    if (!shape)
        locking = on ? 1 : 0;
}

void objet::setProxyPath(const char* path)
{
    if (path != proxyPath.c_str())
        proxyPath.assign(path);
}

template <class T>
static T* addListItem(objet& object, NodeList& list, int32_t& count, const T* source, const char* what)
{
    if (count >= kMaxListItems) {
        char line[80];
        std::snprintf(line, sizeof line, "objet::add%s : too many entries", what);
        fatalLog(line);
        return nullptr;
    }
    auto* item = new T(&object);
    if (source) {
        item->id = source->id;
        if constexpr (std::is_same_v<T, HotSpot>) {
            item->point = source->point;
        } else if constexpr (std::is_same_v<T, HotSegment>) {
            item->firstPoint = source->firstPoint;
            item->secondPoint = source->secondPoint;
        } else {
            item->position = source->position;
            item->attitude = source->attitude;
            if constexpr (std::is_same_v<T, ChildHookReference>) {
                item->xMoves = source->xMoves;
                item->yMoves = source->yMoves;
            }
        }
    }
    list.append(item);
    ++count;
    object.notify();
    return item;
}

HotSpot* objet::addHotSpot(const HotSpot* source) { return addListItem(*this, hotSpots, m_hotSpotCount, source, "HotSpot"); }

HotSegment* objet::addHotSegment(const HotSegment* source)
{
    return addListItem(*this, hotSegments, m_hotSegmentCount, source, "HotSegment");
}

ParentHookReference* objet::addParentHook(const ParentHookReference* source)
{
    return addListItem(*this, parentHooks, m_parentHookCount, source, "ParentHook");
}

ChildHookReference* objet::addChildHook(const ChildHookReference* source)
{
    return addListItem(*this, childHooks, m_childHookCount, source, "ChildHook");
}

// ---- queries -----------------------------------------------------------------------------

bool objet::isInUse()
{
    ensureLoaded();
    return firstInstance != nullptr;
}

int objet::depth()
{
    ensureLoaded();
    int32_t now = universeStamp();
    if (depthStamp == now && now != 0)
        return cachedDepth;
    int deepest = 0;
    for (SO* instance = firstInstance; instance; instance = instance->nextInstance)
        if (instance->owner)
            deepest = std::max(deepest, 1 + instance->owner->depth());
    cachedDepth = deepest;
    depthStamp = now;
    return deepest;
}

bool objet::isLit()
{
    ensureLoaded();
    int32_t now = universeStamp();
    if (litStamp == now && now != 0)
        return lit != 0;
    bool any = lightRef.light != nullptr;
    for (SO* part : NodesOf<SO>(parts)) {
        if (any)
            break;
        any = part->shownObject && part->shownObject->isLit();
    }
    lit = any ? 1 : 0;
    litStamp = now;
    return any;
}

double objet::polygonCount()
{
    ensureLoaded();
    int32_t now = universeStamp();
    if (polygonStamp == now && now != 0)
        return polygons;
    double total = shape ? shape->faceCount() : 0;
    for (SO* part : NodesOf<SO>(parts))
        if (part->shownObject)
            total += part->shownObject->polygonCount();
    polygons = total;
    polygonStamp = now;
    return total;
}

void objet::countLights(double& omni, double& spot)
{
    ensureLoaded();
    int32_t now = universeStamp();
    if (lightCountStamp != now || now == 0) {
        double omnis = 0, spots = 0;
        if (lightRef.light)
            (lightRef.light->spot ? spots : omnis) += 1;
        for (SO* part : NodesOf<SO>(parts))
            if (part->shownObject) {
                double o = 0, s = 0;
                part->shownObject->countLights(o, s);
                omnis += o;
                spots += s;
            }
        omniCount = omnis;
        spotCount = spots;
        lightCountStamp = now;
    }
    omni = omniCount;
    spot = spotCount;
}

float objet::boundingRadius()
{
    if (!computed)
        computeBounds();
    return bounds.originRadius();
}

bool objet::checkParts()
{
    if (!isInUse())
        return false;
    // Each object above is judged once per call, so shared owners cost nothing more.
    std::unordered_map<objet*, bool> judged;
    auto judge = [&](auto& self, objet* object) -> bool {
        if (auto found = judged.find(object); found != judged.end())
            return found->second;
        bool fine = object->isInUse();
        for (SO* instance = object->firstInstance; fine && instance; instance = instance->nextInstance)
            fine = instance->owner && (instance->owner->locking || self(self, instance->owner));
        judged[object] = fine;
        return fine;
    };
    return judge(judge, this);
}

bool objet::reaches(objet* target)
{
    int32_t stamp = newStamp();
    std::vector<objet*> pending{this};
    visitStamp = stamp;
    while (!pending.empty()) {
        objet* object = pending.back();
        pending.pop_back();
        object->ensureLoaded();
        for (SO* part : NodesOf<SO>(object->parts)) {
            objet* shown = part->shownObject;
            if (!shown)
                continue;
            if (shown == target)
                return true;
            if (shown->visitStamp != stamp) {
                shown->visitStamp = stamp;
                pending.push_back(shown);
            }
        }
    }
    return false;
}

// The longest chain of parts below, each object's height worked out once (an iterative
// post-order walk, so deep or shared hierarchies cost no call depth and no repeated work).
int objet::heightBelow()
{
    struct Frame {
        objet* object;
        SO* next;
        int height;
    };
    int32_t stamp = newStamp();
    std::unordered_map<objet*, int> heights;
    std::vector<Frame> stack{{this, firstPart(), 0}};
    while (true) {
        Frame& top = stack.back();
        if (!top.next) {
            int height = top.height;
            heights[top.object] = height;
            stack.pop_back();
            if (stack.empty())
                return height;
            stack.back().height = std::max(stack.back().height, height + 1);
            continue;
        }
        objet* shown = top.next->shownObject;
        top.next = top.object->partAfter(top.next);
        if (!shown)
            continue;
        if (auto known = heights.find(shown); known != heights.end()) {
            top.height = std::max(top.height, known->second + 1);
            continue;
        }
        if (shown->visitStamp == stamp)
            continue;   // on the current path: a cycle, which connectObj never lets in
        shown->visitStamp = stamp;
        shown->ensureLoaded();
        stack.push_back({shown, shown->firstPart(), 0});
    }
}

void objet::collectPartObjects(NodeList& list, bool counted)
{
    ensureLoaded();
    list.clear();
    if (counted) {
        for (SO* part : NodesOf<SO>(parts))
            if (part->shownObject)
                addObjectLink(list, part->shownObject, true, false);
        return;
    }
    int32_t stamp = newStamp();
    for (SO* part : NodesOf<SO>(parts)) {
        objet* shown = part->shownObject;
        if (!shown || shown->visitStamp == stamp)
            continue;
        shown->visitStamp = stamp;
        list.append(new ObjLink(shown));
    }
}

void objet::computeBounds()
{
    ensureLoaded();
    BoundingBox box;
    for (SO* part : NodesOf<SO>(parts)) {
        const Transform3& placement = part->upToDatePlacement();
        objet* shown = part->shownObject;
        if (!shown)
            continue;
        if (!shown->computed)
            shown->computeBounds();
        Vect4 corners[8];
        shown->bounds.corners(placement, corners);
        box.addPoints(corners);
    }
    if (shape) {
        if (!shape->computed)
            shape->computeBounds();
        box.merge(shape->bounds);
    }
    if (!box.valid) {
        box.min = box.max = Vect4{};
        box.valid = 1;
    }
    bounds = box;
    computed = true;
}

void objet::markUsed()
{
    if (marked)
        return;
    if (shape)
        shape->markUsed();
    if (lightRef.light)
        lightRef.light->markUsed();
    for (SO* part : NodesOf<SO>(parts)) {
        if (part->shownObject)
            part->shownObject->markUsed();
        if (part->color)
            part->color->markUsed();
        if (part->materialInfo && part->materialInfo->material)
            part->materialInfo->material->markUsed();
    }
    marked = 1;
}

void objet::refresh(int stampValue)
{
    computed = false;
    extentComputed = false;
    if (firstInstance) {
        for (SO* instance = firstInstance; instance; instance = instance->nextInstance)
            if (instance->owner)
                notifyChain(instance->owner, stampValue);
    } else if (Universe* u = universe()) {
        notifyChain(static_cast<Refresher*>(u), stampValue);
    }
    destroyTree();
}

// ---- removal -----------------------------------------------------------------------------

void objet::dispose()
{
    notifyAppModified();
    setShape(nullptr);
    while (SO* part = firstPart())
        part->destroyWithHooks();
    notify();
    delete this;
}

void objet::remove(ObjectObserver* observer)
{
    if (observer)
        observer->objectRemoved(*this);
    Shape* former = shape;
    dispose();
    if (former && !former->isInUse())
        former->removeUnlessUsed(true);
}

void objet::destroyUnused(ObjectObserver* observer)
{
    if (isInUse())
        return;
    NodeList below;
    for (SO* part : NodesOf<SO>(parts))
        if (part->shownObject)
            addObjectLink(below, part->shownObject, true, true);
    remove(observer);
    for (ObjLink* link : NodesOf<ObjLink>(below))
        link->object->destroyUnused(observer);
}

// ---- the universe's user scans -----------------------------------------------------------

bool objet::usesColor(const TovColor* color)
{
    for (SO* part : NodesOf<SO>(parts))
        if (part->color == color)
            return true;
    return lightRef.lightColor == color;
}

void objet::notifyColorUse(const TovColor* color, int32_t stampValue)
{
    for (SO* part : NodesOf<SO>(parts))
        if (part->color == color)
            notifyChain(part, stampValue);
    if (lightRef.lightColor == color)
        notifyChain(&lightRef, stampValue);
}

void objet::replaceColor(TovColor* old, TovColor* replacement)
{
    for (SO* part : NodesOf<SO>(parts))
        if (part->color == old) {
            part->color = replacement;
            part->placementState = 0;
            part->reevaluate();
            notifyChain(part, 0);
        }
    if (lightRef.lightColor == old)
        lightRef.setColor(replacement);
}

bool objet::usesMaterial(const Material* material)
{
    for (SO* part : NodesOf<SO>(parts))
        if (part->materialInfo && part->materialInfo->material == material)
            return true;
    return false;
}

void objet::notifyMaterialUse(const Material* material, int32_t stampValue)
{
    for (SO* part : NodesOf<SO>(parts))
        if (part->materialInfo && part->materialInfo->material == material)
            notifyChain(part, stampValue);
}

void objet::replaceMaterial(Material* old, Material* replacement)
{
    for (SO* part : NodesOf<SO>(parts)) {
        if (!part->materialInfo || part->materialInfo->material != old)
            continue;
        if (replacement) {
            part->materialInfo->setMaterial(replacement);
        } else {
            part->materialInfo.reset();
        }
        part->placementState = 0;
        part->reevaluate();
        notifyChain(part, 0);
    }
}

void objet::notifyLightUse(const LightSource* light, int32_t stampValue)
{
    if (lightRef.light == light)
        notifyChain(this, stampValue);
}

void objet::replaceLight(LightSource* old, LightSource* replacement)
{
    if (lightRef.light == old)
        lightRef.setLight(replacement);
}

} // namespace vn::e3d
