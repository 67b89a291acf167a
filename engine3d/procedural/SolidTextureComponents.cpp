#include "engine3d/procedural/SolidTextureComponents.h"

#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/Parameterizers.h"
#include "engine3d/procedural/PerlinNoise.h"
#include "engine3d/procedural/Waveforms.h"

#include <algorithm>

namespace vn::e3d {

namespace {

NodeList& prototypes()
{
    static NodeList* const s_list = [] {
        auto* list = new NodeList();   // shared for the life of the process
        list->append(new WaveSTC());
        return list;
    }();
    return *s_list;
}

} // namespace

SolidTextureComponent* createComponent(const char* kindName)
{
    NodeList& list = prototypes();
    Node* found = list.findByName(kindName, false);
    return static_cast<SolidTextureComponent*>(found ? found : list.first())->create();
}

// ---- SolidTextureComponent ---------------------------------------------------------------

void SolidTextureComponent::refresh()
{
    if (texture)
        texture->normalizeComponents();
}

void SolidTextureComponent::setTexture(SolidTexture* owner)
{
    notifyAppModified();
    texture = owner;
}

void SolidTextureComponent::notifyTexture()
{
    if (texture)
        texture->notify();
}

void SolidTextureComponent::setAmplitude(float value)
{
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == amplitude)
        return;
    amplitude = value;
    refresh();
    notifyTexture();
}

// ---- WaveSTC -----------------------------------------------------------------------------

WaveSTC::~WaveSTC() = default;

void WaveSTC::refresh()
{
    if (busy)
        return;
    busy = true;
    if (texture)
        texture->normalizeComponents();
    if (parameterizer && parameterizer->isNull())
        waveform = makeWaveform("IncrRamp", 1.0f, 0.0f);
    busy = false;
}

void WaveSTC::evaluate(const float* xs, const float* ys, const float* zs, int count, float* out) const
{
    alignas(16) float t[kMaxNoisePoints], n[kMaxNoisePoints];
    const int padded = (count + 3) / 4 * 4;
    const Vect3 frequencies{turbulenceFrequencies.x, turbulenceFrequencies.y, turbulenceFrequencies.z};
    if (parameterizer && !parameterizer->isNull()) {
        parameterizer->evaluate(xs, ys, zs, count, t);
        if (turbulence) {
            turbulence->evaluate(xs, ys, zs, frequencies, count, n);
            for (int i = 0; i < padded; ++i)
                t[i] += turbulenceRatio * n[i];
        }
        if (waveform)
            waveform->generate(t, count, amplitude, out);
    } else if (turbulence) {
        turbulence->evaluate(xs, ys, zs, frequencies, count, n);
        float scale = turbulenceRatio * amplitude;
        for (int i = 0; i < padded; ++i)
            out[i] += scale * n[i];
    }
}

SolidTextureComponent* WaveSTC::clone() const
{
    auto* copy = new WaveSTC();
    copy->amplitude = amplitude;
    copy->parameterizer = parameterizer;
    copy->waveform.reset(waveform ? waveform->clone() : nullptr);
    copy->turbulence = turbulence;
    copy->turbulenceRatio = turbulenceRatio;
    copy->turbulenceFrequencies = turbulenceFrequencies;
    return copy;
}

void WaveSTC::replaceNoiseGenerator(NoiseGenerator* old, NoiseGenerator* replacement)
{
    notifyAppModified();
    if (turbulence != old)
        return;
    turbulence = replacement;
    refresh();
    notifyTexture();
}

void WaveSTC::moveToUniverse(Universe& target)
{
    if (turbulence)
        turbulence = turbulence->copyInto(target);
    refresh();
}

void WaveSTC::dump(std::FILE* file) const
{
    std::fprintf(file, "      %s\n", name ? getName() : "");
    std::fprintf(file, "        Amplitude: %s\n", gText(amplitude).c_str());
    if (parameterizer)
        std::fprintf(file, "        Parameterizer: %s\n", parameterizer->name ? parameterizer->getName() : "");
    if (waveform)
        waveform->dump(file);
    if (turbulence) {
        std::fprintf(file, "        Turbulence: %s\n", turbulence->name ? turbulence->getName() : "");
        std::fprintf(file, "        TurbulenceRatio: %s\n", gText(turbulenceRatio).c_str());
        std::fprintf(file, "        TurbulenceFrequencies: %s,%s,%s\n", gText(turbulenceFrequencies.x).c_str(),
                     gText(turbulenceFrequencies.y).c_str(), gText(turbulenceFrequencies.z).c_str());
    }
}

void WaveSTC::markUsed()
{
    if (turbulence)
        turbulence->marked = 1;
}

void WaveSTC::setParameterizer(Parameterizer* value)
{
    notifyAppModified();
    if (parameterizer == value)
        return;
    parameterizer = value;
    notifyTexture();
    refresh();
}

void WaveSTC::setWaveform(std::unique_ptr<WaveformGenerator> value)
{
    notifyAppModified();
    if (!waveform && !value)
        return;
    waveform = std::move(value);
    notifyTexture();
    refresh();
}

void WaveSTC::setTurbulence(NoiseGenerator* value)
{
    notifyAppModified();
    if (turbulence == value)
        return;
    turbulence = value;
    notifyTexture();
    refresh();
}

void WaveSTC::setValue(float& field, float value, float low, float high)
{
    value = std::clamp(value, low, high);
    if (value == field)
        return;
    field = value;
    notifyTexture();
    refresh();
}

void WaveSTC::setTurbulenceRatio(float value) { setValue(turbulenceRatio, value, 0, 100); }
void WaveSTC::setTurbulenceFrequencyX(float value) { setValue(turbulenceFrequencies.x, value, 0.001f, 1000); }
void WaveSTC::setTurbulenceFrequencyY(float value) { setValue(turbulenceFrequencies.y, value, 0.001f, 1000); }
void WaveSTC::setTurbulenceFrequencyZ(float value) { setValue(turbulenceFrequencies.z, value, 0.001f, 1000); }

} // namespace vn::e3d
