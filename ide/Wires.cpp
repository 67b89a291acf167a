#include "ide/Wires.h"

#include "core/Connection.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Vandrel.h"
#include "ide/ProcessorView.h"
#include "platform/gui/Window.h"
#include "tokens/IdeTokens.h"
#include "ui/Drawing2D.h"

#include <algorithm>

namespace vn {

int32_t WireMetrics::pads() const { return std::max(padsLength, 2 * (arrowLength() + width) + 2); }

WireMetrics wireMetricsOf(const Ref<Obj>& wiringStyle)
{
    WireMetrics metrics;
    if (auto* style = dynamic_cast<IWiringStyle*>(wiringStyle.get())) {
        metrics.width = style->conWidth();
        metrics.arrowHeight = style->arrowsHeight();
        metrics.arrowSlope = style->arrowsSlope();
        metrics.padsLength = style->padsLength();
    }
    return metrics;
}

void avoidBox(const WireBox& box, bool horizontal, WireRoute& route)
{
    if (route.count <= 3)
        return;
    auto outcode = [&box](const WirePoint& point) {
        int code = 0;
        if (point.x < box.x)
            code |= 1;
        else if (point.x >= box.x + box.width)
            code |= 2;
        if (point.y < box.y)
            code |= 4;
        else if (point.y >= box.y + box.height)
            code |= 8;
        return code;
    };
    WirePoint* p = route.points;
    for (int i = 1; i <= route.count - 3; ++i) {
        if (outcode(p[i]) & outcode(p[i + 1]))
            continue;
        const bool isHorizontal = p[i].x != p[i + 1].x;
        if (isHorizontal != horizontal)
            continue;
        auto c = [horizontal](const WirePoint& point) { return horizontal ? point.y : point.x; };
        const int32_t lo = horizontal ? box.y : box.x;
        const int32_t extent = horizontal ? box.height : box.width;
        const int64_t d1 = int64_t(c(p[i])) - c(p[i - 1]);
        const int64_t d2 = int64_t(c(p[i + 1])) - c(p[i + 2]);
        int32_t moved;
        if (d1 * d2 > 0)
            moved = c(p[i]) < c(p[i - 1]) ? lo : lo + extent - 1;
        else
            moved = c(p[i + 1]) < c(p[i + 2]) ? lo : lo + extent - 1;
        for (int k : {i, i + 1}) {
            if (horizontal)
                p[k].y = moved;
            else
                p[k].x = moved;
        }
    }
}

WireRoute addWireObstacles(const WireBox& source, const WireBox& target, WirePoint from, WirePoint to)
{
    const int32_t clearance = std::min({source.width, target.width, source.height, target.height}) / 2;
    const int32_t pad = 1;
    WireRoute route;
    if (to.x > from.x) {
        route.points[0] = from;
        route.points[1] = {from.x + pad, from.y};
        route.points[2] = {from.x + pad, to.y};
        route.points[3] = to;
        route.count = 4;
    } else {
        const int32_t gap = from.y - to.y;
        const int32_t row = gap > 0 ? from.y - std::max(gap / 2, clearance) : from.y + std::max(-gap / 2, clearance);
        route.points[0] = from;
        route.points[1] = {from.x + pad, from.y};
        route.points[2] = {from.x + pad, row};
        route.points[3] = {to.x - pad, row};
        route.points[4] = {to.x - pad, to.y};
        route.points[5] = to;
        route.count = 6;
    }
    auto grown = [](const WireBox& box, int by) {
        return WireBox{int16_t(box.x - by), int16_t(box.y - by), int16_t(box.width + 2 * by), int16_t(box.height + 2 * by)};
    };
    avoidBox(grown(source, 2), true, route);
    avoidBox(source, false, route);
    avoidBox(grown(target, 1), true, route);
    avoidBox(target, false, route);
    return route;
}

void buildWirePolyline(const WireBox& source, const WireBox& target, WirePoint start, WirePoint end, int32_t startPad,
                       int32_t endPad, const Ref<PolyLine2D>& polyLine)
{
    const WirePoint from{int16_t(start.x + startPad), int16_t(start.y)};
    const WirePoint to{int16_t(end.x - endPad), int16_t(end.y)};
    const WireRoute route = addWireObstacles(source, target, from, to);
    polyLine->addPoint(start.x, start.y);
    for (int i = 0; i < route.count; ++i)
        polyLine->addPoint(route.points[i].x, route.points[i].y);
    polyLine->addPoint(end.x, end.y);
}

void addArrowAt(WirePoint tip, const Ref<Drawing2D>& drawing) { drawing->addArrow(makeObj<ArrowR>(tip.x, tip.y)); }

namespace {

WireBox boxAround(const plat::Rect& rect, plat::Point origin, int32_t margin)
{
    return WireBox{int16_t(rect.left - origin.x - margin), int16_t(rect.top - origin.y - margin),
                   int16_t(rect.width() + 2 * margin), int16_t(rect.height() + 2 * margin)};
}

} // namespace

void ProcessorView::buildWires(const Ref<Obj>& wiringStyle, plat::Point origin, const Ref<Drawing2D>& drawing)
{
    if (!processor || !outputLabels || (owner && !owner->isVisible()))
        return;
    const WireMetrics metrics = wireMetricsOf(wiringStyle);
    const int32_t arrow = metrics.arrowLength();
    const int32_t spacing = metrics.spacing();
    const int32_t pads = metrics.pads();
    const int32_t margin = metrics.margin();
    plat::Rect rect;
    plat::windowRect(m_control, rect);
    const WireBox sourceBox = boxAround(rect, origin, margin);
    Ref<PathsDef> paths = makeObj<PathsDef>();
    const int32_t startMinimum = std::min(rect.top + 5, rect.bottom) - origin.y;
    for (OutputPort* output : processor->outputs) {
        plat::Point anchor = outputLabels->labelAnchor(output, true);
        WirePoint start{anchor.x - origin.x, std::max(anchor.y - origin.y, startMinimum)};
        bool upSeen = false;
        bool downSeen = false;
        for (Connection* connection : output->clientConnections) {
            Port* input = connection->to.get();
            if (!input)
                continue;
            ProcessorView* target = viewOf(input->owner());
            if (!target || (target->owner && !target->owner->isVisible()) || !target->inputLabels)
                continue;
            plat::Rect targetRect;
            plat::windowRect(target->m_control, targetRect);
            plat::Point endAnchor = target->inputLabels->labelAnchor(input, false);
            const int32_t endMinimum = std::min(targetRect.top + 5, targetRect.bottom) - origin.y;
            Ref<PathDef> path = makeObj<PathDef>();
            path->sourceBox = sourceBox;
            path->targetBox = boxAround(targetRect, origin, margin);
            path->startPoint = start;
            path->endPoint = {endAnchor.x - origin.x, std::max(endAnchor.y - origin.y, endMinimum)};
            if (path->endPoint.y < start.y && !upSeen) {
                upSeen = true;
                path->firstUp = true;
            }
            if (path->endPoint.y >= start.y && !downSeen) {
                downSeen = true;
                path->firstDown = true;
            }
            paths->paths.append(path);
        }
    }
    int32_t downPorts = 0;
    for (PathDef* path : paths->paths)
        downPorts += path->firstDown;
    int32_t up = pads - spacing;
    int32_t down = pads + downPorts * spacing;
    for (PathDef* path : paths->paths) {
        Ref<PolyLine2D> line = makeObj<PolyLine2D>();
        drawing->addPolyLine(line);
        const WirePoint to{path->endPoint.x - arrow, path->endPoint.y};
        if (path->firstUp)
            up += spacing;
        if (path->firstDown)
            down -= spacing;
        const int32_t startPad = path->endPoint.y < path->startPoint.y ? up : down;
        buildWirePolyline(path->sourceBox, path->targetBox, path->startPoint, to, startPad, pads, line);
        addArrowAt(path->endPoint, drawing);
    }
}

} // namespace vn
