#include "engine3d/render/visibility/ViewVolume.h"

#include "engine3d/render/visibility/ClipPolyhedron.h"

namespace vn::e3d {

namespace {

Vect4 point(float x, float y, float z) { return {x, y, z, 0}; }

} // namespace

// ---- tests -------------------------------------------------------------------------------

int ViewVolume::outsideMask(const Vect4& p, int mask) const
{
    int outside = 0;
    for (int i = 0; i < planeCount; ++i)
        if ((mask & (1 << i)) && !planes[i].isInside(p))
            outside |= 1 << i;
    return outside;
}

void ViewVolume::narrowMask(const float* xs, const float* ys, const float* zs, int n, int& mask) const
{
    for (int i = 0; i < planeCount; ++i) {
        if (!(mask & (1 << i)))
            continue;
        bool allInside = true;
        for (int k = 0; k < n && allInside; ++k)
            allInside = planes[i].valueAt(xs[k], ys[k], zs[k]) > 0;
        if (allInside)
            mask &= ~(1 << i);
    }
}

bool ViewVolume::rejects(const float* xs, const float* ys, const float* zs, int n, int mask) const
{
    if (n <= 0)
        return false;
    for (int i = 0; i < planeCount; ++i)
        if ((mask & (1 << i)) && !planes[i].anyInside(xs, ys, zs, n))
            return true;
    return false;
}

// ---- clipping ----------------------------------------------------------------------------

bool ViewVolume::clipPolygon(ClipPolygon& polygon, int mask, bool& clipped)
{
    clipped = false;
    ClipPolygon* current = &polygon;
    ClipPolygon* other = &clipBuffer;
    for (int i = 0; i < planeCount; ++i) {
        if (!(mask & (1 << i)))
            continue;
        ClipResult result;
        const bool kept = planes[i].clipPolygon(*current, *other, insideFlags, result);
        if (!result.clipped)
            continue;
        clipped = true;
        if (!kept)
            return false;
        ClipPolygon* done = other;
        other = current;
        current = done;
    }
    if (current != &polygon)
        polygon.copyFrom(*current);
    return true;
}

bool ViewVolume::clipSegment(ClipSegment& segment, int mask) const
{
    for (int i = 0; i < planeCount; ++i) {
        if (!(mask & (1 << i)))
            continue;
        const bool fromInside = planes[i].isInside(segment.from);
        const bool toInside = planes[i].isInside(segment.to);
        if (!fromInside && !toInside)
            return false;
        if (!fromInside)
            segment.from = planes[i].crossing(segment.from, segment.to);
        else if (!toInside)
            segment.to = planes[i].crossing(segment.to, segment.from);
    }
    return true;
}

bool ViewVolume::clipPolyhedron(ClipPolyhedron& polyhedron, int mask)
{
    for (int i = 0; i < planeCount; ++i)
        if ((mask & (1 << i)) && !polyhedron.clipByPlane(planes[i]))
            return false;
    adjustClippedPolyhedron(polyhedron);
    return true;
}

// ---- the two kinds -----------------------------------------------------------------------

TruncatedPyramidViewVolume::TruncatedPyramidViewVolume(const Vect4& apex, const Window2& window, float windowDepth,
                                                       float near)
    : nearDistance(near)
{
    const float a = window.xmin, b = window.xmax, c = window.ymin, e = window.ymax, f = windowDepth;
    planes[0] = ClipPlane::fromPoints(point(a, c, near), point(b, c, near), point(b, e, near));
    planes[1] = ClipPlane::fromPoints(apex, point(b, e, f), point(a, e, f));
    planes[2] = ClipPlane::fromPoints(apex, point(a, e, f), point(a, c, f));
    planes[3] = ClipPlane::fromPoints(apex, point(a, c, f), point(b, c, f));
    planes[4] = ClipPlane::fromPoints(apex, point(b, c, f), point(b, e, f));
}

void TruncatedPyramidViewVolume::adjustClippedPolyhedron(ClipPolyhedron& polyhedron)
{
    polyhedron.raiseZ(nearDistance);
}

void TruncatedPyramidViewVolume::describe(std::ostream& out, int mask) const
{
    static const char* const kWords[] = {"front ", "back ", "top ", "left ", "bottom ", "right "};
    for (int i = 0; i < 6; ++i)
        if (mask & (1 << i))
            out << kWords[i];
    out << "";
}

BoxViewVolume::BoxViewVolume(const Window2& window, float near)
{
    const float a = window.xmin, b = window.xmax, c = window.ymin, e = window.ymax;
    planes[0] = ClipPlane::fromPoints(point(a, c, near), point(b, c, near), point(b, e, near));
    planes[1] = ClipPlane::fromPoints(point(a, e, 0), point(b, e, 0), point(b, e, 1));
    planes[2] = ClipPlane::fromPoints(point(a, c, 0), point(a, e, 0), point(a, e, 1));
    planes[3] = ClipPlane::fromPoints(point(b, c, 0), point(a, c, 0), point(a, c, 1));
    planes[4] = ClipPlane::fromPoints(point(b, e, 0), point(b, c, 0), point(b, c, 1));
}

void BoxViewVolume::describe(std::ostream& out, int) const { out << "not implemented yet !"; }

} // namespace vn::e3d
