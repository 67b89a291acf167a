// The two lighting models of the shading pass (see LightingBunch.h for how shading fits).
// WorkLightingShader ("Realistic" mode): a grey ambient term and the universe's directional work
// lights, no shadows, no fog. RealisticLightingShader ("RealisticSpots"): a coloured ambient
// term, the scene's lamps (point and spot, with or without shadows) and optional fog. Both turn
// the chunks of every drawn object into lighting bunches, light them and write the pixel bytes
// of opaque samples and the colour slots of transparent layers.
#pragma once

#include "engine3d/OneShotHeap.h"
#include "engine3d/VectMath.h"
#include "engine3d/render/ViewRecord.h"

#include <cstdint>
#include <optional>

namespace vn::e3d {

class FSamplerStuff;
class LightingBunch;
class RealLighting;
class ShadowLight;
class SimpleLight;
class objet;
struct LampRecord;
struct MZBNode;
struct ObjectSamples;

// The work lights of a render in camera space: per light its unit direction towards the light
// (12 floats: x, y and z each in four lanes) and its intensity (4 floats, four lanes).
struct WorkLights {
    int32_t count = 0;
    const float* directions = nullptr;
    const float* intensities = nullptr;
    float ambient = 0;
    float saturation = 1;
};

// The highlight rule of both shaders: brighter by half, lifted a quarter of the way towards the
// level that saturates the output (scale M).
float highlighted(float v, float scale);

class SampleShader {
public:
    virtual ~SampleShader() = default;
    // Shades every chunk of every sample list of the list.
    virtual void shade(ObjectSamples* samples) = 0;
};

class WorkLightingShader : public SampleShader {
public:
    // cameraToObject: camera space back to the shown object's space.
    WorkLightingShader(const WorkLights& sources, const ViewRecord& view, const Transform3& cameraToObject,
                       float outputScale, OneShotPool& pool);

    void shade(ObjectSamples* samples) override;
    // The colours of one filled bunch into red, green, blue (before the highlight rule).
    void lightBunch(const LightingBunch& bunch, float* red, float* green, float* blue) const;

private:
    WorkLights m_sources;
    ViewRecord m_projection;
    float m_scale;
    Transform3 m_camera;
    OneShotPool& m_pool;
};

class RealisticLightingShader : public SampleShader {
public:
    // Builds one light record per lamp in the arena "spots" of the pool.
    RealisticLightingShader(OneShotPool& pool, const RealLighting& lighting, const LampRecord* lamps,
                            int32_t lampCount, const ViewRecord& view,
                            const Transform3& viewTransform, const Transform3& cameraToObject,
                            FSamplerStuff* sampler, objet* root, float outputScale);

    void shade(ObjectSamples* samples) override;

    SimpleLight* simpleLights = nullptr;
    ShadowLight* shadowLights = nullptr;
    float saturation;
    float ambient[3];
    float fogFactor;
    float fogColour[3];

private:
    // Ambient, the simple lights and the highlight rule into the colour arrays.
    void lightBunch(LightingBunch& bunch, float* red, float* green, float* blue) const;
    void writeBunch(const LightingBunch& bunch, const float* red, const float* green, const float* blue) const;
    void runShadowLights(LightingBunch* const* bunches, int32_t count);

    ViewRecord m_projection;
    Transform3 m_view;
    Transform3 m_camera;
    float m_scale;
    OneShotPool& m_pool;
    std::optional<OneShotHeap> m_spots;
    FSamplerStuff* m_sampler;
    objet* m_root;
};

// The shading runs of one region whose samples the visibility solver has filled: a shader and a
// shading pass over the region's tree. background: the colour of uncovered samples, already
// scaled by the saturation; cameraToObject: camera space back to the shown object's space.
// They run in the render's floating-point mode and throw std::bad_alloc when an arena runs dry.
void shadeWithWorkLights(OneShotPool& pool, MZBNode* root, const WorkLights& lights, const float background[3],
                         const ViewRecord& view, const Transform3& cameraToObject, float colourScale,
                         bool directShading);
void shadeRealistic(OneShotPool& pool, MZBNode* root, const RealLighting& lighting, const LampRecord* lamps,
                    int32_t lampCount, const float background[3], const ViewRecord& view,
                    const Transform3& objectToCamera,
                    const Transform3& cameraToObject, float colourScale, FSamplerStuff& sampler, objet* shownObject,
                    bool directShading);

} // namespace vn::e3d
