#include "engine3d/render/shading/LightingBunch.h"

#include "engine3d/Material.h"
#include "engine3d/OneShotHeap.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/visibility/InterpolationFrame.h"
#include "engine3d/render/visibility/MZBLeaf.h"
#include "engine3d/render/shading/MaterialColour.h"
#include "engine3d/render/visibility/VisiSolver.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The four lanes' reciprocal square roots (hardware estimate, not refined).
void rsqrt4(const float* in, float* out) { _mm_store_ps(out, _mm_rsqrt_ps(_mm_load_ps(in))); }

// min(max(v, 0), clamp) converted with the current rounding mode; NaN gives 0.
uint8_t colourByte(float v, float clamp)
{
    const __m128 x = _mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_setzero_ps()), _mm_set_ss(clamp));
    return uint8_t(_mm_cvtss_si32(x));
}

float fogShare(float distance, float fogFactor) { return std::min(distance * fogFactor, 1.0f); }

} // namespace

ShadingMaterial ShadingMaterial::of(const Material* material)
{
    ShadingMaterial out;
    if (!material)
        return out;
    out.diffuse = std::max(finiteOr(material->diffuseReflectance, 0), 0.0f);
    out.specular = std::clamp(finiteOr(material->specularReflectance, 0), 0.0f, 1.0f);
    out.specuFaceColor = std::clamp(finiteOr(material->specuFaceColor, 0), 0.0f, 1.0f);
    out.sharpness = std::clamp(finiteOr(material->highlightSharpness, 0), 0.0f, 1e6f);
    out.transparency = std::clamp(finiteOr(material->transparency, 0), 0.0f, 1.0f);
    out.edgeFactor = std::clamp(finiteOr(material->transpaEdgesFactor, 0.5f), 0.0f, 1.0f);
    out.luminosity = std::max(finiteOr(material->luminosity, 0), 0.0f);
    return out;
}

LightingBunch::LightingBunch(OneShotHeap& arena, int samples) : capacity((samples + 3) & ~3)
{
    float** arrays[] = {&albedo[0],       &albedo[1],       &albedo[2],       &position[0],     &position[1],
                        &position[2],     &normal[0],       &normal[1],       &normal[2],       &eye[0],
                        &eye[1],          &eye[2],          &distance,        &keptNormal[0],   &keptNormal[1],
                        &keptNormal[2],   &lightDepth,      &contribution[0], &contribution[1], &contribution[2],
                        &accumulator[0],  &accumulator[1],  &accumulator[2],  &texture[0],      &texture[1],
                        &texture[2]};
    for (float** array : arrays) {
        *array = arenaArray<float>(arena, capacity);
        std::fill(*array, *array + capacity, 0.0f);
    }
}

void LightingBunch::fill(const SampleChunk& samples, const ObjectRecord& object, const Transform3& camera,
                         const ViewRecord& view, float saturation, float fogFactor, bool eyeVectors, bool keepNormals,
                         bool bounds, bool* texturePositionsWritten)
{
    if (texturePositionsWritten)
        *texturePositionsWritten = false;
    chunk = &samples;
    record = &object;
    threshold = saturation * 0.005f;
    outputs = samples.outputs;
    transmission = samples.transmission;
    material = object.shading.material;
    values = ShadingMaterial::of(material);
    count = std::min(samples.count, capacity);
    transparent = values.transparency >= kTransparencyThreshold;
    highlight = object.highlight != 0;
    whiteSpecular = (1 - values.specuFaceColor) * values.specular;
    colouredSpecular = values.specuFaceColor * values.specular;
    const int32_t padded = paddedCount();

    // Positions on the faces' planes and their normals; padding lanes repeat sample 0.
    const bool orthographic = view.orthographic != 0;
    const float focal = view.focal;
    const float inverseScale = orthographic ? 1 / view.focal : 0.0f;
    for (int32_t i = 0; i < padded; ++i) {
        const int32_t j = i < count ? i : 0;
        const SampledFace* face = samples.faces[j];
        const float a = face->plane[0], b = face->plane[1], c = face->plane[2], d = face->plane[3];
        if (!orthographic) {
            const float x = samples.x[j], y = samples.y[j];
            float s = -d / (a * x + b * y + c * focal);
            if (!std::isfinite(s))
                s = 1;
            position[0][i] = s * x;
            position[1][i] = s * y;
            position[2][i] = s * focal;
        } else {
            const float x = samples.x[j] * inverseScale, y = samples.y[j] * inverseScale;
            float z = -(a * x + b * y + d) / c;
            if (!std::isfinite(z))
                z = 1;
            position[0][i] = x;
            position[1][i] = y;
            position[2][i] = z;
        }
        const float lengthSquared = a * a + b * b + c * c;
        const float r = lengthSquared > 0 ? 1 / std::sqrt(lengthSquared) : 0;
        normal[0][i] = a * r;
        normal[1][i] = b * r;
        normal[2][i] = c * r;
    }
    if (eyeVectors && orthographic) {
        // The eye lies at the far negative end of the view direction.
        for (int32_t i = 0; i < padded; ++i) {
            eye[0][i] = 0;
            eye[1][i] = 0;
            eye[2][i] = -1;
            distance[i] = position[2][i];
        }
    } else if (eyeVectors) {
        for (int32_t g = 0; g < padded; g += 4) {
            alignas(16) float squares[4], r[4];
            for (int k = 0; k < 4; ++k) {
                const float px = position[0][g + k], py = position[1][g + k], pz = position[2][g + k];
                squares[k] = std::max(px * px + py * py + pz * pz, 1e-30f);
            }
            rsqrt4(squares, r);
            for (int k = 0; k < 4; ++k) {
                eye[0][g + k] = -position[0][g + k] * r[k];
                eye[1][g + k] = -position[1][g + k] * r[k];
                eye[2][g + k] = -position[2][g + k] * r[k];
                distance[g + k] = 1 / r[k];
            }
        }
    }
    if (samples.positions) {
        // Position records: the point in the shown object's frame and its camera depth, stored
        // past the cache since the frame reads them only once the tile is shaded.
        for (int32_t i = 0; i < count; ++i) {
            float* out = samples.positions[i];
            if (!out)
                continue;
            const Vect4 w = camera.apply({position[0][i], position[1][i], position[2][i], 0});
            _mm_stream_ps(out, _mm_setr_ps(w.x, w.y, w.z, position[2][i]));
        }
        _mm_sfence();
        if (texturePositionsWritten)
            *texturePositionsWritten = true;
    }
    if (material && (material->texture || material->bumpsTexture || material->picture)) {
        object.shading.cameraToTexture.applyToArrays(position[0], position[1], position[2], padded, texture[0],
                                                     texture[1], texture[2]);
        for (int c = 0; c < 3; ++c)
            for (int32_t i = 0; i < padded; ++i)
                texture[c][i] = clampedTextureCoordinate(texture[c][i]);
    }
    if (object.smoothing) {
        for (int32_t i = 0; i < padded; ++i) {
            const int32_t j = i < count ? i : 0;
            const InterpolationFrame* frame = samples.faces[j]->frame;
            if (!frame)
                continue;
            const Vect4 n = frame->normalAt({position[0][i], position[1][i], position[2][i], position[2][i]});
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
                continue;
            normal[0][i] = n.x;
            normal[1][i] = n.y;
            normal[2][i] = n.z;
        }
    }
    if (keepNormals)
        for (int c = 0; c < 3; ++c)
            std::copy(normal[c], normal[c] + padded, keptNormal[c]);
    albedoFor(material, object.colour, texture, albedo, padded);
    for (int c = 0; c < 3; ++c)
        for (int32_t i = 0; i < padded; ++i)
            albedo[c][i] = std::max(finiteOr(albedo[c][i], 0), 0.0f);
    eyeVectorsValid = eyeVectors;
    if (bounds)
        computeBounds(eyeVectors);
    if (transmission) {
        const float a = values.edgeFactor * values.transparency;
        writeTransmission(a, values.transparency - a, eyeVectors ? fogFactor : 0);
    }
}

void LightingBunch::writeTransmission(float a, float b, float fogFactor)
{
    if (!transmission)
        return;
    for (int32_t i = 0; i < count; ++i) {
        float g = 1;
        if (eyeVectorsValid)
            g = std::min(finiteOr(std::fabs(normal[0][i] * eye[0][i] + normal[1][i] * eye[1][i] +
                                            normal[2][i] * eye[2][i]), 1), 1.0f);
        const float h = 1 - (1 - g) * (1 - g);
        const float t = a + b * h;
        const float q = fogFactor >= 1e-12f ? fogShare(distance[i], fogFactor) : 0;
        uint8_t* out = transmission + 3 * i;
        for (int c = 0; c < 3; ++c) {
            float v = t * albedo[2 - c][i];
            if (fogFactor >= 1e-12f)
                v = v * (1 - q) + q;
            v = std::clamp(finiteOr(v, 0) * 255.99f, 0.0f, 255.99f);
            out[c] = uint8_t(int32_t(v));
        }
    }
}

void LightingBunch::writePlain(const float* red, const float* green, const float* blue, float scale,
                               float clamp) const
{
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* out = outputs[i];
        if (!out)
            continue;
        out[0] = colourByte(blue[i] * scale, clamp);
        out[1] = colourByte(green[i] * scale, clamp);
        out[2] = colourByte(red[i] * scale, clamp);
    }
}

void LightingBunch::writeFog(float fogFactor, const float fogColour[3], const float* red, const float* green,
                             const float* blue, float scale, float clamp) const
{
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* out = outputs[i];
        if (!out)
            continue;
        const float q = fogShare(distance[i], fogFactor);
        out[0] = colourByte((blue[i] + (fogColour[2] - blue[i]) * q) * scale, clamp);
        out[1] = colourByte((green[i] + (fogColour[1] - green[i]) * q) * scale, clamp);
        out[2] = colourByte((red[i] + (fogColour[0] - red[i]) * q) * scale, clamp);
    }
}

void LightingBunch::writeAccumulators(float scale, float clamp) const
{
    writePlain(accumulator[0], accumulator[1], accumulator[2], scale, clamp);
}

void LightingBunch::writeAccumulatorsFog(float fogFactor, const float fogColour[3], float scale, float clamp) const
{
    writeFog(fogFactor, fogColour, accumulator[0], accumulator[1], accumulator[2], scale, clamp);
}

void LightingBunch::setAccumulators(const float* red, const float* green, const float* blue)
{
    const int32_t padded = paddedCount();
    std::copy(red, red + padded, accumulator[0]);
    std::copy(green, green + padded, accumulator[1]);
    std::copy(blue, blue + padded, accumulator[2]);
}

void LightingBunch::computeBounds(bool eyeVectors)
{
    const int32_t padded = paddedCount();
    for (int axis = 0; axis < 3; ++axis) {
        float low = 1e20f, high = -1e20f, nLow = 1e20f, nHigh = -1e20f, eLow = 1e20f, eHigh = -1e20f;
        float albedoHigh = -1e20f;
        for (int32_t i = 0; i < padded; ++i) {
            low = std::min(low, position[axis][i]);
            high = std::max(high, position[axis][i]);
            nLow = std::min(nLow, normal[axis][i]);
            nHigh = std::max(nHigh, normal[axis][i]);
            if (eyeVectors) {
                eLow = std::min(eLow, eye[axis][i]);
                eHigh = std::max(eHigh, eye[axis][i]);
            }
            albedoHigh = std::max(albedoHigh, albedo[axis][i]);
        }
        box[2 * axis] = low;
        box[2 * axis + 1] = high;
        normalRange[2 * axis] = nLow;
        normalRange[2 * axis + 1] = nHigh;
        if (eyeVectors) {
            eyeRange[2 * axis] = eLow;
            eyeRange[2 * axis + 1] = eHigh;
        }
        maxAlbedo[axis] = albedoHigh;
    }
    computeSphere();
}

void LightingBunch::computeSphere()
{
    for (int axis = 0; axis < 3; ++axis)
        sphere[axis] = (box[2 * axis] + box[2 * axis + 1]) * 0.5f;
    sphere[3] = 0;
    float greatest = 0;
    for (int32_t i = 0; i < paddedCount(); ++i) {
        const float dx = position[0][i] - sphere[0], dy = position[1][i] - sphere[1], dz = position[2][i] - sphere[2];
        greatest = std::max(greatest, dx * dx + dy * dy + dz * dz);
    }
    sphere[4] = std::sqrt(greatest);
}

} // namespace vn::e3d
