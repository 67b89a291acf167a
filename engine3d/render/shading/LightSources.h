// The lamps of the realistic lighting model. For each lamp entry of a render the shader builds
// one light record: a point or a spot light, each with or without shadows. A light without
// shadows adds its contribution to a bunch of samples at once. A light with shadows computes
// every sample's contribution, keeps the samples it would noticeably light, draws the scene from
// the light (six cube faces for a point light, one view for a spot) into a tree of those samples
// with the visibility solver, and lights only the samples no opaque face hides; transparent faces
// on the way filter the light by their colour. A bunch test bounds a light's possible
// contribution over a whole bunch first, so that far or dim lights cost nothing per sample.
#pragma once

#include "engine3d/VectMath.h"
#include "engine3d/render/visibility/MZBLeaf.h"

#include <cstdint>

namespace vn::e3d {

class FSamplerStuff;
class LightingBunch;
class OneShotHeap;
class OneShotPool;
class objet;

// What the realistic shader needs of one lamp entry of the render (a lamp and its share), in
// the shown object's space.
struct LampRecord {
    Vect4 position;
    Vect4 colour;          // colour x intensity x share
    float range = 0;
    float attenuation2 = 0;
    float attenuation1 = 0;
    float attenuation0 = 0;
    float aperture = 0;    // radians, spot lamps
    Transform3 frame = kIdentityTransform;
    uint8_t shadow = 0;
    uint8_t spot = 0;
};

// The arc-cosine polynomial p(c) (acos c ~ sqrt(1 - c) p(c) for c in [0, 1]) and the specular
// lobe of the roughness factor m at the cosine c of the angle between the normal and H.
float arcCosinePolynomial(float c);
float specularLobe(float c, float sharpness);

// What every light record holds, in camera space.
struct LightTerms {
    float position[3] = {0, 0, 0};
    float range = 1;
    float inverseRange = 1;
    float attenuation[3] = {0, 0, 0};   // a2, a1, a0
    float colour[3] = {0, 0, 0};
    float luminance = 0;                // 0.33 red + 0.44 green + 0.23 blue
    bool spot = false;
    float coneFactor = 0;               // 1 / (0.5 x aperture)
    float axis[3] = {0, 0, 0};          // the unit vector to the light of a sample on the beam

    // Whether the light's sphere of influence meets the bunch's bounding sphere.
    bool reaches(const LightingBunch& bunch) const;
};

// The outcome of the bunch test.
struct BunchAllowance {
    bool diffuse = false;
    bool specular = false;
    bool any() const { return diffuse || specular; }
};

BunchAllowance testBunch(const LightTerms& light, const LightingBunch& bunch);
// The light's contribution of every sample, added to (add) or written into red, green, blue.
void lightContributions(const LightTerms& light, const LightingBunch& bunch, BunchAllowance allowed, float* red,
                        float* green, float* blue, bool add);

class SimpleLight {
public:
    virtual ~SimpleLight() = default;
    // Adds the contribution of every sample of the bunch to the colour arrays.
    virtual void lightBunch(LightingBunch& bunch, float* red, float* green, float* blue);

    SimpleLight* next = nullptr;
    LightTerms terms;
};

class SimplePointLight : public SimpleLight {};
class SimpleSpotLight : public SimpleLight {};

class ShadowLight {
public:
    virtual ~ShadowLight() = default;
    // The contribution of every sample into the bunch's contribution arrays; the samples worth
    // a visibility test are collected.
    virtual void collect(LightingBunch& bunch, OneShotHeap& collectArena, OneShotHeap& deltaArena) = 0;
    virtual void startPass(OneShotHeap& collectArena) = 0;
    // Draws the scene from the light into each view's samples and lights those it reaches.
    virtual void finishPass(OneShotPool& pool, objet* root, OneShotHeap& hsr1, OneShotHeap& hsr2, OneShotHeap& hsr3,
                            OneShotHeap& collectArena) = 0;

    ShadowLight* next = nullptr;
    LightTerms terms;
    FSamplerStuff* sampler = nullptr;

protected:
    // Contribution, luminance check and the sample's position moved off its face by 0.0015 x
    // its distance to the light; calls place(moved position, index) for each kept sample.
    template <class Place>
    void collectWith(LightingBunch& bunch, Place place);
    // The visibility step of one view over its collected samples, then the lighting of those
    // the light reaches.
    void runView(OneShotPool& pool, objet* root, const Transform3& camera, SampleList& samples, OneShotHeap& hsr1,
                 OneShotHeap& hsr2, OneShotHeap& hsr3);
    // Pushes a collected sample at (u, v) with depth into a view's list.
    void pushSample(SampleList& view, LightingBunch& bunch, int32_t index, float u, float v, float depth,
                    OneShotHeap& collectArena, OneShotHeap& deltaArena);
};

class ShadowPointLight : public ShadowLight {
public:
    void collect(LightingBunch& bunch, OneShotHeap& collectArena, OneShotHeap& deltaArena) override;
    void startPass(OneShotHeap& collectArena) override;
    void finishPass(OneShotPool& pool, objet* root, OneShotHeap& hsr1, OneShotHeap& hsr2, OneShotHeap& hsr3,
                    OneShotHeap& collectArena) override;

    Transform3 faceViews[6];      // the shown object's space to each cube face's view
    SampleList* faces[6] = {};
};

class ShadowSpotLight : public ShadowLight {
public:
    void collect(LightingBunch& bunch, OneShotHeap& collectArena, OneShotHeap& deltaArena) override;
    void startPass(OneShotHeap& collectArena) override;
    void finishPass(OneShotPool& pool, objet* root, OneShotHeap& hsr1, OneShotHeap& hsr2, OneShotHeap& hsr3,
                    OneShotHeap& collectArena) override;

    Transform3 lightView;         // the shown object's space to lamp space
    Transform3 cameraToLamp;
    SampleList* view = nullptr;
};

// The rows of the six cube faces (the third row is the face's viewing axis).
extern const Matrix3 kCubeFaceRotations[6];

// Builds the light record of an entry in the arena (kind from its shadow and spot flags) and
// pushes it at the head of the simple or the shadow list. viewTransform: the shown object's
// space to camera space.
void buildLight(OneShotHeap& arena, const LampRecord& entry, const Transform3& viewTransform, FSamplerStuff* sampler,
                SimpleLight*& simpleLights, ShadowLight*& shadowLights);

} // namespace vn::e3d
