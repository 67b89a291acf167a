#include "components/scene3d/commands/PictureOutline.h"

#include <algorithm>
#include <cmath>

namespace vn {

namespace {

// Pairs reduced to their hull once this many wait.
constexpr std::size_t kReduceAt = std::size_t(1) << 16;
constexpr int kHalvings = 60;

double cross(const std::array<double, 2>& o, const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

} // namespace

void PictureOutline::add(double across, double up, double depth)
{
    const double at[2] = {across, up};
    for (int axis = 0; axis < 2; ++axis) {
        if (m_count == 0 || at[axis] < m_low[axis])
            m_low[axis] = at[axis];
        if (m_count == 0 || at[axis] > m_high[axis])
            m_high[axis] = at[axis];
        m_pairs[axis].push_back({at[axis], depth});
        if (m_pairs[axis].size() - m_hullSize[axis] >= kReduceAt)
            reduce(axis);
    }
    m_nearestDepth = m_count == 0 ? depth : std::min(m_nearestDepth, depth);
    ++m_count;
}

void PictureOutline::reduce(int axis)
{
    // The convex hull by the monotone chain.
    std::vector<Pair>& pairs = m_pairs[axis];
    if (m_hullSize[axis] == pairs.size())
        return;
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    if (pairs.size() > 2) {
        std::vector<Pair> hull(2 * pairs.size());
        std::size_t k = 0;
        for (const Pair& p : pairs) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
                --k;
            hull[k++] = p;
        }
        for (std::size_t i = pairs.size() - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], pairs[i]) <= 0)
                --k;
            hull[k++] = pairs[i];
        }
        hull.resize(k - 1);
        pairs = std::move(hull);
    }
    m_hullSize[axis] = pairs.size();
}

void PictureOutline::spread(int axis, double aim, double standDepth, double& low, double& high)
{
    low = HUGE_VAL;
    high = -HUGE_VAL;
    for (const Pair& p : m_pairs[axis]) {
        const double seen = (p[0] - aim) / (p[1] - standDepth);
        low = std::min(low, seen);
        high = std::max(high, seen);
    }
}

double PictureOutline::centredAim(int axis, double standDepth)
{
    // The picture's middle moves against the aim: halve the range between the points' extent.
    double from = m_low[axis], to = m_high[axis];
    for (int i = 0; i < kHalvings && from < to; ++i) {
        const double aim = (from + to) / 2;
        double low, high;
        spread(axis, aim, standDepth, low, high);
        (low + high > 0 ? from : to) = aim;
    }
    return (from + to) / 2;
}

double PictureOutline::pictureSize(double standDepth)
{
    double size = 0;
    for (int axis = 0; axis < 2; ++axis) {
        double low, high;
        spread(axis, centredAim(axis, standDepth), standDepth, low, high);
        size = std::max(size, high - low);
    }
    return size;
}

std::array<double, 3> PictureOutline::perspectiveStand(double size, double nearest)
{
    for (int axis = 0; axis < 2; ++axis)
        reduce(axis);
    // Never at or behind the nearest point.
    double near = std::min(nearest, m_nearestDepth - 1e-9 * std::max(1.0, std::fabs(m_nearestDepth)));
    if (m_count > 0 && size > 0 && pictureSize(near) > size) {
        // The picture shrinks as the stand moves back: find a far enough stand, then halve.
        const double reach = std::max({m_high[0] - m_low[0], m_high[1] - m_low[1], 1e-30});
        double far = near - reach / size;
        for (int i = 0; i < 200 && pictureSize(far) > size; ++i)
            far = near - 2 * (near - far);
        for (int i = 0; i < kHalvings; ++i) {
            const double depth = (near + far) / 2;
            (pictureSize(depth) > size ? near : far) = depth;
        }
        near = far;
    }
    return {centredAim(0, near), centredAim(1, near), near};
}

} // namespace vn
