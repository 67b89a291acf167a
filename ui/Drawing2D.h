// A small retained line drawing with 16-bit coordinates: polylines, horizontal lines and
// right-pointing filled arrow heads, held as engine objects in strong lists and drawn onto a
// device context with two solid pens (one for the lines, a one-pixel one for the arrow heads).
// The work screen's wires are built into a fresh Drawing2D on each repaint, drawn and dropped.
// None of these classes can be created by type name.
#pragma once

#include "core/Col24.h"
#include "core/Links.h"
#include "core/Type.h"
#include "platform/draw/DeviceContext.h"

#include <cstdint>

namespace vn {

// One vertex of a polyline.
class Point2D : public virtual Obj {
    VN_ABSTRACT_OBJ(Point2D)
public:
    Point2D(int16_t x, int16_t y) : m_x(x), m_y(y) {}
    int16_t x() const { return m_x; }
    int16_t y() const { return m_y; }

private:
    int16_t m_x;
    int16_t m_y;
};

class PolyLine2D : public virtual Obj {
    VN_ABSTRACT_OBJ(PolyLine2D)
public:
    VN_LINKS(Point2D, pts);

    PolyLine2D() = default;
    // A new Point2D appended at the end; 32-bit values are cut to their low 16 bits.
    void addPoint(int32_t x, int32_t y);
    // MoveTo the first point, LineTo each following one, with the pen currently selected.
    void draw(plat::DeviceContext& dc) const;
};

// A horizontal line from (x, y) to (x + length, y).
class HLine : public virtual Obj {
    VN_ABSTRACT_OBJ(HLine)
public:
    HLine(int16_t x, int16_t y, int16_t length) : m_x(x), m_y(y), m_length(length) {}
    int16_t x() const { return m_x; }
    int16_t y() const { return m_y; }
    int16_t length() const { return m_length; }

private:
    int16_t m_x;
    int16_t m_y;
    int16_t m_length;
};

// A filled arrow head whose tip is (x, y), pointing towards +x.
class ArrowR : public virtual Obj {
    VN_ABSTRACT_OBJ(ArrowR)
public:
    // 32-bit values are cut to their low 16 bits.
    ArrowR(int32_t x, int32_t y) : m_x(int16_t(x)), m_y(int16_t(y)) {}
    int16_t x() const { return m_x; }
    int16_t y() const { return m_y; }
    // Horizontal rows with the pen currently selected: rows y - height .. y + height; the tip
    // row reaches x (end pixel left out), each row further out is `slope` pixels shorter.
    void draw(int32_t slope, int32_t height, plat::DeviceContext& dc) const;

private:
    int16_t m_x;
    int16_t m_y;
};

class Drawing2D : public virtual Obj {
    VN_ABSTRACT_OBJ(Drawing2D)
public:
    VN_LINKS(PolyLine2D, polyLines);
    VN_LINKS(HLine, hLines);
    VN_LINKS(ArrowR, arrows);

    Drawing2D() = default;
    // Appended at the end; an empty reference adds nothing.
    void addPolyLine(const Ref<PolyLine2D>& polyLine);
    void addArrow(const Ref<ArrowR>& arrow);
    // Polylines, then horizontal lines, with a solid pen of lineWidth in lineColor; then the
    // arrow heads with a one-pixel pen in arrowColor. The context's pen comes back after each.
    void draw(const Col24& lineColor, const Col24& arrowColor, int32_t lineWidth, int32_t arrowSlope,
              int32_t arrowHeight, plat::DeviceContext& dc) const;
};

} // namespace vn
