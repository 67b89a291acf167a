#include "engine3d/LightSource.h"

#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/SceneObjectBase.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/FallOffFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vn::e3d {

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kTableSize = 4096;

} // namespace

void PositiveFlashFunction::tabulate()
{
    if (!table)
        table.reset(new float[kTableSize]);
    for (uint32_t i = 0; i < uint32_t(kTableSize); ++i) {
        uint32_t bits = i << 19;
        float argument;
        std::memcpy(&argument, &bits, sizeof argument);
        table[i] = value(argument);
    }
}

float DirSourceFallOffFct::value(float argument) const
{
    if (!fallOff)
        return 0;
    float x = std::clamp(argument * 1e-20f, 0.0f, 1.0f);
    float half = aperture * 0.5f;
    if (x < std::cos(half))
        return 0;
    float t = std::atan2(std::sqrt((1 + x) * (1 - x)), x) / half;
    float v = std::pow(fallOff->value(t), fallOffExponent);
    return std::clamp(v, 0.0f, 1.0f);
}

LightSource::LightSource(UniNodeList* ownerList, const LightSource* source) : UniNode(ownerList)
{
    if (source) {
        lighting = source->lighting;
        shadowsCasting = source->shadowsCasting;
        spot = source->spot;
        fallOffFunction.aperture = source->fallOffFunction.aperture;
        fallOffFunction.fallOff = source->fallOffFunction.fallOff;
        fallOffFunction.fallOffExponent = source->fallOffFunction.fallOffExponent;
        range = source->range;
        attenuation0 = source->attenuation0;
        attenuation1 = source->attenuation1;
        attenuation2 = source->attenuation2;
        softRatio = source->softRatio;
    } else {
        fallOffFunction.aperture = kPi * 0.5f;
        fallOffFunction.fallOff = theApplication()->fallOffFunctions().supplierOrThrow()->lookup("");
        fallOffFunction.fallOffExponent = 1;
    }
    if (fallOffFunction.aperture != 0 || fallOffFunction.fallOff || fallOffFunction.fallOffExponent != 0)
        fallOffFunction.tabulate();
}

void LightSource::setLighting(uint8_t on)
{
    notifyAppModified();
    setAndNotify(lighting, on);
}

void LightSource::setShadowsCasting(uint8_t on)
{
    notifyAppModified();
    setAndNotify(shadowsCasting, on);
}

void LightSource::setSpot(uint8_t on)
{
    notifyAppModified();
    setAndNotify(spot, on);
}

void LightSource::fallOffChanged()
{
    fallOffFunction.tabulate();
    notify();
}

void LightSource::setAperture(float radians)
{
    notifyAppModified();
    radians = std::clamp(radians, kPi * 0.125f, kPi);
    if (radians == fallOffFunction.aperture)
        return;
    fallOffFunction.aperture = radians;
    fallOffChanged();
}

void LightSource::setFallOff(FallOffFct* function)
{
    notifyAppModified();
    if (function == fallOffFunction.fallOff)
        return;
    fallOffFunction.fallOff = function;
    fallOffChanged();
}

void LightSource::setFallOffByName(const char* functionName)
{
    setFallOff(theApplication()->fallOffFunctions().supplierOrThrow()->lookup(functionName));
}

void LightSource::setFallOffExponent(float exponent)
{
    notifyAppModified();
    exponent = std::clamp(exponent, 0.1f, 4.0f);
    if (exponent == fallOffFunction.fallOffExponent)
        return;
    fallOffFunction.fallOffExponent = exponent;
    fallOffChanged();
}

void LightSource::getAttenuation(float& rangeOut, float& a0, float& a1, float& a2) const
{
    rangeOut = range;
    a0 = attenuation0;
    a1 = attenuation1;
    a2 = attenuation2;
}

bool LightSource::isInUse()
{
    Universe* u = universe();
    if (!u)
        return false;
    for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*u->objects)) {
        object->ensureLoaded();
        if (object->usesLight(this))
            return true;
    }
    return false;
}

void LightSource::refresh(int stampValue)
{
    if (Universe* u = universe())
        for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*u->objects))
            object->notifyLightUse(this, stampValue);
}

void LightSource::replaceBy(UniNode* other)
{
    auto* replacement = dynamic_cast<LightSource*>(other);
    if (Universe* u = universe())
        for (SceneObjectBase* object : NodesOf<SceneObjectBase>(*u->objects))
            object->replaceLight(this, replacement);
}

LightSource* LightSource::copyInto(Universe& target)
{
    if (LightSource* same = target.findLightSource(getName()))
        return same;
    LightSource* copy = target.newNamedLightSource(getName(), this);
    if (copy)
        copy->notify();
    return copy;
}

int LightSource::write(std::FILE* file)
{
    std::fprintf(file, "%s: %s\n", spot ? "SpotLight" : "OmniLight", name ? getName() : "");
    std::fprintf(file, "  Range: %s\n", gText(range).c_str());
    std::fprintf(file, "  Attenuation0: %s\n", gText(attenuation0).c_str());
    std::fprintf(file, "  Attenuation1: %s\n", gText(attenuation1).c_str());
    std::fprintf(file, "  Attenuation2: %s\n", gText(attenuation2).c_str());
    if (softRatio >= 0.001f)
        std::fprintf(file, "  SoftRatio: %s\n", gText(softRatio).c_str());
    if (!lighting)
        std::fputs("  Lighting: OFF\n", file);
    std::fprintf(file, "  ShadowsCasting: %s\n", shadowsCasting ? "ON" : "OFF");
    if (spot) {
        std::fprintf(file, "  Aperture: %s\n", gText(fallOffFunction.aperture * (180 / kPi)).c_str());
        Str functionName;
        if (fallOffFunction.fallOff)
            fallOffFunction.fallOff->getName(functionName);
        std::fprintf(file, "  FallOff: %s\n", functionName.c_str());
        if (fallOffFunction.fallOffExponent != 1)
            std::fprintf(file, "  FallOffExponent: %s\n", gText(fallOffFunction.fallOffExponent).c_str());
    }
    std::fputs("End\n", file);
    return 0;
}

// ---- LightSourceRef ----------------------------------------------------------------------

void LightSourceRef::setLight(LightSource* value)
{
    notifyAppModified();
    if (light == value)
        return;
    light = value;
    notifyChain(this, 0);
}

void LightSourceRef::setColor(TovColor* value)
{
    notifyAppModified();
    if (lightColor == value)
        return;
    lightColor = value;
    notifyChain(this, 0);
}

void LightSourceRef::setIntensity(float value)
{
    value = std::clamp(value, 0.0f, 1e9f);
    if (value == lightIntensity)
        return;
    lightIntensity = value;
    notifyChain(this, 0);
}

} // namespace vn::e3d
