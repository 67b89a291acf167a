#include "engine3d/Material.h"

#include "engine3d/ColorMap.h"
#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SceneObjectBase.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/TruePicture.h"
#include "engine3d/Universe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vn::e3d {

namespace {

constexpr float kPi = 3.1415927f;

template <class T>
T* copied(T* node, Universe& target)
{
    return node ? static_cast<T*>(node->copyInto(target)) : nullptr;
}

} // namespace

Material::Material(UniNodeList* ownerList, const Material* source) : UniNode(ownerList)
{
    // A new material is not refreshed: its derived picture values stay unset until then.
    deriveHighlight(kPi * 0.125f);
    picProjectionType = theApplication()->projParmizers().supplierOrThrow()->lookup("");
    if (!source)
        return;
    picTilesDims = source->picTilesDims;
    colorMap = source->colorMap;
    texture = source->texture;
    bumpsTexture = source->bumpsTexture;
    bumpiness = source->bumpiness;
    picture = source->picture;
    picProjectionType = source->picProjectionType;
    std::copy(source->picScales, source->picScales + 2, picScales);
    std::copy(source->picScaleInverse, source->picScaleInverse + 2, picScaleInverse);
    picInterpolation = source->picInterpolation;
    picReplication = source->picReplication;
    picTurbulence = source->picTurbulence;
    picTurbulenceRatio = source->picTurbulenceRatio;
    std::copy(source->picTurbulenceFrequencies, source->picTurbulenceFrequencies + 3, picTurbulenceFrequencies);
    scale = source->scale;
    roughness = source->roughness;
    workRenderCol = source->workRenderCol;
    offsetRatio = source->offsetRatio;
    tiltAngle = source->tiltAngle;
    std::copy(source->picturePixelSize, source->picturePixelSize + 2, picturePixelSize);
    specularReflectance = source->specularReflectance;
    highlightSharpness = source->highlightSharpness;
    transparency = source->transparency;
    transpaEdgesFactor = source->transpaEdgesFactor;
    diffuseReflectance = source->diffuseReflectance;
    specuFaceColor = source->specuFaceColor;
    luminosity = source->luminosity;
}

void Material::setClamped(float& field, float value, float low, float high)
{
    setAndNotify(field, std::clamp(value, low, high));
}

void Material::setPicTilesX(float value)
{
    notifyAppModified();
    if (picTilesDims.setWidth(value))
        notify();
}

void Material::setPicTilesY(float value)
{
    notifyAppModified();
    if (picTilesDims.setHeight(value))
        notify();
}

void Material::setColorMap(ColorMap* map)
{
    notifyAppModified();
    setAndNotify(colorMap, map);
}

void Material::setTexture(SolidTexture* value)
{
    notifyAppModified();
    setAndNotify(texture, value);
}

void Material::setBumpsTexture(SolidTexture* value)
{
    notifyAppModified();
    setAndNotify(bumpsTexture, value);
}

void Material::setPicture(DPicture* value)
{
    notifyAppModified();
    setAndNotify(picture, value);
}

void Material::setPicTurbulence(NoiseGenerator* generator)
{
    notifyAppModified();
    setAndNotify(picTurbulence, generator);
}

void Material::setProjection(ProjectionParmizer* parmizer)
{
    notifyAppModified();
    setAndNotify(picProjectionType, parmizer);
}

void Material::setWorkRenderCol(TovColor* color)
{
    notifyAppModified();
    setAndNotify(workRenderCol, color);
}

void Material::setBumpiness(float value) { setClamped(bumpiness, value, 0, 1); }
void Material::setPicScaleX(float value) { setClamped(picScales[0], value, 1e-6f, 1e6f); }
void Material::setPicScaleY(float value) { setClamped(picScales[1], value, 1e-6f, 1e6f); }
void Material::setPicTurbulenceRatio(float value) { setClamped(picTurbulenceRatio, value, 0, 10000); }
void Material::setPicTurbulenceFrequencyX(float value) { setClamped(picTurbulenceFrequencies[0], value, 0.001f, 1000); }
void Material::setPicTurbulenceFrequencyY(float value) { setClamped(picTurbulenceFrequencies[1], value, 0.001f, 1000); }
void Material::setPicTurbulenceFrequencyZ(float value) { setClamped(picTurbulenceFrequencies[2], value, 0.001f, 1000); }
void Material::setScale(float value) { setClamped(scale, value, 1e-10f, 1e10f); }
void Material::setOffsetRatio(float value) { setClamped(offsetRatio, value, 0, 1000); }
void Material::setTiltAngle(float value) { setClamped(tiltAngle, value, 0, 6.2831855f); }
void Material::setSpecularReflectance(float value) { setClamped(specularReflectance, value, 0, 1); }
void Material::setTransparency(float value) { setClamped(transparency, value, 0, 1); }
void Material::setTranspaEdgesFactor(float value) { setClamped(transpaEdgesFactor, value, 0, 1); }

void Material::setPicInterpolation(bool on)
{
    notifyAppModified();
    setAndNotify(picInterpolation, on);
}

void Material::setPicReplication(bool on)
{
    notifyAppModified();
    setAndNotify(picReplication, on);
}

void Material::setRoughness(float radians)
{
    deriveHighlight(radians);
    notify();
}

void Material::deriveHighlight(float radians)
{
    roughness = radians;
    if (radians <= 0)
        highlightSharpness = 1e20f;
    else if (radians + 0.001f >= 1.5707964f)
        highlightSharpness = 1e-20f;
    else
        highlightSharpness = std::sqrt(std::log(2.0f)) / radians;
}

void Material::touch() { notifyAppModified(); }

void Material::replaceColorMap(ColorMap* old, ColorMap* replacement)
{
    notifyAppModified();
    if (colorMap == old)
        setColorMap(replacement);
}

void Material::replaceSolidTexture(SolidTexture* old, SolidTexture* replacement)
{
    notifyAppModified();
    if (texture == old)
        setTexture(replacement);
    if (bumpsTexture == old)
        setBumpsTexture(replacement);
}

void Material::replacePicture(DPicture* old, DPicture* replacement)
{
    notifyAppModified();
    if (picture == old)
        setPicture(replacement);
}

void Material::replaceNoiseGenerator(NoiseGenerator* old, NoiseGenerator* replacement)
{
    notifyAppModified();
    if (picTurbulence == old)
        picTurbulence = replacement;
}

bool Material::pictureSize(int16_t& width, int16_t& height)
{
    if (!picture)
        return false;
    TruePicture* pixels = picture->pixels();
    if (!pixels)
        return false;
    width = int16_t(pixels->width);
    height = int16_t(pixels->height);
    return true;
}

void Material::prepare()
{
    picScaleInverse[0] = 1 / picScales[0];
    picScaleInverse[1] = 1 / picScales[1];
    int16_t width = 0, height = 0;
    if (!pictureSize(width, height)) {
        picturePixelSize[0] = picturePixelSize[1] = 0;
        return;
    }
    if (width == picturePixelSize[0] && height == picturePixelSize[1])
        return;
    picturePixelSize[0] = width;
    picturePixelSize[1] = height;
    picTilesDims.setWidth(width);
    picTilesDims.setHeight(height);
}

void Material::markUsed()
{
    if (colorMap)
        colorMap->markUsed();
    if (texture)
        texture->markUsed();
    if (bumpsTexture)
        bumpsTexture->markUsed();
    if (picture)
        picture->markUsed();
    if (picTurbulence)
        picTurbulence->markUsed();
    if (workRenderCol)
        workRenderCol->markUsed();
    marked = 1;
}

bool Material::isInUse()
{
    Universe* u = universe();
    if (!u)
        return false;
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*u->objects))
        if (object->usesMaterial(this))
            return true;
    return false;
}

void Material::refresh(int stampValue)
{
    if (Universe* u = universe())
        for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*u->objects))
            object->notifyMaterialUse(this, stampValue);
    prepare();
}

void Material::replaceBy(UniNode* other)
{
    auto* replacement = dynamic_cast<Material*>(other);
    notifyAppModified();
    Universe* u = universe();
    if (!u)
        return;
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*u->objects)) {
        object->ensureLoaded();
        object->replaceMaterial(this, replacement);
    }
}

Material* Material::copyInto(Universe& target)
{
    notifyAppModified();
    for (Material* same : NodesOf<Material>(*target.materials))
        if (same->name && name && std::strcmp(same->getName(), getName()) == 0)
            return same;
    Material* copy = target.newMaterial(getName(), this);
    if (!copy)
        return nullptr;
    copy->colorMap = copied(colorMap, target);
    copy->texture = copied(texture, target);
    copy->bumpsTexture = copied(bumpsTexture, target);
    copy->picture = copied(picture, target);
    copy->picTurbulence = copied(picTurbulence, target);
    copy->workRenderCol = copied(workRenderCol, target);
    copy->notify();
    return copy;
}

// ---- MaterialInfo ------------------------------------------------------------------------

template <class T>
void MaterialInfo::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    valid = false;
    reevaluate();
    notifyChain(owner, 0);
}

void MaterialInfo::setMaterial(Material* assigned)
{
    notifyAppModified();
    change(material, assigned);
}

void MaterialInfo::setAbsoluteRef(bool on) { change(absoluteRef, on); }
void MaterialInfo::setMatPosition(const Vect3& position) { change(matPosition, position); }
void MaterialInfo::setMatAttitude(const Vect3& attitude) { change(matAttitude, attitude); }
void MaterialInfo::setMatScale(float value) { change(matScale, value); }

void MaterialInfo::updatePlacement()
{
    placement.r = objectAttitudeMatrix(matAttitude);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            placement.r.m[r][c] *= matScale;
    placement.t = toVect4(matPosition);
}

} // namespace vn::e3d
