// Noise generators of a universe: a named fractal noise, the shared Perlin noise summed over
// 1 to 10 harmonics, optionally with the sample points frequency-modulated by the same noise.
// Solid-texture components use one as turbulence, materials to disturb picture coordinates.
// Setters clamp (never refuse) and keep the derived values of the series and modulator
// current, so that evaluation on the render workers only multiplies.
#pragma once

#include "engine3d/UniNode.h"
#include "engine3d/procedural/PerlinNoise.h"

namespace vn::e3d {

class NoiseGenerator : public UniNode {
public:
    // On the shared noise: copies of the source's series and modulator, else 1 harmonic,
    // factor 2, decay 0.5, modulation frequency 1 and ratio 1 (inactive).
    NoiseGenerator(UniNodeList* owner, const Function3D* noise, const NoiseGenerator* source);

    // Rounded (halves up) and clamped to 1..10; nothing when unchanged.
    void setNrOfHarmonics(float n);
    // Clamped, stored and notified even when unchanged.
    void setHFreqFact(float f);      // [1, 10]
    void setHDecay(float d);         // [0.001, 1]
    void setFMRangeRatio(float r);   // [1, 1e6]; active from 1.001
    void setFMFrequency(float f);    // [0.001, 1000]

    // The turbulence of `count` points (at most kMaxNoisePoints, arrays 16-byte aligned).
    void evaluate(const float* xs, const float* ys, const float* zs, const Vect3& frequencies, int count, float* out) const;
    void evaluatePair(const float* xs, const float* ys, const float* zs, const Vect3& frequencies, int count,
                      float* out1, float* out2) const;

    bool isInUse() override;
    void refresh(int stamp) override;
    void replaceBy(UniNode* other) override;
    NoiseGenerator* copyInto(Universe& target) override;

    HarmonicSeries harmonics;
    Modulator3D modulation;
};

} // namespace vn::e3d
