// The render tree's two shading runs, over the shaders of LightingShaders.h: the render tree's
// work sources and lamp entries handed over as the shaders' plain views.
#include "engine3d/render/shading/ShadingRuns.h"

#include "engine3d/LightSource.h"
#include "engine3d/render/shading/LampEntries.h"
#include "engine3d/render/shading/LightSources.h"
#include "engine3d/render/shading/LightingShaders.h"
#include "engine3d/render/shading/WorkSources.h"

#include <vector>

namespace vn::e3d {

namespace {

// The camera record: three rotation rows each followed by 0, then the translation and 0.
Transform3 cameraRecord(const float* camera)
{
    Transform3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out.r.m[r][c] = camera[4 * r + c];
    out.t = {camera[12], camera[13], camera[14], 0};
    return out;
}

LampRecord lampRecord(const SpotLight& entry)
{
    LampRecord lamp;
    lamp.position = entry.position;
    lamp.colour = entry.colour;
    lamp.range = entry.range;
    lamp.attenuation2 = entry.attenuation2;
    lamp.attenuation1 = entry.attenuation1;
    lamp.attenuation0 = entry.attenuation0;
    lamp.aperture = entry.parameters ? entry.parameters->fallOffFunction.aperture : 0.0f;
    lamp.frame = entry.frame;
    lamp.shadow = entry.shadow;
    lamp.spot = entry.spot;
    return lamp;
}

} // namespace

void runWorkShading(OneShotPool& pool, MZBNode* root, const WorkSources& sources, const Vect4& background,
                    const ViewRecord& view, const float* camera, float colourScale, bool directShading)
{
    const WorkLights lights{sources.count, sources.directions, sources.intensities, sources.ambient,
                            sources.saturation};
    const float colour[3] = {background.x, background.y, background.z};
    shadeWithWorkLights(pool, root, lights, colour, view, cameraRecord(camera), colourScale,
                        directShading);
}

void runRealisticShading(OneShotPool& pool, MZBNode* root, const RealLighting& lighting, const NodeList& lampEntries,
                         const Vect4& background, const ViewRecord& view, const Transform3& viewTransform,
                         const float* camera, float colourScale, FSamplerStuff& sampler, objet* shown,
                         bool directShading)
{
    std::vector<LampRecord> lamps;
    for (Node* node = lampEntries.first(); node; node = lampEntries.after(node))
        lamps.push_back(lampRecord(*static_cast<const SpotLight*>(node)));
    const float colour[3] = {background.x, background.y, background.z};
    shadeRealistic(pool, root, lighting, lamps.data(), int32_t(lamps.size()), colour, view, viewTransform,
                   cameraRecord(camera), colourScale, sampler, shown, directShading);
}

} // namespace vn::e3d
