// The shadow passes of the lights that cast shadows: collecting the samples a light would
// noticeably light, drawing the scene from the light into a tree of them, and lighting those that
// no opaque face hides, filtered by the transparent faces between.
#include "engine3d/Material.h"
#include "engine3d/OneShotHeap.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/visibility/InterpolationFrame.h"
#include "engine3d/render/shading/LightSources.h"
#include "engine3d/render/shading/LightingBunch.h"
#include "engine3d/render/shading/MaterialColour.h"
#include "engine3d/render/visibility/VisiSolver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace vn::e3d {

namespace {

// The focal length of every light view.
constexpr float kLightFocal = 100.0f;

SampleList* newSampleList(OneShotHeap& arena) { return new (arenaAllocate(arena, sizeof(SampleList))) SampleList(); }

float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The light reaching through the transparent faces of a sample's list: each face's
// transmission at the point where the light ray (u, v, focal) crosses it, times its colour there.
void filterThroughLayers(const TransparentHit* hit, float u, float v, float contribution[3])
{
    const float ray[3] = {u, v, kLightFocal};
    for (; hit; hit = hit->next) {
        const SampledFace* face = hit->face;
        if (!face)
            continue;
        const float crossing = face->plane[0] * ray[0] + face->plane[1] * ray[1] + face->plane[2] * ray[2];
        if (!(std::fabs(crossing) > 1e-30f))
            continue;
        const float s = -face->plane[3] / crossing;
        const Vect4 point{ray[0] * s, ray[1] * s, ray[2] * s, ray[2] * s};
        float normal[3] = {face->plane[0], face->plane[1], face->plane[2]};
        if (face->frame) {
            const Vect4 n = face->frame->normalAt(point);
            if (std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) {
                normal[0] = n.x;
                normal[1] = n.y;
                normal[2] = n.z;
            }
        }
        const float normalLength = std::sqrt(dot3(normal, normal));
        const float pointLength = std::sqrt(point.x * point.x + point.y * point.y + point.z * point.z);
        float cosine = 1;
        if (normalLength > 0 && pointLength > 0)
            cosine = std::min(std::fabs(normal[0] * point.x + normal[1] * point.y + normal[2] * point.z) /
                                  (normalLength * pointLength),
                              1.0f);
        const auto* object = reinterpret_cast<const ObjectRecord*>(face->ownerVisible);
        const ShadingMaterial values = ShadingMaterial::of(object ? object->shading.material : nullptr);
        const float t = values.transparency, edge = t * values.edgeFactor;
        const float tau = edge + (t - edge) * (1 - (1 - cosine) * (1 - cosine));
        // The face's colour at the crossing point.
        alignas(16) float tx[4], ty[4], tz[4], red[4], green[4], blue[4];
        const Vect4 textured = object ? object->shading.cameraToTexture.apply(point) : point;
        for (int k = 0; k < 4; ++k) {
            tx[k] = clampedTextureCoordinate(textured.x);
            ty[k] = clampedTextureCoordinate(textured.y);
            tz[k] = clampedTextureCoordinate(textured.z);
        }
        float* const texture[3] = {tx, ty, tz};
        float* const colour[3] = {red, green, blue};
        albedoFor(object ? object->shading.material : nullptr, object ? object->colour : nullptr, texture, colour, 4);
        for (int c = 0; c < 3; ++c)
            contribution[c] *= std::max(std::isfinite(colour[c][0]) ? colour[c][0] : 0.0f, 0.0f) * tau;
    }
}

// Lights the samples of the tree that the light reaches.
void lightReachedSamples(MZBNode* root)
{
    forEachSampleSet(root, [](const SampleSet& set) {
        for (int32_t i = 0; i < set.count; ++i) {
            const SampleBackRef* ref = set.leaf->backReference(i);
            if (!ref || !ref->object)
                continue;
            auto* bunch = static_cast<LightingBunch*>(ref->object);
            const int32_t index = ref->index;
            float contribution[3] = {bunch->contribution[0][index], bunch->contribution[1][index],
                                     bunch->contribution[2][index]};
            if (set.hasTransparency && set.transparency[i])
                filterThroughLayers(set.transparency[i], set.x[i], set.y[i], contribution);
            for (int c = 0; c < 3; ++c)
                bunch->accumulator[c][index] += contribution[c];
        }
    });
}

} // namespace

template <class Place>
void ShadowLight::collectWith(LightingBunch& bunch, Place place)
{
    const BunchAllowance allowed = testBunch(terms, bunch);
    if (!allowed.any())
        return;
    lightContributions(terms, bunch, allowed, bunch.contribution[0], bunch.contribution[1], bunch.contribution[2],
                       false);
    for (int32_t i = 0; i < bunch.count; ++i) {
        const float luminance = 0.33f * bunch.contribution[0][i] + 0.44f * bunch.contribution[1][i] +
                                0.23f * bunch.contribution[2][i];
        if (!(luminance >= bunch.threshold))
            continue;
        float moved[3];
        float toLight = 0;
        for (int c = 0; c < 3; ++c) {
            const float d = terms.position[c] - bunch.position[c][i];
            toLight += d * d;
        }
        const float shift = 0.0015f * std::sqrt(toLight);
        for (int c = 0; c < 3; ++c)
            moved[c] = bunch.position[c][i] + bunch.keptNormal[c][i] * shift;
        place(moved, i);
    }
}

void ShadowLight::pushSample(SampleList& view, LightingBunch& bunch, int32_t index, float u, float v, float depth,
                             OneShotHeap& collectArena, OneShotHeap& deltaArena)
{
    if (!std::isfinite(u) || !std::isfinite(v) || !std::isfinite(depth))
        return;
    bunch.lightDepth[index] = depth;
    auto* ref = new (arenaAllocate(deltaArena, sizeof(SampleBackRef))) SampleBackRef();
    ref->object = &bunch;
    ref->index = index;
    ref->depths = bunch.lightDepth;
    auto* point = new (arenaAllocate(collectArena, sizeof(SamplePoint))) SamplePoint();
    point->x = u;
    point->y = v;
    point->ref = ref;
    view.push(point);
}

void ShadowLight::runView(OneShotPool& pool, objet* root, const Transform3& camera, SampleList& samples,
                          OneShotHeap& hsr1, OneShotHeap& hsr2, OneShotHeap& hsr3)
{
    if (samples.count == 0 || !sampler)
        return;
    float rectangle[4] = {0, 0, 0, 0};
    MZBNode* tree = buildSampleTree(hsr1, hsr2, samples, SampleLeafKind::DepthFromReference, rectangle);
    const ViewRecord view{kLightFocal, -kLightFocal, 0};
    VisiSolverOptions options;
    options.skipLamps = true;
    options.transparency = true;
    std::unique_ptr<VisiSolver> solver(createVisiSolver(pool, tree, hsr3, root, nullptr, view, camera,
                                                        terms.range * 1e-6f, options, rectangle, *sampler, nullptr));
    solver->nearestDepth();
    lightReachedSamples(tree);
}

void ShadowPointLight::startPass(OneShotHeap& collectArena)
{
    for (SampleList*& face : faces)
        face = newSampleList(collectArena);
}

void ShadowPointLight::collect(LightingBunch& bunch, OneShotHeap& collectArena, OneShotHeap& deltaArena)
{
    collectWith(bunch, [&](const float moved[3], int32_t index) {
        const float v[3] = {moved[0] - terms.position[0], moved[1] - terms.position[1], moved[2] - terms.position[2]};
        const float ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
        int face;
        float dominant;
        if (ax >= ay && ax >= az) {
            face = v[0] >= 0 ? 0 : 3;
            dominant = ax;
        } else if (ay >= az) {
            face = v[1] >= 0 ? 1 : 4;
            dominant = ay;
        } else {
            face = v[2] >= 0 ? 2 : 5;
            dominant = az;
        }
        if (!(dominant > 0))
            return;
        const Matrix3& rows = kCubeFaceRotations[face];
        const float w = kLightFocal / dominant;
        const float u = (rows.m[0][0] * v[0] + rows.m[0][1] * v[1] + rows.m[0][2] * v[2]) * w;
        const float t = (rows.m[1][0] * v[0] + rows.m[1][1] * v[1] + rows.m[1][2] * v[2]) * w;
        pushSample(*faces[face], bunch, index, u, t, -w, collectArena, deltaArena);
    });
}

void ShadowPointLight::finishPass(OneShotPool& pool, objet* root, OneShotHeap& hsr1, OneShotHeap& hsr2,
                                  OneShotHeap& hsr3, OneShotHeap&)
{
    for (int f = 0; f < 6; ++f)
        if (faces[f])
            runView(pool, root, faceViews[f], *faces[f], hsr1, hsr2, hsr3);
}

void ShadowSpotLight::startPass(OneShotHeap& collectArena) { view = newSampleList(collectArena); }

void ShadowSpotLight::collect(LightingBunch& bunch, OneShotHeap& collectArena, OneShotHeap& deltaArena)
{
    collectWith(bunch, [&](const float moved[3], int32_t index) {
        const Vect4 lamp = cameraToLamp.apply({moved[0], moved[1], moved[2], 0});
        if (!(lamp.z > 1e-30f))
            return;
        const float w = kLightFocal / lamp.z;
        pushSample(*view, bunch, index, lamp.x * w, lamp.y * w, -w, collectArena, deltaArena);
    });
}

void ShadowSpotLight::finishPass(OneShotPool& pool, objet* root, OneShotHeap& hsr1, OneShotHeap& hsr2,
                                 OneShotHeap& hsr3, OneShotHeap&)
{
    if (view)
        runView(pool, root, lightView, *view, hsr1, hsr2, hsr3);
}

} // namespace vn::e3d
