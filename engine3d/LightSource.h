// Light sources of a universe: omni or spot lights that objects carry through their
// LightSourceRef. A spot light shapes its cone with a fall-off function of the engine
// context's registry, tabulated once per change (4096 entries) so that no sample evaluates it.
#pragma once

#include "engine3d/UniNode.h"

#include <cstdio>
#include <memory>

namespace vn::e3d {

class FallOffFct;
class SceneObjectBase;
class TovColor;
class UniverseReader;

class PositiveFlashFunction {
public:
    virtual ~PositiveFlashFunction() = default;
    virtual float value(float argument) const = 0;
    // Entry i = value(the float whose bit pattern is i << 19).
    void tabulate();

    std::unique_ptr<float[]> table;   // 4096 floats, made by the first tabulation
};

class DirSourceFallOffFct : public PositiveFlashFunction {
public:
    // 0 outside the cone or without a function; inside, the function of the angle from the
    // axis as a fraction of the half opening, raised to the exponent, clamped to [0, 1].
    float value(float argument) const override;

    float aperture = 0;            // radians, full opening
    FallOffFct* fallOff = nullptr;
    float fallOffExponent = 0;
};

class LightSource : public UniNode {
public:
    // A copy of the source's settings, or the defaults (omni, on, aperture pi / 2, the first
    // fall-off function, exponent 1).
    LightSource(UniNodeList* owner, const LightSource* source);

    void setLighting(uint8_t on);
    void setShadowsCasting(uint8_t on);
    void setSpot(uint8_t on);
    void setAperture(float radians);          // [pi / 8, pi]
    void setFallOff(FallOffFct* function);
    void setFallOffByName(const char* name);  // unknown names give the first function
    void setFallOffExponent(float exponent);  // [0.1, 4]
    void getAttenuation(float& rangeOut, float& a0, float& a1, float& a2) const;

    bool isInUse() override;
    void refresh(int stamp) override;
    void replaceBy(UniNode* other) override;
    LightSource* copyInto(Universe& target) override;
    // The body after "SpotLight: NAME" or "OmniLight: NAME", its keywords in any order, up to
    // "End" (LightSourceText.cpp): 0, or -1 at a missing value or without "End".
    int read(UniverseReader& reader) override;
    // "SpotLight: NAME" or "OmniLight: NAME" and the light's lines, then "End".
    int write(std::FILE* file) override;

    uint8_t lighting = 1;
    uint8_t shadowsCasting = 0;
    uint8_t spot = 0;
    DirSourceFallOffFct fallOffFunction;
    float range = 1000;
    float attenuation0 = 0;
    float attenuation1 = 1;
    float attenuation2 = 0;
    float softRatio = 0;

private:
    // Rebuilds the table when the fall-off settings changed, then notifies.
    void fallOffChanged();
};

// The light an object carries: a Refresher whose next link is the object's.
class LightSourceRef : public Refresher {
public:
    void setLight(LightSource* value);
    void setColor(TovColor* value);
    void setIntensity(float value);   // [0, 1e9]

    // The object's light clause of the universe file (LightSourceText.cpp). Reading: nothing
    // without "LightSource:" (0); else the light, its intensity and the optional colour, stored
    // without notification: 0, or -1 when a name or number is missing or unknown.
    int read(UniverseReader& reader);
    // "  LightSource:", "  LightIntensity:" and, for a palette colour that is not built in,
    // "  LightColor:"; nothing without a light.
    void write(std::FILE* file) const;

    SceneObjectBase* owner = nullptr;
    LightSource* light = nullptr;
    float lightIntensity = 1;
    TovColor* lightColor = nullptr;
};

} // namespace vn::e3d
