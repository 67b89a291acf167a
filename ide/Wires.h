// Wires of an edited work screen: each connection between two processor views is drawn as a
// rectilinear polyline from the output's label (right side of the source view) to the input's
// label (left side of the target view), ending in a filled arrow head. Each view adds the
// wires of its own outgoing connections to a Drawing2D that lives for one repaint.
#pragma once

#include "core/Links.h"
#include "core/Type.h"

#include <cstdint>

namespace vn {

class Drawing2D;
class PolyLine2D;

struct WireBox {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

struct WirePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One wire while the wires of a view are gathered.
class PathDef : public virtual Obj {
    VN_OBJ(PathDef)
    PathDef() = default;
    WireBox sourceBox;
    WireBox targetBox;
    WirePoint startPoint;
    WirePoint endPoint;
    bool firstUp = false;     // first wire of its output that ends above its start
    bool firstDown = false;   // first wire of its output that does not
};

class PathsDef : public virtual Obj {
    VN_OBJ(PathsDef)
    VN_LINKS(PathDef, paths);
    PathsDef() = default;
};

// The points of one routed wire: 4 or 6 of a buffer of 10.
struct WireRoute {
    WirePoint points[10];
    int count = 0;
};

// Lays out one wire from F (leaving to the right) to E (entered from the left), then moves its
// middle segments out of the source box A and the target box B.
WireRoute addWireObstacles(const WireBox& source, const WireBox& target, WirePoint from, WirePoint to);
// Moves the inner horizontal (or vertical) segments of the route that cross the box onto its edge.
void avoidBox(const WireBox& box, bool horizontal, WireRoute& route);
// start, the route from start + startPad to end - endPad, then end.
void buildWirePolyline(const WireBox& source, const WireBox& target, WirePoint start, WirePoint end, int32_t startPad,
                       int32_t endPad, const Ref<PolyLine2D>& polyLine);
void addArrowAt(WirePoint tip, const Ref<Drawing2D>& drawing);

// The values a wiring style gives (defaults without one) and what follows from them.
struct WireMetrics {
    int32_t width = 0;
    int32_t arrowHeight = 3;
    int32_t arrowSlope = 2;
    int32_t padsLength = 10;
    int32_t arrowLength() const { return arrowSlope * arrowHeight; }
    int32_t spacing() const { return 4 * width + 4; }
    int32_t pads() const;
    int32_t margin() const { return pads() - 1; }
};
WireMetrics wireMetricsOf(const Ref<Obj>& wiringStyle);

} // namespace vn
