// Objects: an objet is a named object of a universe. It is either a leaf that carries a Shape,
// or a compound made of parts (SO, ScenePart.h), each showing another object of the same
// universe; parts may hang on each other through hooks (Hooks.h). An object also carries hot
// spots and hot segments for interaction, a light-source reference, per-language messages and a
// few flags. A proxy object keeps its content in a universe file of its own, loaded the first
// time anything asks for the content (the load guard that starts every query below).
//
// How the pieces fit: the object's Refresher has no next link; its refresh notifies the owners
// of the parts that show it (or the universe when no part does), so a change anywhere below
// reaches the top objects and the universe's stamp. Derived values (depth, lamp test, polygon
// and light counts) are cached against the universe's stamp; the box and the part tree
// (PartTree.h) are dropped by the refresh and rebuilt on demand. Objects never show themselves
// through their own parts (connectObj refuses with 70), and nesting stays within
// kMaxNestingDepth, so the recursive queries are bounded.
#pragma once

#include "engine3d/LightSource.h"
#include "engine3d/SceneObjectBase.h"
#include "engine3d/Shape.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vn::e3d {

class ChildHookReference;
class ParentHookReference;
class SO;
class SOAttributes;
class SORefBinNode;

// What hot spots and hot segments share: the owner object and an id. Their setters store a
// change and notify the owner object.
class HotMark : public Node {
public:
    explicit HotMark(objet* owner) : owner(owner) {}
    void setId(int32_t value);

    objet* owner;
    int32_t id = 0;

protected:
    void setPointField(Vect4& field, const Vect3& value);
};

class HotSpot : public HotMark {
public:
    using HotMark::HotMark;
    void setPoint(const Vect3& value) { setPointField(point, value); }

    Vect4 point;
};

class HotSegment : public HotMark {
public:
    using HotMark::HotMark;
    void setFirstPoint(const Vect3& value) { setPointField(firstPoint, value); }
    void setSecondPoint(const Vect3& value) { setPointField(secondPoint, value); }

    Vect4 firstPoint;
    Vect4 secondPoint;
};

// An entry of a list of objects: the object and how many times it was listed. When a list is
// sorted, `marked` holds the object's depth.
class ObjLink : public Node {
public:
    explicit ObjLink(objet* linked) : object(linked) {}
    // "Object: %s  Count: %ld".
    void describe(char* buffer) override;

    int32_t count = 1;
    objet* object;
};

// A proxy's last failed load (ProxyLoading.cpp): why, the proxy's file and its size and time
// then (the file is not read again while it stays as it was), whether the load is never tried
// again (the files of proxies name each other in a cycle), and whether the failure was told.
struct ProxyFailure {
    std::string why;
    std::string file;          // host path; empty when the load failed before naming a file
    int64_t fileSize = -1;     // -1: no such file
    int64_t fileTime = 0;
    bool final = false;
    bool told = false;
};

// Told before an object is removed.
class ObjectObserver {
public:
    virtual ~ObjectObserver() = default;
    virtual void objectRemoved(objet& object) = 0;
};

class objet : public SceneObjectBase, public Boundable {
public:
    explicit objet(UniNodeList* owner);
    // Parts showing this object lose it; its hooks, parts, lists and proxy path go.
    ~objet() override;

    // ---- copying
    // The target's object of the same name, or a new copy made there (with or without parts).
    objet* copyInto(Universe& target, bool withParts);
    objet* copyInto(Universe& target) override { return copyInto(target, true); }
    // Takes the source's shape, parts (new parts; with deep, each shown object duplicated),
    // light, flags, proxy path, hooks, hot spots and hot segments; what is here stays.
    void copyFrom(objet& source, bool withParts, bool deep);

    // ---- parts (null when the part cannot be made or connected)
    SO* createSO(objet* shown);
    SO* createPlacedSO(const Vect3& position, const Vect3& attitude, const Vect3& axisScales, float scale,
                       objet* shown);
    SO* createSOLike(const SOAttributes& values, objet* shown);
    // A copy of the source part appended here, connected to the same object.
    SO* addSO(const SO& source);
    // The first part hooked onto the given parent part.
    SO* findChildOf(const SO* parent) const;
    SO* firstPart() const;
    SO* partAfter(const SO* part) const;

    // ---- members
    void setShape(Shape* value);
    // Only for an object without a shape; no notification.
    void setLocking(bool on);
    // Copies of the sources (defaults for null); null beyond kMaxListItems entries.
    HotSpot* addHotSpot(const HotSpot* source);
    HotSegment* addHotSegment(const HotSegment* source);
    ParentHookReference* addParentHook(const ParentHookReference* source);
    ChildHookReference* addChildHook(const ChildHookReference* source);
    void setProxyPath(const char* path);

    // ---- proxies
    // The load guard (SceneObjectBase): loads a proxy's content once, never re-entered.
    void ensureLoaded() override;
    // Loads the proxy file (when allowed, or forced); true when content was loaded. A load that
    // was tried and failed says why in failure (when given). A failure met by the load guard
    // is written to the fatal log once.
    bool ensureLoaded(bool force, std::string* failure = nullptr);
    // The last load failed and that was not told yet: true once, then it counts as told.
    bool takeUntoldProxyFailure();

    // ---- queries (each loads the object first)
    bool isInUse() override;
    int depth();
    bool isLit();
    double polygonCount();
    void countLights(double& omni, double& spot);
    float boundingRadius();
    // What the object draws, as a ball about the middle of the box of its drawn points, each
    // vertex moved through the parts' placements (ObjectExtent.cpp), so the ball does not grow
    // however deep turned parts nest; parts and points that draw nothing are left out; empty
    // when the object draws nothing. Cached until the object's next refresh.
    BoundingSphere extent();
    bool checkParts();
    bool reaches(objet* target);
    // Empties the list, then one ObjLink per part's object (counted: one link per object with
    // its count; else each object once).
    void collectPartObjects(NodeList& list, bool counted);
    void computeBounds() override;
    void markUsed() override;
    void refresh(int stamp) override;

    // ---- part tree (PartTree.cpp)
    // Builds the tree once under the universe lock; safe from several render workers.
    void buildPartTree();
    // The references of the included parts (GhostedIfChild parts with children left out).
    void collectPartRefs(NodeList& list);
    // Drops the tree.
    void destroyTree();

    // ---- removal
    // Releases the shape, destroys every part with its hooked parts, notifies, deletes itself.
    void dispose();
    // Tells the observer, disposes, and removes the former shape when nothing uses it.
    void remove(ObjectObserver* observer);
    // Unused objects only: removes this one, then the objects its parts showed (deepest first)
    // that are no longer used.
    void destroyUnused(ObjectObserver* observer);

    // ---- the universe's user scans
    bool usesColor(const TovColor* color) override;
    void notifyColorUse(const TovColor* color, int32_t stamp) override;
    void replaceColor(TovColor* old, TovColor* replacement) override;
    bool usesMaterial(const Material* material) override;
    void notifyMaterialUse(const Material* material, int32_t stamp) override;
    void replaceMaterial(Material* old, Material* replacement) override;
    bool usesLight(const LightSource* light) override { return lightRef.light == light; }
    void notifyLightUse(const LightSource* light, int32_t stamp) override;
    void replaceLight(LightSource* old, LightSource* replacement) override;

    Shape* shape = nullptr;
    std::unique_ptr<SORefBinNode> partTree;
    LightSourceRef lightRef;
    objet* nextShapeUser = nullptr;
    objet* previousShapeUser = nullptr;   // so that an object leaves the chain at once
    SO* firstInstance = nullptr;
    NodeList parts;   // SO
    int32_t cachedDepth = 0;
    int32_t depthStamp = 0;
    uint8_t proxy = 0;          // the content is in a proxy file, not loaded yet
    uint8_t loadingGuard = 0;   // set while the load guard runs for this object
    uint8_t lit = 0;
    int32_t litStamp = 0;
    double polygons = 0;
    int32_t polygonStamp = 0;
    double omniCount = 0;
    double spotCount = 0;
    int32_t lightCountStamp = 0;
    uint16_t locking = 0;
    OwnedText proxyPath;        // folder prefix of the proxy file
    std::unique_ptr<ProxyFailure> proxyFailure;   // the last load failed
    NodeList hotSpots;          // HotSpot
    NodeList hotSegments;       // HotSegment
    NodeList parentHooks;       // ParentHookReference
    NodeList childHooks;        // ChildHookReference
    BoundingSphere extentBall;  // extent() while extentComputed
    bool extentComputed = false;

private:
    friend class SO;
    // The universe's stamp (0 without a universe).
    int32_t universeStamp() const;
    // Appends a new part (null beyond the limit); connects it when shown is given.
    SO* appendPart(std::unique_ptr<SO> part, objet* shown);
    // Entries of the lists, for their limits (items only leave the marks' and hooks' lists when
    // the object goes).
    int32_t m_partCount = 0;
    int32_t m_hotSpotCount = 0;
    int32_t m_hotSegmentCount = 0;
    int32_t m_parentHookCount = 0;
    int32_t m_childHookCount = 0;

    // Takes the object out of its shape's chain of users (the shape pointer stays).
    void leaveShapeChain();
    // How many levels of parts lie below this object (0 for a leaf); memoised per walk.
    int heightBelow();
};

// Tells whether automatic proxy loading is allowed now (the process-wide guard).
bool proxyLoadingAllowed();
// A proxy's file is being read on this thread: the proxies it names load with it.
bool proxyLoadUnderWay();
// Reads the proxy's file (its proxy path, name and ".obj") into a universe of its own, merges
// that into the object's universe and gives the object one part showing the file's first main
// object; true when such a part was made. Failures leave the object without parts and say why
// in failure (when given).
bool loadProxyContent(objet& object, std::string* failure = nullptr);

// With unique, a link of the object counts once more; else a new link is appended (sorted: by
// descending depth).
void addObjectLink(NodeList& list, objet* object, bool unique, bool sorted);

} // namespace vn::e3d
