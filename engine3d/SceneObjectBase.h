// The object side of a universe's user scans. Objects (the nodes of a universe's object list)
// derive from SceneObjectBase; the universe and the colour, material and light nodes ask each
// object through it whether it uses a node, have it notify the parts that do, and have it
// switch them to a replacement. An object that is a proxy loads its content first
// (ensureLoaded). Everything defaults to "uses nothing".
#pragma once

#include "engine3d/UniNode.h"

namespace vn::e3d {

class LightSource;
class Material;
class TovColor;

class SceneObjectBase : public UniNode {
public:
    explicit SceneObjectBase(UniNodeList* owner) : UniNode(owner) {}

    // Loads a proxy's content when it is not loaded yet.
    virtual void ensureLoaded() {}

    // A part's colour, or the colour of the object's light.
    virtual bool usesColor(const TovColor* color) { return false; }
    // Notifies each part (and the light reference) coloured with it.
    virtual void notifyColorUse(const TovColor* color, int32_t stamp) {}
    // Parts' colours and the light's colour that are `old` become `replacement`.
    virtual void replaceColor(TovColor* old, TovColor* replacement) {}

    // A part's material information names the material.
    virtual bool usesMaterial(const Material* material) { return false; }
    virtual void notifyMaterialUse(const Material* material, int32_t stamp) {}
    // Parts with `old` take `replacement`; with none they lose their material.
    virtual void replaceMaterial(Material* old, Material* replacement) {}

    // The object's light source reference holds the light.
    virtual bool usesLight(const LightSource* light) { return false; }
    virtual void notifyLightUse(const LightSource* light, int32_t stamp) {}
    virtual void replaceLight(LightSource* old, LightSource* replacement) {}
};

} // namespace vn::e3d
