// The raised-cosine low-pass filter from which the picture reconstruction kernels are built.
// Filters are one-variable functions of the renderer (Function, FallOffFunctions.h).
#pragma once

#include "engine3d/procedural/FallOffFunctions.h"

namespace vn::e3d {

class Filter : public Function {
public:
    virtual float radius() const = 0;
};

class LowPassFilter : public Filter {
public:
    // Radians per unit of distance.
    virtual float angularScale() const = 0;
};

// (cos(|x| pi / R) + 1) / 2 within the radius R, 0 outside.
class RaisedCosineFilter : public LowPassFilter {
public:
    explicit RaisedCosineFilter(float filterRadius);

    float value(float x) const override;
    float radius() const override { return m_radius; }
    float angularScale() const override { return m_piOverRadius; }

private:
    float m_radius;
    float m_piOverRadius;
};

} // namespace vn::e3d
