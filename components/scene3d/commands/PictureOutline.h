// What a set of points shows in a picture taken along the depth axis: the points in the view's
// axes (across, up, depth) are kept as their two outlines that a picture can see, the convex
// hulls of their (across, depth) and (up, depth) pairs, so that any number of points reduces to
// the few that can lie at the picture's edge. The view fit frames an object by them: in
// orthographic projection by the points' extent across and up, in perspective by where an
// observer must stand for the picture to span a given size, centred.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace vn {

class PictureOutline {
public:
    void add(double across, double up, double depth);
    bool isEmpty() const { return m_count == 0; }
    // The extent of the points along across (0) or up (1).
    double low(int axis) const { return m_low[axis]; }
    double high(int axis) const { return m_high[axis]; }

    // Where an observer looking along depth stands (across, up, depth in the view's axes) so
    // that the points' picture, in units of the projection factor (a point at x across and d in
    // front shows at x / d), is centred and its larger side spans `size`: as near as that asks,
    // but never nearer than the depth `nearest` (a smaller picture then).
    std::array<double, 3> perspectiveStand(double size, double nearest);

private:
    using Pair = std::array<double, 2>;   // (across or up, depth)
    // Keeps only the hull of the pairs of one axis.
    void reduce(int axis);
    // The lowest and highest of (x - aim) / (depth - standDepth) over the hull of the axis.
    void spread(int axis, double aim, double standDepth, double& low, double& high);
    // The aim along the axis that centres the picture seen from the stand's depth.
    double centredAim(int axis, double standDepth);
    // The larger side of the centred picture seen from the stand's depth.
    double pictureSize(double standDepth);

    std::vector<Pair> m_pairs[2];
    std::size_t m_hullSize[2] = {0, 0};   // the first pairs are a hull already
    double m_low[2] = {0, 0};
    double m_high[2] = {0, 0};
    double m_nearestDepth = 0;
    std::size_t m_count = 0;
};

} // namespace vn
