// The lamp entries of a render: one record per lamp and share, made by the render tree from the
// lamps below the shown object (in the shown object's space) and turned by the realistic shader
// into point and spot lights, with or without shadows.
#pragma once

#include "engine3d/Node.h"
#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

class LightSource;

class SpotLight : public Node {
public:
    Vect4 position;               // the lamp frame's translation, w = 0
    Vect4 colour;                 // lamp colour x intensity x share, w = 0
    float range = 0;              // scaled by the lamp's placement
    float attenuation[3] = {0, 0, 0};   // Attenuation2, Attenuation1, Attenuation0
    const LightSource* parameters = nullptr;   // the aperture is read from it
    Transform3 frame = kIdentityTransform;     // the lamp part's frame
    uint8_t shadow = 0;
    uint8_t spot = 0;
};

} // namespace vn::e3d
