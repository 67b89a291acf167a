#include "engine3d/Universe.h"

#include "core/CriticalSection.h"
#include "core/RealTimeFactory.h"
#include "engine3d/ColorMap.h"
#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Limits.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Shape.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vn::e3d {

Universe::Universe(Refresher* nextRefresher, RealTimeFactory* factory)
{
    Refresher::next = nextRefresher;
    workLighting.next = this;
    realLighting.next = this;
    notifyAppModified();
    m_lock.reset((factory ? factory : theApplication()->realTimeFactory())->createCriticalSection());
    sharedPerlinNoise().initTables();
    palette = std::make_unique<UniNodeList>(this);
    colorMaps = std::make_unique<UniNodeList>(this);
    noiseGenerators = std::make_unique<UniNodeList>(this);
    solidTextures = std::make_unique<UniNodeList>(this);
    pictures = std::make_unique<UniNodeList>(this);
    materials = std::make_unique<UniNodeList>(this);
    renderingConfigs = std::make_unique<UniNodeList>(this);
    shapes = std::make_unique<UniNodeList>(this);
    lightSources = std::make_unique<UniNodeList>(this);
    objects = std::make_unique<UniNodeList>(this);
    defaultColor = newColor("*DEFAULTCOL", nullptr);
    defaultColor->setColor(Vect3{1, 1, 1});
    defaultMaterial = newMaterial("*DEFAULTMAT", nullptr, true);
}

Universe::~Universe()
{
    notifyAppModified();
    // Objects go before what they use: their parts and lights point at colours and materials.
    for (UniNodeList* list : {objects.get(), lightSources.get(), shapes.get(), renderingConfigs.get(), materials.get(),
                              solidTextures.get(), pictures.get(), noiseGenerators.get(), colorMaps.get(),
                              palette.get()})
        list->clear();
}

// ---- creation ----------------------------------------------------------------------------

template <class T>
T* Universe::linkNamed(UniNodeList& list, T* node, const char* name, bool atHead, bool notifyUniverse)
{
    if (atHead)
        list.prepend(node);
    else
        list.append(node);
    if (node->rename(&list, name) != 0) {
        delete node;
        return nullptr;
    }
    if (notifyUniverse)
        notify();
    return node;
}

TovColor* Universe::newColor(const char* name, const TovColor* source, bool atHead)
{
    return linkNamed(*palette, new TovColor(palette.get(), source), name, atHead, true);
}

ColorMap* Universe::newColorMap(const char* name, const ColorMap* source)
{
    auto* map = source ? new ColorMap(colorMaps.get(), *source) : new ColorMap(colorMaps.get());
    return linkNamed(*colorMaps, map, name, false, true);
}

NoiseGenerator* Universe::newNoiseGenerator(const char* name, const NoiseGenerator* source)
{
    auto* generator = new NoiseGenerator(noiseGenerators.get(), &sharedPerlinNoise(), source);
    return linkNamed(*noiseGenerators, generator, name, false, true);
}

SolidTexture* Universe::newSolidTexture(const char* name, const SolidTexture* source)
{
    auto* texture =
        source ? new SolidTexture(solidTextures.get(), *source) : new SolidTexture(solidTextures.get(), 1.0f);
    return linkNamed(*solidTextures, texture, name, false, true);
}

DPicture* Universe::newPicture(const char* name, const DPicture* source)
{
    return linkNamed(*pictures, new DPicture(pictures.get(), source), name, false, true);
}

Material* Universe::newMaterial(const char* name, const Material* source, bool quiet)
{
    return linkNamed(*materials, new Material(materials.get(), source), name, false, !quiet);
}

LightSource* Universe::newNamedLightSource(const char* name, const LightSource* source)
{
    return linkNamed(*lightSources, new LightSource(lightSources.get(), source), name, false, true);
}

LightSource* Universe::newLightSource(bool spot)
{
    auto* light = new LightSource(lightSources.get(), nullptr);
    light->setSpot(spot ? 1 : 0);
    lightSources->append(light);
    notify();
    return light;
}

RenderingConfig* Universe::newRenderingConfig(const char* name)
{
    auto* config = new RenderingConfig(renderingConfigs.get());
    return static_cast<RenderingConfig*>(addNumbered(*renderingConfigs, config, name, true));
}

UniNode* Universe::addNumbered(UniNodeList& list, UniNode* node, const char* name, bool quiet)
{
    if (name) {
        char numbered[kNameBufferSize];
        list.nextNumberedName(name, numbered);
        node->setName(numbered);
    }
    node->owner = &list;
    list.append(node);
    if (!quiet)
        notify();
    return node;
}

SceneObjectBase* Universe::addObject(std::unique_ptr<SceneObjectBase> made, const char* name, bool byNumber)
{
    if (name) {
        char unique[kNameBufferSize];
        if (byNumber)
            objects->nextNumberedName(name, unique);
        else
            objects->freeVariantName(name, unique);
        if (!made->setName(unique))
            return nullptr;
    }
    SceneObjectBase* object = made.release();
    object->owner = objects.get();
    objects->append(object);
    notify();
    return object;
}

objet* Universe::newObject(const char* name, bool byNumber)
{
    return static_cast<objet*>(addObject(std::make_unique<objet>(objects.get()), name, byNumber));
}

Shape* Universe::newShape(const char* name, bool quiet)
{
    return static_cast<Shape*>(addNumbered(*shapes, new Shape(shapes.get()), name, quiet));
}

source* Universe::addWorkSource()
{
    auto* light = new source();
    workLighting.sources.append(light);
    notify();
    return light;
}

source* Universe::ensureWorkSource()
{
    if (Node* first = workLighting.sources.first())
        return static_cast<source*>(first);
    source* light = addWorkSource();
    float scale = workLighting.saturation * 0.8f / 1.5f;
    light->position = {-1 * scale, -1 * scale, -0.5f * scale, 0};
    light->update(true);
    notifyChain(&workLighting, 0);
    return light;
}

// ---- lookups -----------------------------------------------------------------------------

TovColor* Universe::findColor(const char* name) const { return static_cast<TovColor*>(palette->findByUpperName(name)); }
ColorMap* Universe::findColorMap(const char* name) const { return static_cast<ColorMap*>(colorMaps->findByUpperName(name)); }
NoiseGenerator* Universe::findNoiseGenerator(const char* name) const
{
    return static_cast<NoiseGenerator*>(noiseGenerators->findByUpperName(name));
}
SolidTexture* Universe::findSolidTexture(const char* name) const
{
    return static_cast<SolidTexture*>(solidTextures->findByUpperName(name));
}
DPicture* Universe::findPicture(const char* name) const { return static_cast<DPicture*>(pictures->findByUpperName(name)); }
Material* Universe::findMaterial(const char* name) const { return static_cast<Material*>(materials->findByUpperName(name)); }
LightSource* Universe::findLightSource(const char* name) const
{
    return static_cast<LightSource*>(lightSources->findByUpperName(name));
}
SceneObjectBase* Universe::findObject(const char* name) const
{
    return static_cast<SceneObjectBase*>(objects->findByUpperName(name));
}

SceneObjectBase* Universe::firstUnusedObject() const
{
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*objects))
        if (!object->isInUse())
            return object;
    return nullptr;
}

// ---- merging -----------------------------------------------------------------------------

// Every node of source moves to the tail of the matching list here (renamed when its name is
// taken); then the source's default colour and material give way to this universe's and are
// removed unless something still uses them. Pairs made by name are resolved by the caller.
bool Universe::mergeFrom(Universe& source, bool pairByName)
{
    notifyAppModified();
    for (std::unique_ptr<UniNodeList> Universe::*list :
         {&Universe::palette, &Universe::colorMaps, &Universe::noiseGenerators, &Universe::solidTextures,
          &Universe::pictures, &Universe::materials, &Universe::renderingConfigs, &Universe::shapes,
          &Universe::lightSources, &Universe::objects})
        if (!(this->*list)->mergeFrom((source.*list).get(), pairByName))
            return false;
    TovColor* theirColor = source.defaultColor;
    Material* theirMaterial = source.defaultMaterial;
    source.defaultColor = nullptr;
    source.defaultMaterial = nullptr;
    if (theirColor) {
        theirColor->replaceIfDistinct(defaultColor);
        theirColor->removeUnlessUsed(false);
    }
    if (theirMaterial) {
        theirMaterial->replaceIfDistinct(defaultMaterial);
        theirMaterial->removeUnlessUsed(false);
    }
    return true;
}

void Universe::resolveAllPairs()
{
    for (UniNodeList* list : {colorMaps.get(), noiseGenerators.get(), solidTextures.get(), pictures.get(),
                              materials.get(), renderingConfigs.get(), lightSources.get(), palette.get(), shapes.get()})
        list->resolvePairs();
    notify();
}

// ---- colour users ------------------------------------------------------------------------

bool Universe::isColorUsed(const TovColor* color) const
{
    if (realLighting.ambientColor == color || realLighting.fogColor == color)
        return true;
    for (ColorMap* map : NodesOf<ColorMap>(*colorMaps))
        if (map->usesColour(color))
            return true;
    for (Material* material : NodesOf<Material>(*materials))
        if (material->usesColour(color))
            return true;
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*objects)) {
        object->ensureLoaded();
        if (object->usesColor(color))
            return true;
    }
    return false;
}

void Universe::notifyColorUsers(const TovColor* color, int32_t stampValue)
{
    if (realLighting.ambientColor == color || realLighting.fogColor == color)
        notifyChain(&realLighting, stampValue);
    for (ColorMap* map : NodesOf<ColorMap>(*colorMaps))
        if (map->usesColour(color))
            map->notifyWith(stampValue);
    for (Material* material : NodesOf<Material>(*materials))
        if (material->usesColour(color))
            material->notifyWith(stampValue);
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*objects))
        object->notifyColorUse(color, stampValue);
}

void Universe::replaceColor(TovColor* old, TovColor* replacement)
{
    notifyAppModified();
    realLighting.replaceColor(old, replacement);
    for (ColorMap* map : NodesOf<ColorMap>(*colorMaps))
        map->replaceColour(old, replacement);
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*objects)) {
        object->ensureLoaded();
        object->replaceColor(old, replacement);
    }
}

void Universe::replaceColorMap(ColorMap* old, ColorMap* replacement)
{
    for (Material* material : NodesOf<Material>(*materials))
        material->replaceColorMap(old, replacement);
}

void Universe::replaceShape(Shape* old, Shape* replacement)
{
    for (SceneObjectBase* node : NodesOf<SceneObjectBase>(*objects)) {
        auto* object = dynamic_cast<objet*>(node);
        if (object && object->shape == old)
            object->setShape(replacement);
    }
}

void Universe::removeTexts(const Ref<Language>& language)
{
    for (UniNodeList* list : {objects.get(), materials.get(), renderingConfigs.get()})
        for (UniNode* node : NodesOf<UniNode>(*list))
            if (node->messages)
                e3d::removeTexts(*node->messages, language);
}

// ---- files -------------------------------------------------------------------------------

void Universe::prepareAfterRead()
{
    for (SceneObjectBase* node : NodesOf<SceneObjectBase>(*objects)) {
        node->ensureLoaded();
        auto* object = dynamic_cast<objet*>(node);
        if (Shape* own = object ? object->shape : nullptr; own && !object->parts.isEmpty()) {
            object->setShape(nullptr);
            own->removeUnlessUsed(true);
        }
    }
    prepareUniverseShapes(*this);
    ensureWorkSource();
    for (source* light : NodesOf<source>(workLighting.sources))
        light->update(false);
    for (TovColor* color : NodesOf<TovColor>(*palette)) {
        float largest = std::max({color->red, color->green, color->blue});
        if (largest > 1) {
            float divisor = std::max({std::fabs(color->red), std::fabs(color->green), std::fabs(color->blue)});
            color->setColor(Vect3{color->red / divisor, color->green / divisor, color->blue / divisor});
        }
    }
}

void Universe::setFileInfo(const Str& fileName, int32_t stampValue)
{
    settings.fileName = fileName;
    settings.loadedStamp = stampValue;
}

} // namespace vn::e3d
