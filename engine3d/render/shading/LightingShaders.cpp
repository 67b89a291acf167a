#include "engine3d/render/shading/LightingShaders.h"

#include "engine3d/Lighting.h"
#include "engine3d/TovColor.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/shading/LightSources.h"
#include "engine3d/render/shading/LightingBunch.h"
#include "engine3d/render/shading/ShadingPass.h"
#include "engine3d/render/visibility/VisiSolver.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace vn::e3d {

namespace {

constexpr float kClamp = 255.99f;

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

LightingBunch* newBunch(OneShotHeap& records, OneShotHeap& data, int capacity)
{
    return new (arenaAllocate(records, sizeof(LightingBunch))) LightingBunch(data, capacity);
}

void applyHighlight(const LightingBunch& bunch, float* const colours[3], float scale)
{
    if (!bunch.highlight)
        return;
    for (int c = 0; c < 3; ++c)
        for (int32_t i = 0; i < bunch.paddedCount(); ++i)
            colours[c][i] = highlighted(colours[c][i], scale);
}

} // namespace

float highlighted(float v, float scale)
{
    const float lifted = v * 1.5f;
    return lifted + std::max((kClamp / (1e-20f + scale) - lifted) * 0.25f, 0.0f);
}

// ---- work lighting ------------------------------------------------------------------------

WorkLightingShader::WorkLightingShader(const WorkLights& sources, const ViewRecord& view,
                                       const Transform3& cameraToObject, float outputScale, OneShotPool& pool)
    : m_sources(sources), m_projection(view), m_scale(outputScale), m_camera(cameraToObject), m_pool(pool)
{
}

void WorkLightingShader::lightBunch(const LightingBunch& bunch, float* red, float* green, float* blue) const
{
    const ShadingMaterial& m = bunch.values;
    const int32_t padded = bunch.paddedCount();
    alignas(16) float diffuse[kChunkCapacity], white[kChunkCapacity];
    const float ambient = finiteOr(m_sources.ambient, 0) * m.diffuse + finiteOr(m_sources.saturation, 0) * m.luminosity;
    std::fill(diffuse, diffuse + padded, ambient);
    std::fill(white, white + padded, 0.0f);
    if (m.diffuse >= 0.001f)
        for (int32_t l = 0; l < m_sources.count; ++l) {
            const float* d = m_sources.directions + 12 * l;
            const float intensity = m_sources.intensities[4 * l];
            for (int32_t i = 0; i < padded; ++i) {
                const float cosine = bunch.normal[0][i] * d[0] + bunch.normal[1][i] * d[4] + bunch.normal[2][i] * d[8];
                diffuse[i] += std::max(m.diffuse * intensity * cosine, 0.0f);
            }
        }
    if (m.specular >= 0.001f && bunch.eyeVectorsValid)
        for (int32_t l = 0; l < m_sources.count; ++l) {
            const float* d = m_sources.directions + 12 * l;
            const float intensity = m_sources.intensities[4 * l];
            for (int32_t i = 0; i < padded; ++i) {
                const float hx = bunch.eye[0][i] + d[0], hy = bunch.eye[1][i] + d[4], hz = bunch.eye[2][i] + d[8];
                const float length = std::sqrt(hx * hx + hy * hy + hz * hz);
                const float dot = bunch.normal[0][i] * hx + bunch.normal[1][i] * hy + bunch.normal[2][i] * hz;
                const float c = length > 1e-30f ? std::clamp(dot / length, 0.0f, 1.0f) : 0.0f;
                const float lobe = specularLobe(c, m.sharpness);
                diffuse[i] += intensity * m.specular * m.specuFaceColor * lobe;
                white[i] += intensity * m.specular * (1 - m.specuFaceColor) * lobe;
            }
        }
    float* out[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c)
        for (int32_t i = 0; i < padded; ++i)
            out[c][i] = bunch.albedo[c][i] * diffuse[i] + white[i];
}

void WorkLightingShader::shade(ObjectSamples* samples)
{
    OneShotHeap arena(m_pool, "worklighting lbunch");
    LightingBunch* bunch = newBunch(arena, arena, kChunkCapacity);
    alignas(16) float red[kChunkCapacity], green[kChunkCapacity], blue[kChunkCapacity];
    float* const colours[3] = {red, green, blue};
    for (ObjectSamples* list = samples; list; list = list->next) {
        const ShadingMaterial values = ShadingMaterial::of(list->record->shading.material);
        const bool eyeVectors = values.specular >= 0.001f || values.transparency >= 0.001f;
        for (const SampleChunk* chunk = list->first; chunk; chunk = chunk->next) {
            bunch->fill(*chunk, *list->record, m_camera, m_projection, m_sources.saturation, 0, eyeVectors, false,
                        false, nullptr);
            lightBunch(*bunch, red, green, blue);
            applyHighlight(*bunch, colours, m_scale);
            bunch->writePlain(red, green, blue, m_scale, kClamp);
        }
    }
}

// ---- realistic lighting -------------------------------------------------------------------

RealisticLightingShader::RealisticLightingShader(OneShotPool& pool, const RealLighting& lighting,
                                                 const LampRecord* lamps, int32_t lampCount, const ViewRecord& view,
                                                 const Transform3& viewTransform, const Transform3& cameraToObject,
                                                 FSamplerStuff* sampler, objet* root, float outputScale)
    : m_projection(view), m_view(viewTransform), m_camera(cameraToObject), m_scale(outputScale), m_pool(pool),
      m_sampler(sampler), m_root(root)
{
    saturation = std::max(finiteOr(lighting.saturation, Lighting::kMinSaturation), Lighting::kMinSaturation);
    const float level = std::max(finiteOr(lighting.ambient, 0), 0.0f);
    const TovColor* ambientColour = lighting.ambientColor;
    const float ambientRgb[3] = {ambientColour ? ambientColour->red : 1.0f, ambientColour ? ambientColour->green : 1.0f,
                                 ambientColour ? ambientColour->blue : 1.0f};
    const TovColor* fog = lighting.fogColor;
    const float fogRgb[3] = {fog ? fog->red : 1.0f, fog ? fog->green : 1.0f, fog ? fog->blue : 1.0f};
    for (int c = 0; c < 3; ++c) {
        ambient[c] = std::max(finiteOr(ambientRgb[c], 0), 0.0f) * level;
        fogColour[c] = std::max(finiteOr(fogRgb[c], 0), 0.0f) * saturation;
    }
    fogFactor = 0;
    if (lighting.fogActivity) {
        const float distance = finiteOr(lighting.saturatedFogDist, 0);
        fogFactor = distance > 1e-20f ? 1 / distance : 1e20f;
    }
    m_spots.emplace(pool, "spots");
    for (int32_t k = 0; k < lampCount; ++k)
        buildLight(*m_spots, lamps[k], m_view, m_sampler, simpleLights, shadowLights);
}

void RealisticLightingShader::lightBunch(LightingBunch& bunch, float* red, float* green, float* blue) const
{
    const ShadingMaterial& m = bunch.values;
    const int32_t padded = bunch.paddedCount();
    float* out[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
        const float a = ambient[c] * m.diffuse + saturation * m.luminosity;
        for (int32_t i = 0; i < padded; ++i)
            out[c][i] = bunch.albedo[c][i] * a;
    }
    for (SimpleLight* light = simpleLights; light; light = light->next)
        if (light->terms.reaches(bunch))
            light->lightBunch(bunch, red, green, blue);
    applyHighlight(bunch, out, m_scale);
}

void RealisticLightingShader::writeBunch(const LightingBunch& bunch, const float* red, const float* green,
                                         const float* blue) const
{
    if (fogFactor >= 1e-12f) {
        static const float black[3] = {0, 0, 0};
        bunch.writeFog(fogFactor, bunch.transparent ? black : fogColour, red, green, blue, m_scale, kClamp);
    } else
        bunch.writePlain(red, green, blue, m_scale, kClamp);
}

void RealisticLightingShader::shade(ObjectSamples* samples)
{
    const bool shadows = shadowLights != nullptr;
    const bool fog = fogFactor >= 1e-12f;
    OneShotHeap records(m_pool, "lbunch");
    OneShotHeap data(m_pool, "lbunch data");
    LightingBunch* shared = shadows ? nullptr : newBunch(records, data, kChunkCapacity);
    std::vector<LightingBunch*> kept;
    alignas(16) float red[kChunkCapacity], green[kChunkCapacity], blue[kChunkCapacity];
    for (ObjectSamples* list = samples; list; list = list->next) {
        const ShadingMaterial values = ShadingMaterial::of(list->record->shading.material);
        const bool eyeVectors = values.specular >= 0.001f || values.transparency >= 0.001f || fog;
        for (const SampleChunk* chunk = list->first; chunk; chunk = chunk->next) {
            LightingBunch* bunch = shared ? shared : newBunch(records, data, chunk->count);
            bunch->fill(*chunk, *list->record, m_camera, m_projection, saturation, fogFactor, eyeVectors, shadows, true,
                        nullptr);
            lightBunch(*bunch, red, green, blue);
            if (!shadows) {
                writeBunch(*bunch, red, green, blue);
                continue;
            }
            bunch->setAccumulators(red, green, blue);
            kept.push_back(bunch);
        }
    }
    if (!shadows)
        return;
    runShadowLights(kept.data(), int32_t(kept.size()));
    for (LightingBunch* bunch : kept)
        writeBunch(*bunch, bunch->accumulator[0], bunch->accumulator[1], bunch->accumulator[2]);
}

void RealisticLightingShader::runShadowLights(LightingBunch* const* bunches, int32_t count)
{
    for (ShadowLight* light = shadowLights; light; light = light->next) {
        OneShotHeap collect(m_pool, "real lighting collec");
        OneShotHeap delta(m_pool, "real lighting delta");
        OneShotHeap hsr1(m_pool, "real lighting hsr1");
        OneShotHeap hsr2(m_pool, "real lighting hsr2");
        OneShotHeap hsr3(m_pool, "real lighting hsr3");
        light->startPass(collect);
        for (int32_t b = 0; b < count; ++b)
            if (light->terms.reaches(*bunches[b]))
                light->collect(*bunches[b], collect, delta);
        light->finishPass(m_pool, m_root, hsr1, hsr2, hsr3, collect);
    }
}

// ---- the runs ----------------------------------------------------------------------------

void shadeWithWorkLights(OneShotPool& pool, MZBNode* root, const WorkLights& lights, const float background[3],
                         const ViewRecord& view, const Transform3& cameraToObject, float colourScale,
                         bool directShading)
{
    WorkLightingShader shader(lights, view, cameraToObject, colourScale, pool);
    ShadingPass pass(pool, shader, directShading, background, colourScale);
    pass.run(root);
}

void shadeRealistic(OneShotPool& pool, MZBNode* root, const RealLighting& lighting, const LampRecord* lamps,
                    int32_t lampCount, const float background[3], const ViewRecord& view,
                    const Transform3& objectToCamera,
                    const Transform3& cameraToObject, float colourScale, FSamplerStuff& sampler, objet* shownObject,
                    bool directShading)
{
    RealisticLightingShader shader(pool, lighting, lamps, lampCount, view, objectToCamera, cameraToObject, &sampler,
                                   shownObject, colourScale);
    ShadingPass pass(pool, shader, directShading, background, colourScale);
    pass.run(root);
}

} // namespace vn::e3d
