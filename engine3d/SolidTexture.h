// Solid textures of a universe: a value in [0, 1] for every point of space, the weighted mean
// of an ordered list of components (procedural/SolidTextureComponents.h). The texture keeps the
// normaliser (1 / the sum of the weights) and the gamma scale current whenever a component,
// a weight or the gamma factor changes; materials refer to textures and colour them through
// their colour map.
#pragma once

#include "core/ValueTypes.h"
#include "engine3d/UniNode.h"

#include <cstdio>
#include <memory>

namespace vn::e3d {

class NoiseGenerator;
class Parameterizer;
class SolidTextureComponent;
class WaveformGenerator;

class SolidTexture : public UniNode {
public:
    SolidTexture(UniNodeList* owner, float gamma);
    // Clones of the source's components, and its gamma factor.
    SolidTexture(UniNodeList* owner, const SolidTexture& source);
    ~SolidTexture() override;

    // Appends the component, normalises and notifies.
    void addComponent(SolidTextureComponent* component);
    // Makes a component of a registered kind (ASCII case ignored, unknown names give the first
    // kind) with its settings, attaches and appends it; the waveform is taken over.
    SolidTextureComponent* addComponent(const char* kindName, Parameterizer* parameterizer,
                                        std::unique_ptr<WaveformGenerator> waveform,
                                        NoiseGenerator* turbulence, float amplitude, float turbulenceRatio,
                                        const Vect3& turbulenceFrequencies);
    // The reader's form: the waveform and parameterizer made and found by name.
    bool addComponentByNames(const char* kindName, const char* parameterizerName, const char* waveformName,
                             NoiseGenerator* turbulence, float amplitude, float turbulenceRatio,
                             const Vect3& turbulenceFrequencies, float waveFrequency, float wavePhase);
    // Clamped to [0.01, 100]; normalises.
    void setGammaFactor(float g);
    void normalizeComponents();
    // The value of `count` points (16-byte aligned arrays padded to four, at most 64).
    void evaluate(const float* xs, const float* ys, const float* zs, int count, float* out) const;
    void writeComponents(std::FILE* file) const;

    void markUsed() override;
    bool isInUse() override;
    void refresh(int stamp) override;
    void replaceBy(UniNode* other) override;
    SolidTexture* copyInto(Universe& target) override;

    NodeList components;   // SolidTextureComponent
    float gammaFactor = 1;
    float normaliser = 1;
    float gammaScale = 1;
};

} // namespace vn::e3d
