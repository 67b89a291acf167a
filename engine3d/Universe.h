// A Universe is one 3D scene and the owner of everything in it: ten lists of named scene nodes
// (palette of colours, colour maps, noise generators, solid textures, pictures, materials,
// shapes, light sources, objects, rendering configurations), the work lighting (interactive
// display) and the realistic lighting (rendering), a default colour "*DEFAULTCOL" and a
// default material "*DEFAULTMAT", the settings that travel with the universe text file, and a
// lock for render workers that build derived data of its nodes.
//
// Every node finds its universe through its list (node->owner->universe); a node kind finds
// its users by scanning the universe's lists, and the same scan serves isInUse, refresh (each
// user notified) and replaceBy (each user switched). The universe's own stamp moves with every
// change a client must see: creations, removals and changes of the lightings and of objects.
// Nodes come from the scene heap; lookups upper-case the query, cut at 199 characters.
#pragma once

#include "core/Reference.h"
#include "core/Str.h"
#include "engine3d/Lighting.h"
#include "engine3d/UniNode.h"
#include "engine3d/VectMath.h"

#include <memory>

namespace vn {
class CriticalSection;
class RealTimeFactory;
}

namespace vn::e3d {

class ColorMap;
class DPicture;
class Language;
class LightSource;
class Material;
class NoiseGenerator;
class RenderingConfig;
class SceneObjectBase;
class Shape;
class SolidTexture;
class objet;
class TovColor;

struct UniverseSettings {
    Str fileName;
    float focalDist = 400;
    Vect4 startPos{1000, 0, 0, 0};
    Vect4 startObsOrt;
    Vect4 startObjOrt;
    Vect4 lastPos{1000, 0, 0, 0};
    Vect4 lastObsOrt;
    Vect4 lastObjOrt;
    int32_t nrOfFrames = 0;
    int32_t loadedStamp = 0;
};

class Universe : public Node, public Refresher {
public:
    // An empty universe chained to `next` (null or a PseudoRefresher), its lock from the
    // factory (the engine context's when null): it holds only its default colour and material.
    explicit Universe(Refresher* nextRefresher = nullptr, RealTimeFactory* factory = nullptr);
    ~Universe() override;

    // A fresh stamp through the universe and what follows it.
    void notify() { notifyChain(this, 0); }

    // Creation. The named kinds refuse a name already in their list (null, stamp unchanged).
    TovColor* newColor(const char* name, const TovColor* source, bool atHead = false);
    ColorMap* newColorMap(const char* name, const ColorMap* source);
    NoiseGenerator* newNoiseGenerator(const char* name, const NoiseGenerator* source);
    SolidTexture* newSolidTexture(const char* name, const SolidTexture* source);
    DPicture* newPicture(const char* name, const DPicture* source);
    Material* newMaterial(const char* name, const Material* source, bool quiet = false);
    LightSource* newNamedLightSource(const char* name, const LightSource* source);
    // Unnamed, with the defaults and the spot flag; the caller names it.
    LightSource* newLightSource(bool spot);
    // Named with the list's next numbered name; never notifies.
    RenderingConfig* newRenderingConfig(const char* name);
    // Links a new object (made by the object kind) under a unique name: the next numbered name
    // when byNumber, else the first free variant; notifies.
    SceneObjectBase* addObject(std::unique_ptr<SceneObjectBase> object, const char* name, bool byNumber);
    // Links a node under the list's next numbered name of `name` (unnamed when null); notifies
    // unless quiet. The shapes are added this way.
    UniNode* addNumbered(UniNodeList& list, UniNode* node, const char* name, bool quiet);
    // A new object under a unique name (numbered, or the first free variant); notifies. Null
    // only when memory runs out.
    objet* newObject(const char* name, bool byNumber);
    // A new shape named with the list's next numbered name (unnamed for null); notifies unless
    // quiet.
    Shape* newShape(const char* name, bool quiet);
    // A new work light appended to the work lighting's sources; notifies.
    source* addWorkSource();
    // The first work source, made with its default placement when there is none.
    source* ensureWorkSource();

    // Lookups by upper-cased name.
    TovColor* findColor(const char* name) const;
    ColorMap* findColorMap(const char* name) const;
    NoiseGenerator* findNoiseGenerator(const char* name) const;
    SolidTexture* findSolidTexture(const char* name) const;
    DPicture* findPicture(const char* name) const;
    Material* findMaterial(const char* name) const;
    LightSource* findLightSource(const char* name) const;
    SceneObjectBase* findObject(const char* name) const;
    SceneObjectBase* firstUnusedObject() const;

    // Moves every node of source here (source is left empty); see Universe.cpp.
    bool mergeFrom(Universe& source, bool pairByName);
    // After a merge by name, in the order the lists depend on each other.
    void resolveAllPairs();

    // Users of colours and colour maps.
    bool isColorUsed(const TovColor* color) const;
    void notifyColorUsers(const TovColor* color, int32_t stamp);
    void replaceColor(TovColor* old, TovColor* replacement);
    void replaceColorMap(ColorMap* old, ColorMap* replacement);
    // Every object whose shape is old takes replacement (none for null).
    void replaceShape(Shape* old, Shape* replacement);
    // Objects, materials and rendering configurations forget the language's texts.
    void removeTexts(const Ref<Language>& language);

    // After a file was read: objects with both a shape and parts lose the shape, shapes are
    // prepared (split, normals, edges), work sources placed, 0-255 colours brought into 0-1.
    void prepareAfterRead();
    void setFileInfo(const Str& fileName, int32_t stamp);

    CriticalSection& lock() { return *m_lock; }

    std::unique_ptr<UniNodeList> palette;
    std::unique_ptr<UniNodeList> colorMaps;
    std::unique_ptr<UniNodeList> noiseGenerators;
    std::unique_ptr<UniNodeList> solidTextures;
    std::unique_ptr<UniNodeList> pictures;
    std::unique_ptr<UniNodeList> materials;
    std::unique_ptr<UniNodeList> shapes;
    std::unique_ptr<UniNodeList> lightSources;
    std::unique_ptr<UniNodeList> objects;
    std::unique_ptr<UniNodeList> renderingConfigs;
    TovColor* defaultColor = nullptr;
    Material* defaultMaterial = nullptr;
    WorkLighting workLighting;
    RealLighting realLighting;
    UniverseSettings settings;

private:
    // Names and links a node of a kind whose name must be free; null (node deleted) when taken.
    template <class T>
    T* linkNamed(UniNodeList& list, T* node, const char* name, bool atHead, bool notifyUniverse);

    std::unique_ptr<CriticalSection> m_lock;
};

} // namespace vn::e3d
