// Waveform generators: a periodic value in [0, 1] of a wave parameter t, scaled by an
// amplitude and added into an output array. Five kinds, made by name ignoring ASCII case
// ("Sinus", "Triangle", "Square", "IncrRamp", "DecrRamp"; an unknown name gives "Sinus"), with
// a frequency clamped to [0.001, 1000] and a phase to [-0.5, 0.5]. A solid-texture component
// owns the generator it was given.
#pragma once

#include "engine3d/Node.h"

#include <cstdio>
#include <memory>

namespace vn::e3d {

class WaveformGenerator : public Node {
public:
    // Recomputes derived values after frequency or phase changed.
    virtual void update() {}
    // out[i] += amplitude x wave(t[i]) for every index below count rounded up to four.
    virtual void generate(const float* t, int count, float amplitude, float* out) const = 0;
    virtual WaveformGenerator* clone() const = 0;
    // "        WaveForm: %s\n", "        WaveFrequency: %g\n", "        WavePhase: %g\n".
    void dump(std::FILE* file) const;

    float frequency = 1;
    float phase = 0;
};

std::unique_ptr<WaveformGenerator> makeWaveform(const char* name, float frequency, float phase);
// The fraction of frequency x t - phase, the floor saturated to 16 bits.
float waveFraction(float frequency, float t, float phase);

} // namespace vn::e3d
