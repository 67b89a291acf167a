#include "ui/Regions.h"

#include "ui/GdiHelpers.h"
#include "ui/GdiSelectGuard.h"

#include <cmath>
#include <vector>

namespace vn {

int16_t roundToInt16(float v)
{
    const double rounded = std::floor(double(v) + 0.5);
    if (std::isnan(rounded))
        return 0;
    if (rounded <= INT16_MIN)
        return INT16_MIN;
    if (rounded >= INT16_MAX)
        return INT16_MAX;
    return int16_t(rounded);
}

bool PolyRegion::contains(float x, float y) const
{
    Polygon polygon;
    for (IPoint* point : points) {
        if (polygon.count == Polygon::kMaxPoints)
            break;
        polygon.points[polygon.count++] = point->getPos();
    }
    return Polygon::contains(polygon, {x, y});
}

RegionBounds PolyRegion::getBounds() const
{
    RegionBounds bounds{1e20f, 1e20f, -1e20f, -1e20f};
    for (IPoint* point : points) {
        const FloatPoint p = point->getPos();
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return bounds;
}

void PolyRegion::draw(const Col24& color, float scale, plat::DeviceContext& dc) const
{
    std::vector<plat::Point> corners;
    for (IPoint* point : points) {
        const FloatPoint p = point->getPos();
        corners.push_back({roundToInt16(p.x * scale), roundToInt16(p.y * scale)});
    }
    if (corners.empty())
        return;
    {
        GdiSelectGuard pen(dc, plat::Pen::solid(toColorRef(color)));
        dc.moveTo(corners.front());
        for (size_t i = 1; i < corners.size(); ++i)
            dc.lineTo(corners[i]);
        dc.lineTo(corners.front());
    }
    const RegionBounds bounds = getBounds();
    plat::Rect box{roundToInt16(bounds.left * scale), roundToInt16(bounds.top * scale),
                   roundToInt16(bounds.right * scale), roundToInt16(bounds.bottom * scale)};
    const Str text = name.get();
    dc.drawText(text.c_str(), box,
                plat::textFormat::center | plat::textFormat::verticalCenter | plat::textFormat::singleLine |
                    plat::textFormat::noClip);
}

} // namespace vn
