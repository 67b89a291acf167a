#include "engine3d/render/shading/MaterialColour.h"

#include "core/ColorTables.h"
#include "engine3d/ColorMap.h"
#include "engine3d/DPicture.h"
#include "engine3d/Material.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/TruePicture.h"
#include "engine3d/render/shading/LightingBunch.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// The current rounding mode (round down in the render) applied to a coordinate, saturated to
// 16 bits; NaN gives the lowest value, which lies outside every picture.
int32_t toInt16(float v)
{
    if (!(v >= -32768.0f))
        return -32768;
    if (v > 32767.0f)
        return 32767;
    return _mm_cvtss_si32(_mm_set_ss(v));
}

int32_t floorInt(float v) { return toInt16(std::floor(v)); }

void pixelColour(const TruePicture& picture, int32_t x, int32_t y, float rgb[3])
{
    const uint8_t* p = picture.row(y) + 3 * x;
    rgb[0] = byteToUnit[p[2]];
    rgb[1] = byteToUnit[p[1]];
    rgb[2] = byteToUnit[p[0]];
}

void insideOrOutside(const TruePicture& picture, int32_t x, int32_t y, const float outside[3], float rgb[3])
{
    if (x >= 0 && x < picture.width && y >= 0 && y < picture.height)
        pixelColour(picture, x, y, rgb);
    else
        std::copy(outside, outside + 3, rgb);
}

void blend(const float c00[3], const float c10[3], const float c01[3], const float c11[3], float fx, float fy,
           float* const out[3], int i)
{
    for (int c = 0; c < 3; ++c) {
        const float low = c00[c] + (c10[c] - c00[c]) * fx;
        const float high = c01[c] + (c11[c] - c01[c]) * fx;
        out[c][i] = low + (high - low) * fy;
    }
}

// c wrapped into [0, tile) with the exact reciprocal, then kept within 0..last.
int32_t wrapped(float c, float tile, float inverseTile, int32_t last)
{
    const float inTile = c - std::floor(c * inverseTile) * tile;
    return std::clamp(floorInt(inTile), 0, last);
}

} // namespace

float clampedTextureCoordinate(float v)
{
    if (!(v == v))
        return 0;
    return std::clamp(v, -kTextureLimit, kTextureLimit);
}

void albedoFor(const Material* material, const TovColor* colour, float* const texture[3], float* const out[3],
               int count)
{
    if (material && material->picture && pictureColour(*material, texture, out, count))
        return;
    if (material && material->texture) {
        solidColour(*material, colour, texture, out, count);
        return;
    }
    const float rgb[3] = {colour ? colour->red : 1.0f, colour ? colour->green : 1.0f, colour ? colour->blue : 1.0f};
    for (int c = 0; c < 3; ++c)
        std::fill(out[c], out[c] + count, rgb[c]);
}

void solidColour(const Material& material, const TovColor* colour, float* const texture[3], float* const out[3],
                 int count)
{
    alignas(16) float values[kChunkCapacity];
    std::fill(values, values + count, 0.0f);
    material.texture->evaluate(texture[0], texture[1], texture[2], count, values);
    for (int i = 0; i < count; ++i)
        values[i] = std::clamp(values[i] == values[i] ? values[i] : 0.0f, 0.0f, 1.0f);
    if (material.colorMap) {
        material.colorMap->evaluate(values, colour, out[0], out[1], out[2], count);
        return;
    }
    for (int c = 0; c < 3; ++c)
        std::copy(values, values + count, out[c]);
}

bool pictureColour(const Material& material, float* const texture[3], float* const out[3], int count)
{
    TruePicture* picture = material.picture->pixels();
    if (!picture || !material.picProjectionType)
        return false;
    alignas(16) float us[kChunkCapacity], vs[kChunkCapacity];
    material.picProjectionType->project(texture[0], texture[1], texture[2], us, vs, count);
    if (material.picTurbulence) {
        alignas(16) float du[kChunkCapacity], dv[kChunkCapacity];
        const Vect3 frequencies{material.picTurbulenceFrequencies[0], material.picTurbulenceFrequencies[1],
                                material.picTurbulenceFrequencies[2]};
        material.picTurbulence->evaluatePair(texture[0], texture[1], texture[2], frequencies, count, du, dv);
        for (int i = 0; i < count; ++i) {
            us[i] += du[i] * material.picTurbulenceRatio;
            vs[i] += dv[i] * material.picTurbulenceRatio;
        }
    }
    if (material.picReplication)
        pictureLookupTiled(*picture, us, vs, count, material.picInterpolation, material.picScaleInverse,
                           material.picTilesDims.width, material.picTilesDims.height, out);
    else {
        static const float white[3] = {1, 1, 1};
        pictureLookup(*picture, us, vs, count, material.picInterpolation, material.picScaleInverse, white, out);
    }
    return true;
}

void pictureLookup(const TruePicture& picture, const float* us, const float* vs, int count, bool bilinear,
                   const float scale[2], const float outside[3], float* const out[3])
{
    for (int i = 0; i < count; ++i) {
        const float x = us[i] * scale[0] + picture.halfWidth;
        const float y = vs[i] * scale[1] + picture.halfHeight;
        float c00[3];
        if (!bilinear) {
            insideOrOutside(picture, floorInt(x), floorInt(y), outside, c00);
            for (int c = 0; c < 3; ++c)
                out[c][i] = c00[c];
            continue;
        }
        const int32_t x0 = floorInt(x), y0 = floorInt(y);
        float fx = x - float(x0), fy = y - float(y0);
        if (!(fx >= 0 && fx <= 1))
            fx = 0;
        if (!(fy >= 0 && fy <= 1))
            fy = 0;
        float c10[3], c01[3], c11[3];
        insideOrOutside(picture, x0, y0, outside, c00);
        insideOrOutside(picture, x0 + 1, y0, outside, c10);
        insideOrOutside(picture, x0, y0 + 1, outside, c01);
        insideOrOutside(picture, x0 + 1, y0 + 1, outside, c11);
        blend(c00, c10, c01, c11, fx, fy, out, i);
    }
}

void pictureLookupTiled(const TruePicture& picture, const float* us, const float* vs, int count, bool bilinear,
                        const float scale[2], int tileWidth, int tileHeight, float* const out[3])
{
    const float tw = float(std::max(tileWidth, 1)), th = float(std::max(tileHeight, 1));
    const float inverseW = 1 / tw, inverseH = 1 / th;
    for (int i = 0; i < count; ++i) {
        const float u = clampedTextureCoordinate(us[i] * scale[0]);
        const float v = clampedTextureCoordinate(vs[i] * scale[1]);
        const int32_t x0 = wrapped(u, tw, inverseW, picture.widthMinus1);
        const int32_t y0 = wrapped(v, th, inverseH, picture.heightMinus1);
        float c00[3];
        pixelColour(picture, x0, y0, c00);
        if (!bilinear) {
            for (int c = 0; c < 3; ++c)
                out[c][i] = c00[c];
            continue;
        }
        const float fx = u - std::floor(u), fy = v - std::floor(v);
        const int32_t x1 = wrapped(u + 1, tw, inverseW, picture.widthMinus1);
        const int32_t y1 = wrapped(v + 1, th, inverseH, picture.heightMinus1);
        float c10[3], c01[3], c11[3];
        pixelColour(picture, x1, y0, c10);
        pixelColour(picture, x0, y1, c01);
        pixelColour(picture, x1, y1, c11);
        blend(c00, c10, c01, c11, fx, fy, out, i);
    }
}

} // namespace vn::e3d
