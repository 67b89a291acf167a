#include "engine3d/render/shading/WorkSources.h"

#include "core/FatalLog.h"
#include "engine3d/AlignedMemory.h"

#include <cmath>
#include <cstddef>

namespace vn::e3d {

void WorkSources::init(const Vect4* lightVectors, int lightCount, float ambientLevel, float saturationLevel)
{
    count = lightCount;
    ambient = ambientLevel;
    saturation = saturationLevel;
    const std::size_t n = std::size_t(lightCount > 0 ? lightCount : 0);
    directions = static_cast<float*>(alignedAlloc16(n * 48 + 16));
    intensities = static_cast<float*>(alignedAlloc16(n * 16 + 16));
    vectors = static_cast<float*>(alignedAlloc16(n * 16 + 16));
    if (!directions || !intensities || !vectors) {
        fatalLog("WorkSources::init : out of memory, the work lights are left out");
        release();
        count = 0;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vect4& v = lightVectors[i];
        const float length = float(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
        const float inverse = length > 0 ? 1 / length : 1;
        const float unit[3] = {v.x * inverse, v.y * inverse, v.z * inverse};
        for (int axis = 0; axis < 3; ++axis)
            for (int lane = 0; lane < 4; ++lane)
                directions[i * 12 + std::size_t(axis) * 4 + std::size_t(lane)] = unit[axis];
        for (int lane = 0; lane < 4; ++lane)
            intensities[i * 4 + std::size_t(lane)] = length;
        vectors[i * 4] = v.x;
        vectors[i * 4 + 1] = v.y;
        vectors[i * 4 + 2] = v.z;
    }
}

void WorkSources::release()
{
    alignedFree(directions);
    alignedFree(intensities);
    alignedFree(vectors);
    directions = intensities = vectors = nullptr;
}

} // namespace vn::e3d
