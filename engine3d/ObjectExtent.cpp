// What an object shows, as a ball: the fit of the 3D view frames it. The ball's centre is the
// middle of the box that holds the shape's vertices and the balls of the parts, its radius the
// farthest any of them reaches from that centre. A part's ball is its object's ball moved by the
// part's placement, so turning a part does not make the ball grow, however deep parts nest.
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vn::e3d {

namespace {

struct Reach {
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

    bool isEmpty() const { return low[0] > high[0]; }
    void add(double x, double y, double z, double radius)
    {
        const double at[3] = {x, y, z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], at[axis] - radius);
            high[axis] = std::max(high[axis], at[axis] + radius);
        }
    }
};

double distance(double x, double y, double z, const double centre[3])
{
    const double dx = x - centre[0], dy = y - centre[1], dz = z - centre[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

BoundingSphere objet::extent()
{
    ensureLoaded();
    if (extentComputed)
        return extentBall;
    std::vector<BoundingSphere> balls;
    Reach reach;
    for (SO* part : NodesOf<SO>(parts)) {
        if (!part->shownObject)
            continue;
        const BoundingSphere ball = part->shownObject->extent().movedBy(part->upToDatePlacement());
        if (ball.isEmpty())
            continue;
        balls.push_back(ball);
        reach.add(ball.centre.x, ball.centre.y, ball.centre.z, ball.radius);
    }
    const ShapeVertex* vertices = shape ? shape->firstVertex : nullptr;
    for (const ShapeVertex* v = vertices; v; v = v->next)
        reach.add(v->x, v->y, v->z, 0);
    BoundingSphere out;
    if (!reach.isEmpty()) {
        double centre[3];
        for (int axis = 0; axis < 3; ++axis)
            centre[axis] = (reach.low[axis] + reach.high[axis]) / 2;
        double radius = 0;
        for (const BoundingSphere& ball : balls)
            radius = std::max(radius, distance(ball.centre.x, ball.centre.y, ball.centre.z, centre) + ball.radius);
        for (const ShapeVertex* v = vertices; v; v = v->next)
            radius = std::max(radius, distance(v->x, v->y, v->z, centre));
        out = {{float(centre[0]), float(centre[1]), float(centre[2])}, float(radius)};
        if (double(out.radius) < radius)
            out.radius = std::nextafter(out.radius, HUGE_VALF);
    }
    extentBall = out;
    extentComputed = true;
    return out;
}

} // namespace vn::e3d
