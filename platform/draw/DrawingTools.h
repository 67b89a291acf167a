// Pens and brushes: small values a device context holds by copy, so a tool can never be
// deleted while it is selected.
#pragma once

#include "platform/draw/Color.h"

#include <cstdint>

namespace plat {

enum class PenStyle {
    Solid,
    Null, // draws nothing
};

struct Pen {
    PenStyle style = PenStyle::Solid;
    // 0 and 1 both draw one-pixel lines; wider pens draw round ends and joins.
    int32_t width = 1;
    ColorRef color = 0;

    static Pen solid(ColorRef color, int32_t width = 1) { return {PenStyle::Solid, width, color}; }
    static Pen null() { return {PenStyle::Null, 1, 0}; }
    bool drawsNothing() const { return style == PenStyle::Null; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle {
    Solid,
    Null, // hollow: fills nothing
};

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = rgb(255, 255, 255);

    static Brush solid(ColorRef color) { return {BrushStyle::Solid, color}; }
    static Brush hollow() { return {BrushStyle::Null, 0}; }
    bool fillsNothing() const { return style == BrushStyle::Null; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

} // namespace plat
