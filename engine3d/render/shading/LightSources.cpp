#include "engine3d/render/shading/LightSources.h"

#include "engine3d/OneShotHeap.h"
#include "engine3d/render/shading/LightingBunch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vn::e3d {

namespace {

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

float acosApproximation(float c)
{
    c = std::clamp(c, -1.0f, 1.0f);
    return std::sqrt(1 - c) * arcCosinePolynomial(c);
}

// The greatest of the four products of two ranges' ends.
float greatestProduct(float lowA, float highA, float lowB, float highB)
{
    return std::max(std::max(lowA * lowB, lowA * highB), std::max(highA * lowB, highA * highB));
}

template <class Light>
Light* newLight(OneShotHeap& arena)
{
    return new (arenaAllocate(arena, sizeof(Light), alignof(Light) > 16 ? alignof(Light) : 16)) Light();
}

} // namespace

float arcCosinePolynomial(float c) { return ((-0.0187293f * c + 0.0742610f) * c - 0.2121144f) * c + 1.5707288f; }

float specularLobe(float c, float sharpness)
{
    const float p = arcCosinePolynomial(c);
    const float t2 = (1 - c) * p * p;
    const float x = -(sharpness * sharpness) * t2;
    return std::max(1 + x + x * x * 0.5f + x * x * x * (1.0f / 6.0f), 0.0f);
}

bool LightTerms::reaches(const LightingBunch& bunch) const
{
    const float dx = position[0] - bunch.sphere[0], dy = position[1] - bunch.sphere[1],
                dz = position[2] - bunch.sphere[2];
    const float radii = range + bunch.sphere[4];
    return dx * dx + dy * dy + dz * dz <= radii * radii;
}

BunchAllowance testBunch(const LightTerms& light, const LightingBunch& bunch)
{
    BunchAllowance allowed;
    float lo[3], hi[3];
    float minSquare = 0, maxSquare = 0;
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = light.position[axis] - bunch.box[2 * axis + 1];
        hi[axis] = light.position[axis] - bunch.box[2 * axis];
        const float a = lo[axis] * lo[axis], b = hi[axis] * hi[axis];
        if ((lo[axis] < 0) == (hi[axis] < 0))
            minSquare += std::min(a, b);
        maxSquare += std::max(a, b);
    }
    const float dmin = std::sqrt(minSquare), dmax = std::sqrt(maxSquare);
    const float closeness = std::max((light.range - dmin) * light.inverseRange, 0.0f);
    float bound = (light.attenuation[0] * closeness + light.attenuation[1]) * closeness + light.attenuation[2];
    // The unit light vector's component ranges over the box.
    float lLo[3], lHi[3];
    for (int axis = 0; axis < 3; ++axis) {
        if (dmin < 1e-20f) {
            lLo[axis] = -1;
            lHi[axis] = 1;
            continue;
        }
        const float candidates[4] = {lo[axis] / dmin, lo[axis] / dmax, hi[axis] / dmin, hi[axis] / dmax};
        lLo[axis] = std::max(*std::min_element(candidates, candidates + 4), -1.0f);
        lHi[axis] = std::min(*std::max_element(candidates, candidates + 4), 1.0f);
    }
    float diffuseBound = 0;
    for (int axis = 0; axis < 3; ++axis)
        diffuseBound +=
            greatestProduct(bunch.normalRange[2 * axis], bunch.normalRange[2 * axis + 1], lLo[axis], lHi[axis]);
    diffuseBound = std::min(diffuseBound, 1.0f);
    float specularBound = 0;
    if (bunch.eyeVectorsValid) {
        float sum = 0, leastSquare = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float hLo = lLo[axis] + bunch.eyeRange[2 * axis], hHi = lHi[axis] + bunch.eyeRange[2 * axis + 1];
            sum += greatestProduct(bunch.normalRange[2 * axis], bunch.normalRange[2 * axis + 1], hLo, hHi);
            if ((hLo < 0) == (hHi < 0))
                leastSquare += std::min(hLo * hLo, hHi * hHi);
        }
        float cosine = 0;
        if (sum > 0)
            cosine = leastSquare > 1e-12f ? std::min(sum / std::sqrt(leastSquare), 1.0f) : 1.0f;
        specularBound = specularLobe(cosine, bunch.values.sharpness);
    }
    const float colourBound = 0.33f * bunch.maxAlbedo[0] * light.colour[0] +
                              0.44f * bunch.maxAlbedo[1] * light.colour[1] +
                              0.23f * bunch.maxAlbedo[2] * light.colour[2];
    if (light.spot) {
        float axisBound = 0;
        for (int axis = 0; axis < 3; ++axis)
            axisBound += std::max(lLo[axis] * light.axis[axis], lHi[axis] * light.axis[axis]);
        const float cone = 1 - acosApproximation(std::min(axisBound, 1.0f)) * light.coneFactor;
        if (!(cone > 0))
            return allowed;
        bound *= cone;
    }
    const float threshold = bunch.threshold;
    allowed.specular = bunch.eyeVectorsValid &&
                       threshold <= bound * specularBound *
                                        (bunch.whiteSpecular * light.luminance + bunch.colouredSpecular * colourBound);
    allowed.diffuse = threshold <= diffuseBound * bound * bunch.values.diffuse * colourBound;
    return allowed;
}

void lightContributions(const LightTerms& light, const LightingBunch& bunch, BunchAllowance allowed, float* red,
                        float* green, float* blue, bool add)
{
    // Each sample passes the bunch test's threshold on its own as well, and a sample beyond the
    // light's range gets nothing: what a sample receives does not depend on the samples it was
    // bunched with, so pictures do not depend on the tile grid (nor on the number of workers).
    const bool specular = allowed.specular && bunch.eyeVectorsValid;
    const float diffuseReflectance = allowed.diffuse ? bunch.values.diffuse : 0.0f;
    const float threshold = bunch.threshold;
    const int32_t padded = bunch.paddedCount();
    float* out[3] = {red, green, blue};
    for (int32_t i = 0; i < padded; ++i) {
        const float lx = light.position[0] - bunch.position[0][i];
        const float ly = light.position[1] - bunch.position[1][i];
        const float lz = light.position[2] - bunch.position[2][i];
        const float d = std::sqrt(lx * lx + ly * ly + lz * lz);
        const float inverse = d > 1e-30f ? 1 / d : 0.0f;
        const float ux = lx * inverse, uy = ly * inverse, uz = lz * inverse;
        const float z = std::max((light.range - d) * light.inverseRange, 0.0f);
        float attenuation = std::max((light.attenuation[0] * z + light.attenuation[1]) * z + light.attenuation[2], 0.0f);
        if (light.spot) {
            const float c = ux * light.axis[0] + uy * light.axis[1] + uz * light.axis[2];
            attenuation *= std::max(1 - acosApproximation(c) * light.coneFactor, 0.0f);
        }
        if (!(d <= light.range))
            attenuation = 0;
        const float colourBound = 0.33f * bunch.albedo[0][i] * light.colour[0] +
                                  0.44f * bunch.albedo[1][i] * light.colour[1] +
                                  0.23f * bunch.albedo[2][i] * light.colour[2];
        const float nx = bunch.normal[0][i], ny = bunch.normal[1][i], nz = bunch.normal[2][i];
        const float cosine = nx * ux + ny * uy + nz * uz;
        float diffuse = 0;
        if (threshold <= cosine * attenuation * diffuseReflectance * colourBound)
            diffuse = diffuseReflectance * std::max(cosine, 0.0f);
        float white = 0;
        if (specular) {
            const float hx = ux + bunch.eye[0][i], hy = uy + bunch.eye[1][i], hz = uz + bunch.eye[2][i];
            const float length = std::sqrt(hx * hx + hy * hy + hz * hz);
            const float c = length > 1e-30f ? std::clamp((nx * hx + ny * hy + nz * hz) / length, 0.0f, 1.0f) : 0.0f;
            const float lobe = specularLobe(c, bunch.values.sharpness);
            if (threshold <= attenuation * lobe *
                                 (bunch.whiteSpecular * light.luminance + bunch.colouredSpecular * colourBound)) {
                diffuse += bunch.colouredSpecular * lobe;
                white = bunch.whiteSpecular * lobe;
            }
        }
        for (int c = 0; c < 3; ++c) {
            const float value = light.colour[c] * attenuation * (bunch.albedo[c][i] * diffuse + white);
            out[c][i] = add ? out[c][i] + value : value;
        }
    }
}

void SimpleLight::lightBunch(LightingBunch& bunch, float* red, float* green, float* blue)
{
    const BunchAllowance allowed = testBunch(terms, bunch);
    if (allowed.any())
        lightContributions(terms, bunch, allowed, red, green, blue, true);
}

const Matrix3 kCubeFaceRotations[6] = {
    {{{0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}}},  {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}}},
    {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}},  {{{0, 1, 0, 0}, {0, 0, 1, 0}, {-1, 0, 0, 0}}},
    {{{-1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}}}, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}}},
};

void buildLight(OneShotHeap& arena, const LampRecord& entry, const Transform3& viewTransform, FSamplerStuff* sampler,
                SimpleLight*& simpleLights, ShadowLight*& shadowLights)
{
    LightTerms terms;
    const Vect4 camera = viewTransform.apply(entry.position);
    terms.position[0] = camera.x;
    terms.position[1] = camera.y;
    terms.position[2] = camera.z;
    // A hostile entry (range 0 or less, colours below 0, non-finite values) lights nothing
    // rather than dividing by zero.
    terms.range = std::max(finiteOr(entry.range, 0), 1e-20f);
    terms.inverseRange = 1 / terms.range;
    terms.attenuation[0] = finiteOr(entry.attenuation2, 0);
    terms.attenuation[1] = finiteOr(entry.attenuation1, 0);
    terms.attenuation[2] = finiteOr(entry.attenuation0, 0);
    const float colour[3] = {entry.colour.x, entry.colour.y, entry.colour.z};
    for (int c = 0; c < 3; ++c)
        terms.colour[c] = std::clamp(finiteOr(colour[c], 0), 0.0f, 1e20f);
    terms.luminance = 0.33f * terms.colour[0] + 0.44f * terms.colour[1] + 0.23f * terms.colour[2];
    terms.spot = entry.spot != 0;
    if (terms.spot) {
        const float aperture = finiteOr(entry.aperture, 0);
        terms.coneFactor = aperture > 1e-6f ? 1 / (0.5f * aperture) : 1e6f;
        const Matrix3 rotation = viewTransform.r.times(entry.frame.r);
        const Vect4 a = rotation.apply({0, 0, -1, 0});
        const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        const float inverse = length > 0 ? 1 / length : 1.0f;
        terms.axis[0] = a.x * inverse;
        terms.axis[1] = a.y * inverse;
        terms.axis[2] = a.z * inverse;
    }
    if (!entry.shadow) {
        SimpleLight* light = terms.spot ? static_cast<SimpleLight*>(newLight<SimpleSpotLight>(arena))
                                        : static_cast<SimpleLight*>(newLight<SimplePointLight>(arena));
        light->terms = terms;
        light->next = simpleLights;
        simpleLights = light;
        return;
    }
    ShadowLight* light = nullptr;
    if (terms.spot) {
        auto* spot = newLight<ShadowSpotLight>(arena);
        Transform3::inverse(entry.frame, &spot->lightView);
        Transform3 lampToCamera;
        lampToCamera.compose(entry.frame, viewTransform);
        Transform3::inverse(lampToCamera, &spot->cameraToLamp);
        light = spot;
    } else {
        auto* point = newLight<ShadowPointLight>(arena);
        Transform3 shifted = viewTransform;
        shifted.t.x -= camera.x;
        shifted.t.y -= camera.y;
        shifted.t.z -= camera.z;
        for (int f = 0; f < 6; ++f) {
            Transform3 rotation = kIdentityTransform;
            rotation.r = kCubeFaceRotations[f];
            point->faceViews[f].compose(shifted, rotation);
        }
        light = point;
    }
    light->terms = terms;
    light->sampler = sampler;
    light->next = shadowLights;
    shadowLights = light;
}

} // namespace vn::e3d
