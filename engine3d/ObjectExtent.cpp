// What an object draws, as a ball (objet::extent): its centre is the middle of the box of the
// object's drawn points (DrawnPoints.h), its radius the farthest of them from that centre. Taken
// from the points as they are drawn, nested, turned and scaled parts count as they stand, and
// the ball never grows by nesting.
#include "engine3d/DrawnPoints.h"

#include "engine3d/Limits.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vn::e3d {

namespace {

// p -> m p + t, in double precision.
struct Placement {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};

    // This placement after the part's own: the part's points into this placement's frame.
    Placement then(const Transform3& part) const
    {
        Placement out;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                out.m[r][c] = m[r][0] * part.r.m[0][c] + m[r][1] * part.r.m[1][c] + m[r][2] * part.r.m[2][c];
            out.t[r] = m[r][0] * part.t.x + m[r][1] * part.t.y + m[r][2] * part.t.z + t[r];
        }
        return out;
    }
    void apply(double x, double y, double z, double out[3]) const
    {
        for (int r = 0; r < 3; ++r)
            out[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + t[r];
    }
};

bool drawable(const double p[3])
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(p[axis]) <= kMaxDrawnCoordinate))
            return false;
    return true;
}

// A part draws nothing when its placement flattens two axes or more, or it is scaled to the
// smallest a part takes.
bool drawsNothing(const SO& part, const Transform3& placement)
{
    if (part.scale <= kSmallestPartScale)
        return true;
    int flat = 0;
    for (int c = 0; c < 3; ++c)
        flat += placement.r.m[0][c] == 0 && placement.r.m[1][c] == 0 && placement.r.m[2][c] == 0;
    return flat >= 2;
}

} // namespace

void visitDrawnPoints(objet& top, const std::function<void(const double point[3])>& visit)
{
    struct Step {
        objet* object;
        Placement placement;
    };
    std::vector<Step> pending{{&top, Placement{}}};
    int64_t instances = 0;
    double at[3];
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        objet& object = *step.object;
        object.ensureLoaded();
        if (object.shape)
            for (const ShapeVertex* v = object.shape->firstVertex; v; v = v->next) {
                step.placement.apply(v->x, v->y, v->z, at);
                if (drawable(at))
                    visit(at);
            }
        for (SO* part : NodesOf<SO>(object.parts)) {
            objet* shown = part->shownObject;
            if (!shown)
                continue;
            const Transform3& local = part->upToDatePlacement();
            if (drawsNothing(*part, local))
                continue;
            const Placement placement = step.placement.then(local);
            if (++instances <= kMaxRenderInstances) {
                pending.push_back({shown, placement});
                continue;
            }
            if (!shown->computed)
                shown->computeBounds();
            const BoundingBox& box = shown->bounds;
            for (int corner = 0; corner < 8; ++corner) {
                placement.apply(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                corner & 4 ? box.max.z : box.min.z, at);
                if (drawable(at))
                    visit(at);
            }
        }
    }
}

BoundingSphere objet::extent()
{
    ensureLoaded();
    if (extentComputed)
        return extentBall;
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    visitDrawnPoints(*this, [&](const double p[3]) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    });
    BoundingSphere out;
    if (low[0] <= high[0]) {
        double centre[3];
        for (int axis = 0; axis < 3; ++axis)
            centre[axis] = (low[axis] + high[axis]) / 2;
        double farthest = 0;
        visitDrawnPoints(*this, [&](const double p[3]) {
            const double dx = p[0] - centre[0], dy = p[1] - centre[1], dz = p[2] - centre[2];
            farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
        });
        const double radius = std::sqrt(farthest);
        out = {{float(centre[0]), float(centre[1]), float(centre[2])}, float(radius)};
        if (double(out.radius) < radius)
            out.radius = std::nextafter(out.radius, HUGE_VALF);
    }
    extentBall = out;
    extentComputed = true;
    return out;
}

} // namespace vn::e3d
