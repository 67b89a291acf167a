#include "engine3d/NoiseGenerator.h"

#include "engine3d/EngineContext.h"
#include "engine3d/Material.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/SolidTextureComponents.h"

#include <algorithm>
#include <cmath>

namespace vn::e3d {

namespace {

bool textureUses(const SolidTexture& texture, const NoiseGenerator* generator)
{
    for (SolidTextureComponent* component : NodesOf<SolidTextureComponent>(texture.components))
        if (component->usesNoiseGenerator(generator))
            return true;
    return false;
}

} // namespace

NoiseGenerator::NoiseGenerator(UniNodeList* ownerList, const Function3D* noise, const NoiseGenerator* source)
    : UniNode(ownerList),
      harmonics(source ? HarmonicSeries(source->harmonics) : HarmonicSeries(noise, 1, 2.0f, 0.5f)),
      modulation(source ? Modulator3D(source->modulation) : Modulator3D(noise, 1.0f, 1.0f))
{
    harmonics.function = noise;
    modulation.function = noise;
}

void NoiseGenerator::setNrOfHarmonics(float n)
{
    notifyAppModified();
    auto count = int16_t(std::clamp(std::floor(n + 0.5f), 1.0f, 10.0f));
    if (count == harmonics.count)
        return;
    harmonics.count = count;
    harmonics.update();
    notify();
}

void NoiseGenerator::setHFreqFact(float f)
{
    notifyAppModified();
    harmonics.frequencyRatio = std::clamp(f, 1.0f, 10.0f);
    harmonics.update();
    notify();
}

void NoiseGenerator::setHDecay(float d)
{
    notifyAppModified();
    harmonics.amplitudeRatio = std::clamp(d, 0.001f, 1.0f);
    harmonics.update();
    notify();
}

void NoiseGenerator::setFMRangeRatio(float r)
{
    notifyAppModified();
    modulation.ratio = std::clamp(r, 1.0f, 1000000.0f);
    modulation.update();
    notify();
}

void NoiseGenerator::setFMFrequency(float f)
{
    notifyAppModified();
    modulation.frequency = std::clamp(f, 0.001f, 1000.0f);
    modulation.update();
    notify();
}

void NoiseGenerator::evaluate(const float* xs, const float* ys, const float* zs, const Vect3& frequencies, int count,
                              float* out) const
{
    if (!modulation.active) {
        harmonics.evaluate(xs, ys, zs, frequencies, count, out);
        return;
    }
    alignas(16) float mx[kMaxNoisePoints], my[kMaxNoisePoints], mz[kMaxNoisePoints];
    modulation.modulate(xs, ys, zs, frequencies, count, mx, my, mz);
    harmonics.evaluate(mx, my, mz, Vect3{1, 1, 1}, count, out);
}

void NoiseGenerator::evaluatePair(const float* xs, const float* ys, const float* zs, const Vect3& frequencies,
                                  int count, float* out1, float* out2) const
{
    if (!modulation.active) {
        harmonics.evaluatePair(xs, ys, zs, frequencies, count, out1, out2);
        return;
    }
    alignas(16) float mx[kMaxNoisePoints], my[kMaxNoisePoints], mz[kMaxNoisePoints];
    modulation.modulate(xs, ys, zs, frequencies, count, mx, my, mz);
    harmonics.evaluatePair(mx, my, mz, Vect3{1, 1, 1}, count, out1, out2);
}

bool NoiseGenerator::isInUse()
{
    Universe* u = universe();
    if (!u)
        return false;
    for (SolidTexture* texture : NodesOf<SolidTexture>(*u->solidTextures))
        if (textureUses(*texture, this))
            return true;
    for (Material* material : NodesOf<Material>(*u->materials))
        if (material->usesNoiseGenerator(this))
            return true;
    return false;
}

void NoiseGenerator::refresh(int stampValue)
{
    Universe* u = universe();
    if (!u)
        return;
    for (SolidTexture* texture : NodesOf<SolidTexture>(*u->solidTextures))
        if (textureUses(*texture, this))
            texture->notifyWith(stampValue);
    for (Material* material : NodesOf<Material>(*u->materials))
        if (material->usesNoiseGenerator(this))
            material->notifyWith(stampValue);
}

void NoiseGenerator::replaceBy(UniNode* other)
{
    auto* replacement = dynamic_cast<NoiseGenerator*>(other);
    notifyAppModified();
    Universe* u = universe();
    if (!u)
        return;
    for (SolidTexture* texture : NodesOf<SolidTexture>(*u->solidTextures)) {
        notifyAppModified();
        for (SolidTextureComponent* component : NodesOf<SolidTextureComponent>(texture->components))
            component->replaceNoiseGenerator(this, replacement);
    }
    for (Material* material : NodesOf<Material>(*u->materials))
        material->replaceNoiseGenerator(this, replacement);
}

NoiseGenerator* NoiseGenerator::copyInto(Universe& target)
{
    if (NoiseGenerator* same = target.findNoiseGenerator(getName()))
        return same;
    NoiseGenerator* copy = target.newNoiseGenerator(getName(), this);
    if (copy)
        copy->notify();
    return copy;
}

} // namespace vn::e3d
