// The work lights of one region render in camera space, as the solid and realistic work-lighting
// shadings read them: per light its unit direction towards the light and its intensity, each
// repeated in four lanes, and the raw vector; the ambient and saturation levels of the universe's
// work lighting. The render tree builds it (init) before it shades a tile and releases it after.
#pragma once

#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

struct WorkSources {
    // Copies the levels and fills the arrays from `count` camera-space vectors (direction
    // towards the light times its intensity). The arrays are allocated even without lights.
    void init(const Vect4* lightVectors, int lightCount, float ambientLevel, float saturationLevel);
    void release();

    int32_t count = 0;
    float* directions = nullptr;   // per light x, y, z of the unit direction, each in four lanes
    float* intensities = nullptr;  // per light the vector's length in four lanes
    float* vectors = nullptr;      // per light the raw x, y, z (the fourth float is not written)
    float ambient = 0;
    float saturation = 1;
};

} // namespace vn::e3d
