// Solid-texture components: the weighted parts of a solid texture. The one kind, WaveSTC, runs
// a waveform (Waveforms.h) along a parameter of the point (Parameterizers.h), optionally
// disturbed by a noise generator's turbulence. Kinds are prototypes in a registry looked up
// ignoring ASCII case; an unknown name gives "WaveSTC". A component belongs to one texture and
// notifies it when a setting changes; a value setter clamps and does nothing when unchanged.
#pragma once

#include "engine3d/Node.h"
#include "engine3d/VectMath.h"
#include "engine3d/procedural/Waveforms.h"

#include <cstdio>

namespace vn::e3d {

class NoiseGenerator;
class Parameterizer;
class SolidTexture;
class Universe;

class SolidTextureComponent : public Node {
public:
    ~SolidTextureComponent() override { amplitude = 0; }

    // Asks the texture to normalise again.
    virtual void refresh();
    // Adds the component's contribution to out.
    virtual void evaluate(const float* xs, const float* ys, const float* zs, int count, float* out) const = 0;
    virtual SolidTextureComponent* clone() const = 0;
    virtual bool takesWaveParameters() const = 0;
    virtual bool usesNoiseGenerator(const NoiseGenerator* generator) const = 0;
    virtual void replaceNoiseGenerator(NoiseGenerator* old, NoiseGenerator* replacement) = 0;
    // Swaps what it uses of its universe for the same-named nodes of another.
    virtual void moveToUniverse(Universe& target) = 0;
    virtual SolidTextureComponent* create() const = 0;
    virtual void dump(std::FILE* file) const = 0;

    // The modification hook, then the texture.
    void setTexture(SolidTexture* owner);
    // Clamped to [0, 1]; on change refreshes, then notifies the texture.
    void setAmplitude(float value);

    bool busy = false;
    SolidTexture* texture = nullptr;
    float amplitude = 1;

protected:
    // A fresh stamp through the texture; nothing without one.
    void notifyTexture();
};

class WaveSTC : public SolidTextureComponent {
public:
    WaveSTC() { setName("WaveSTC"); }
    ~WaveSTC() override;

    void refresh() override;
    void evaluate(const float* xs, const float* ys, const float* zs, int count, float* out) const override;
    SolidTextureComponent* clone() const override;
    bool takesWaveParameters() const override { return true; }
    bool usesNoiseGenerator(const NoiseGenerator* generator) const override { return turbulence == generator; }
    void replaceNoiseGenerator(NoiseGenerator* old, NoiseGenerator* replacement) override;
    void moveToUniverse(Universe& target) override;
    SolidTextureComponent* create() const override { return new WaveSTC(); }
    void dump(std::FILE* file) const override;
    void markUsed() override;

    void setParameterizer(Parameterizer* value);
    void setWaveform(std::unique_ptr<WaveformGenerator> value);
    void setTurbulence(NoiseGenerator* value);
    void setTurbulenceRatio(float value);          // [0, 100]
    void setTurbulenceFrequencyX(float value);     // [0.001, 1000]
    void setTurbulenceFrequencyY(float value);
    void setTurbulenceFrequencyZ(float value);

    Parameterizer* parameterizer = nullptr;
    std::unique_ptr<WaveformGenerator> waveform;
    NoiseGenerator* turbulence = nullptr;
    float turbulenceRatio = 1;
    Vect4 turbulenceFrequencies{1, 1, 1, 0};

private:
    void setValue(float& field, float value, float low, float high);
};

// A new component of the registered kind (ASCII case ignored; unknown names give the first).
SolidTextureComponent* createComponent(const char* kindName);

} // namespace vn::e3d
