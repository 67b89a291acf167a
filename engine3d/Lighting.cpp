#include "engine3d/Lighting.h"

#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"

#include <algorithm>
#include <cmath>

namespace vn::e3d {

namespace {

template <class T>
void setAndNotify(Refresher& refresher, T& field, const T& value)
{
    notifyAppModified();
    if (field == value)
        return;
    field = value;
    notifyChain(&refresher, 0);
}

Vect4 awayFrom(const Vect4& position)
{
    Vect3 v{-position.x, -position.y, -position.z};
    normalizeByMax(v);
    return toVect4(v);
}

} // namespace

void Lighting::setAmbient(float value) { setAndNotify(*this, ambient, value); }

void Lighting::setSaturation(float value) { setAndNotify(*this, saturation, value > 0 ? value : kMinSaturation); }

void source::update(bool dim)
{
    direction = awayFrom(position);
    if (dim) {
        direction.x *= 0.9f;
        direction.y *= 0.9f;
        direction.z *= 0.9f;
    }
    distance = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
}

void RealLighting::setAmbientColor(TovColor* color) { setAndNotify(*this, ambientColor, color); }
void RealLighting::setFogColor(TovColor* color) { setAndNotify(*this, fogColor, color); }
void RealLighting::setFogActivity(uint8_t on) { setAndNotify(*this, fogActivity, on); }
void RealLighting::setSaturatedFogDist(float distance) { setAndNotify(*this, saturatedFogDist, distance); }

void RealLighting::replaceColor(TovColor* old, TovColor* replacement)
{
    if (ambientColor == old)
        setAmbientColor(replacement);
    if (fogColor == old)
        setFogColor(replacement);
}

int RealLighting::write(std::FILE* file) const
{
    bool ok = std::fputs("RealisticLighting:\n", file) >= 0;
    ok = ok && std::fprintf(file, "  Ambient: %s\n", gText(ambient).c_str()) >= 0;
    if (ambientColor)
        ok = ok && std::fprintf(file, "  AmbientColor: %s\n", ambientColor->getName() ? ambientColor->getName() : "") >= 0;
    ok = ok && std::fprintf(file, "  Saturation: %s\n", gText(saturation).c_str()) >= 0;
    ok = ok && std::fprintf(file, "  FogActivity: %s\n", fogActivity ? "ON" : "OFF") >= 0;
    if (fogColor)
        ok = ok && std::fprintf(file, "  FogColor: %s\n", fogColor->getName() ? fogColor->getName() : "") >= 0;
    ok = ok && std::fprintf(file, "  SaturatedFogDist: %s\n", gText(saturatedFogDist).c_str()) >= 0;
    ok = ok && std::fputs("End\n", file) >= 0;
    return ok ? 0 : 40;
}

void RenderingConfig::setRenderingMode(int mode)
{
    notifyAppModified();
    setAndNotify(renderingMode, mode);
}

void RenderingConfig::takeWorkLighting(const WorkLighting& lighting)
{
    notifyAppModified();
    sources.clear();
    ambient = lighting.ambient;
    saturation = lighting.saturation;
    for (source* light : NodesOf<source>(lighting.sources)) {
        auto* snapshot = new ParallelLightSource();
        snapshot->position[0] = light->position.x;
        snapshot->position[1] = light->position.y;
        snapshot->position[2] = light->position.z;
        sources.append(snapshot);
    }
}

void RenderingConfig::applyTo(WorkLighting& lighting, Universe& universe) const
{
    notifyAppModified();
    lighting.sources.clear();
    lighting.ambient = ambient;
    lighting.saturation = saturation;
    for (ParallelLightSource* snapshot : NodesOf<ParallelLightSource>(sources)) {
        auto* light = new source();
        light->position = {snapshot->position[0], snapshot->position[1], snapshot->position[2], 0};
        light->update(false);
        lighting.sources.append(light);
    }
    universe.ensureWorkSource();
    notifyChain(&lighting, 0);
}

} // namespace vn::e3d
