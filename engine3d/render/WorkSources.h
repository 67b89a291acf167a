// The work lights of a render in camera space: the directional lights of the "Solid" and
// "Realistic" modes, built by the render tree from the universe's work lighting before it picks
// the flat shading pass or the work-lighting shader. Each light is kept as its unit direction
// towards the light (each component repeated in four lanes), its intensity (the length of the
// stored vector, four lanes) and the raw vector, so that shading works four samples at a time.
#pragma once

#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

struct WorkSources {
    int32_t count = 0;
    Vect4* directions = nullptr;    // three per light: x, y, z each in four lanes
    Vect4* intensities = nullptr;   // one per light, four lanes
    Vect4* rawVectors = nullptr;    // one per light (x, y, z; the fourth float unused)
    float ambient = 0;
    float saturation = 0;

    // Camera-space vectors (direction towards the light times its intensity). A vector of length
    // 0 keeps the zero direction and intensity 0. With count < 1 the arrays are still allocated.
    void init(const Vect4* vectors, int32_t lightCount, float ambientLevel, float saturationLevel);
    void release();

    const Vect4* direction(int32_t light) const { return directions + 3 * light; }
};

} // namespace vn::e3d
