#include "engine3d/SolidTexture.h"

#include "engine3d/EngineContext.h"
#include "engine3d/Material.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/Parameterizers.h"
#include "engine3d/procedural/SolidTextureComponents.h"
#include "engine3d/procedural/Waveforms.h"

#include <algorithm>
#include <cmath>

namespace vn::e3d {

SolidTexture::SolidTexture(UniNodeList* ownerList, float gamma) : UniNode(ownerList), gammaFactor(gamma)
{
    normalizeComponents();
}

SolidTexture::SolidTexture(UniNodeList* ownerList, const SolidTexture& source)
    : UniNode(ownerList), gammaFactor(source.gammaFactor)
{
    for (SolidTextureComponent* component : NodesOf<SolidTextureComponent>(source.components)) {
        SolidTextureComponent* copy = component->clone();
        copy->setTexture(this);
        components.append(copy);
    }
    normalizeComponents();
}

SolidTexture::~SolidTexture() { components.clear(); }

void SolidTexture::addComponent(SolidTextureComponent* component)
{
    notifyAppModified();
    components.append(component);
    normalizeComponents();
    notify();
}

SolidTextureComponent* SolidTexture::addComponent(const char* kindName, Parameterizer* parameterizer,
                                                  std::unique_ptr<WaveformGenerator> waveform, NoiseGenerator* turbulence,
                                                  float amplitude, float turbulenceRatio,
                                                  const Vect3& turbulenceFrequencies)
{
    SolidTextureComponent* component = createComponent(kindName);
    component->setAmplitude(amplitude);
    notifyAppModified();
    component->texture = this;
    if (component->takesWaveParameters()) {
        auto* wave = static_cast<WaveSTC*>(component);
        wave->setParameterizer(parameterizer);
        wave->setWaveform(std::move(waveform));
        if (turbulence)
            wave->setTurbulence(turbulence);
        wave->setTurbulenceRatio(turbulenceRatio);
        wave->setTurbulenceFrequencyX(turbulenceFrequencies.x);
        wave->setTurbulenceFrequencyY(turbulenceFrequencies.y);
        wave->setTurbulenceFrequencyZ(turbulenceFrequencies.z);
    }
    addComponent(component);
    return component;
}

bool SolidTexture::addComponentByNames(const char* kindName, const char* parameterizerName, const char* waveformName,
                                       NoiseGenerator* turbulence, float amplitude, float turbulenceRatio,
                                       const Vect3& turbulenceFrequencies, float waveFrequency, float wavePhase)
{
    notifyAppModified();
    std::unique_ptr<WaveformGenerator> waveform = makeWaveform(waveformName, waveFrequency, wavePhase);
    Parameterizer* parameterizer = findParameterizer(parameterizerName);
    return addComponent(kindName, parameterizer, std::move(waveform), turbulence, amplitude, turbulenceRatio,
                        turbulenceFrequencies) != nullptr;
}

void SolidTexture::setGammaFactor(float g)
{
    g = std::clamp(g, 0.01f, 100.0f);
    if (g == gammaFactor)
        return;
    gammaFactor = g;
    notify();
    normalizeComponents();
}

void SolidTexture::normalizeComponents()
{
    normaliser = 1;
    float sum = 0;
    for (SolidTextureComponent* component : NodesOf<SolidTextureComponent>(components))
        sum += component->amplitude;
    if (sum > 0)
        normaliser = 1.0f / sum;
    float halfPower = float(std::exp2(std::log2(0.5) * gammaFactor));
    gammaScale = float(0.5 * (1.0 / halfPower));
}

void SolidTexture::evaluate(const float* xs, const float* ys, const float* zs, int count, float* out) const
{
    const int padded = (count + 3) / 4 * 4;
    std::fill(out, out + padded, 0.0f);
    for (SolidTextureComponent* component : NodesOf<SolidTextureComponent>(components))
        component->evaluate(xs, ys, zs, count, out);
    for (int i = 0; i < padded; ++i)
        out[i] *= normaliser;
}

void SolidTexture::writeComponents(std::FILE* file) const
{
    for (SolidTextureComponent* component : NodesOf<SolidTextureComponent>(components))
        component->dump(file);
}

void SolidTexture::markUsed()
{
    components.markAll();
    marked = 1;
}

bool SolidTexture::isInUse()
{
    Universe* u = universe();
    if (!u)
        return false;
    for (Material* material : NodesOf<Material>(*u->materials))
        if (material->usesSolidTexture(this))
            return true;
    return false;
}

void SolidTexture::refresh(int stampValue)
{
    if (Universe* u = universe())
        for (Material* material : NodesOf<Material>(*u->materials))
            if (material->usesSolidTexture(this))
                material->notifyWith(stampValue);
}

void SolidTexture::replaceBy(UniNode* other)
{
    auto* replacement = dynamic_cast<SolidTexture*>(other);
    notifyAppModified();
    if (Universe* u = universe())
        for (Material* material : NodesOf<Material>(*u->materials))
            material->replaceSolidTexture(this, replacement);
}

SolidTexture* SolidTexture::copyInto(Universe& target)
{
    if (SolidTexture* same = target.findSolidTexture(getName()))
        return same;
    SolidTexture* copy = target.newSolidTexture(getName(), this);
    if (!copy)
        return nullptr;
    for (SolidTextureComponent* component : NodesOf<SolidTextureComponent>(copy->components))
        component->moveToUniverse(target);
    copy->notify();
    return copy;
}

} // namespace vn::e3d
