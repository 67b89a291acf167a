#include "ui/Drawing2D.h"

#include "ui/GdiHelpers.h"
#include "ui/GdiSelectGuard.h"

#include <algorithm>

namespace vn {

void PolyLine2D::addPoint(int32_t x, int32_t y)
{
    pts.append(makeObj<Point2D>(int16_t(x), int16_t(y)));
}

void PolyLine2D::draw(plat::DeviceContext& dc) const
{
    bool first = true;
    for (Point2D* point : pts) {
        if (first)
            dc.moveTo(point->x(), point->y());
        else
            dc.lineTo(point->x(), point->y());
        first = false;
    }
}

void ArrowR::draw(int32_t slope, int32_t height, plat::DeviceContext& dc) const
{
    // 64-bit sums: far-off tips and large slopes stay exact until the context saturates them.
    const int64_t x0 = int64_t(m_x) - int64_t(slope) * (int64_t(height) + 1);
    auto row = [&](int64_t y, int64_t length) {
        dc.moveTo(plat::Point{int32_t(x0), int32_t(y)});
        dc.lineTo(plat::Point{int32_t(x0 + length), int32_t(y)});
    };
    // Only the rows the clip lets through are visited, so a huge height costs no time.
    const plat::Rect clip = dc.clipBox();
    const int64_t upperTop = int64_t(m_y) - height;
    for (int64_t k = std::max<int64_t>(0, clip.top - upperTop); k < height && upperTop + k < clip.bottom; ++k)
        row(upperTop + k, int64_t(slope) * (k + 1));
    for (int64_t k = std::max<int64_t>(0, clip.top - int64_t(m_y)); k <= height && int64_t(m_y) + k < clip.bottom; ++k)
        row(int64_t(m_y) + k, int64_t(slope) * (int64_t(height) + 1 - k));
}

void Drawing2D::addPolyLine(const Ref<PolyLine2D>& polyLine) { polyLines.append(polyLine); }

void Drawing2D::addArrow(const Ref<ArrowR>& arrow) { arrows.append(arrow); }

void Drawing2D::draw(const Col24& lineColor, const Col24& arrowColor, int32_t lineWidth, int32_t arrowSlope,
                     int32_t arrowHeight, plat::DeviceContext& dc) const
{
    {
        GdiSelectGuard pen(dc, plat::Pen::solid(toColorRef(lineColor), lineWidth));
        for (PolyLine2D* polyLine : polyLines)
            polyLine->draw(dc);
        for (HLine* line : hLines) {
            dc.moveTo(line->x(), line->y());
            dc.lineTo(int32_t(line->x()) + line->length(), line->y());
        }
    }
    GdiSelectGuard pen(dc, plat::Pen::solid(toColorRef(arrowColor), 0));
    for (ArrowR* arrow : arrows)
        arrow->draw(arrowSlope, arrowHeight, dc);
}

} // namespace vn
