// Texture parameterizers: a solid-texture component's wave parameter t of a point. Eight
// shared kinds, looked up by name ignoring ASCII case ("ParaX", "ParaY", "ParaZ" the
// coordinate; "PerpX", "PerpY", "PerpZ" the distance from that axis; "FromOrg" the distance
// from the origin; "None" zero); an unknown name gives the first. Arrays are 16-byte aligned
// and padded to four.
#pragma once

#include "engine3d/Node.h"

namespace vn::e3d {

class Parameterizer : public Node {
public:
    virtual bool isNull() const { return false; }
    // Writes t for every point (count rounded up to four).
    virtual void evaluate(const float* xs, const float* ys, const float* zs, int count, float* out) const = 0;
};

Parameterizer* findParameterizer(const char* name);
// The registry in its order (filled on first use).
const NodeList& parameterizers();

} // namespace vn::e3d
