#include "engine3d/render/WorkSources.h"

#include "engine3d/AlignedMemory.h"

#include <cmath>

namespace vn::e3d {

namespace {

Vect4 lanes(float v) { return {v, v, v, v}; }

} // namespace

void WorkSources::init(const Vect4* vectors, int32_t lightCount, float ambientLevel, float saturationLevel)
{
    count = lightCount;
    ambient = ambientLevel;
    saturation = saturationLevel;
    const std::size_t n = std::size_t(lightCount > 0 ? lightCount : 0);
    directions = static_cast<Vect4*>(alignedAlloc16(n * 48 + 16));
    intensities = static_cast<Vect4*>(alignedAlloc16(n * 16 + 16));
    rawVectors = static_cast<Vect4*>(alignedAlloc16(n * 16 + 16));
    if (!directions || !intensities || !rawVectors) {
        release();
        count = 0;
        return;
    }
    for (int32_t i = 0; i < lightCount; ++i) {
        const Vect4& v = vectors[i];
        const long double x = v.x, y = v.y, z = v.z;
        const float length = float(std::sqrt(x * x + y * y + z * z));
        float dx = v.x, dy = v.y, dz = v.z;
        if (length > 0) {
            const float inverse = 1 / length;
            dx *= inverse;
            dy *= inverse;
            dz *= inverse;
        }
        directions[3 * i] = lanes(dx);
        directions[3 * i + 1] = lanes(dy);
        directions[3 * i + 2] = lanes(dz);
        intensities[i] = lanes(length);
        rawVectors[i].x = v.x;
        rawVectors[i].y = v.y;
        rawVectors[i].z = v.z;
    }
}

void WorkSources::release()
{
    alignedFree(directions);
    alignedFree(intensities);
    alignedFree(rawVectors);
    directions = intensities = rawVectors = nullptr;
}

} // namespace vn::e3d
