// View volumes: the part of camera space (x right, y up, z forward) that one tile of a picture
// sees. A perspective view sees a truncated pyramid with its apex at the eye, an orthographic one
// a box with sides parallel to z; both are five planes with their normals pointing inwards: the
// near plane, then the sides through the window edges y = y1, x = x0, y = y0, x = x1. Every test
// takes a plane mask (bit i for plane i), so that a caller that already knows a box to be inside
// some planes never tests them again.
#pragma once

#include "engine3d/render/visibility/ClipPlane.h"

#include <cstdint>
#include <ostream>

namespace vn::e3d {

class ClipPolyhedron;

inline constexpr int kViewVolumePlanes = 5;

struct ClipSegment {
    Vect4 from;
    Vect4 to;
};

class ViewVolume {
public:
    virtual ~ViewVolume() = default;
    // Called after a polyhedron was clipped; nothing by default.
    virtual void adjustClippedPolyhedron(ClipPolyhedron& polyhedron) {}
    // A few words naming the planes of the mask.
    virtual void describe(std::ostream& out, int mask) const = 0;

    int allPlanes() const { return (1 << planeCount) - 1; }
    // The planes of the mask that the point is not strictly inside.
    int outsideMask(const Vect4& point, int mask) const;
    // Clears the bit of every plane of the mask that all n points are strictly inside.
    void narrowMask(const float* xs, const float* ys, const float* zs, int n, int& mask) const;
    // True when some plane of the mask has none of the n points strictly inside.
    bool rejects(const float* xs, const float* ys, const float* zs, int n, int mask) const;
    // Clips the polygon by each plane of the mask in order; false when nothing is left. The
    // result is left in `polygon`; `clipped` tells whether a plane removed a vertex.
    bool clipPolygon(ClipPolygon& polygon, int mask, bool& clipped);
    // Moves an end outside a plane of the mask onto the plane; false when both ends are outside
    // one plane.
    bool clipSegment(ClipSegment& segment, int mask) const;
    // Clips the polyhedron by each plane of the mask; false as soon as nothing is left.
    bool clipPolyhedron(ClipPolyhedron& polyhedron, int mask);

    ClipPlane planes[kViewVolumePlanes];
    int planeCount = kViewVolumePlanes;
    ClipPolygon clipBuffer;                 // the second buffer of polygon clipping
    uint8_t insideFlags[kMaxClipVertices] = {};
};

class TruncatedPyramidViewVolume : public ViewVolume {
public:
    // The pyramid from the apex through the window at depth windowDepth, cut at z = nearDistance.
    TruncatedPyramidViewVolume(const Vect4& apex, const Window2& window, float windowDepth, float nearDistance);
    // Raises every vertex depth to at least the near distance.
    void adjustClippedPolyhedron(ClipPolyhedron& polyhedron) override;
    // "front ", "back ", "top ", "left ", "bottom ", "right " for bits 0 to 5 of the mask.
    void describe(std::ostream& out, int mask) const override;

    float nearDistance;
};

class BoxViewVolume : public ViewVolume {
public:
    // The box over the window from z = nearDistance on.
    BoxViewVolume(const Window2& window, float nearDistance);
    void describe(std::ostream& out, int mask) const override;
};

} // namespace vn::e3d
