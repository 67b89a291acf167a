// Small drawing and window helpers every window and widget of the engine uses: colour
// conversions between Col24 and platform colours, solid and XOR lines, the two edges of a 3D
// frame, filled rectangles, boxes to rectangles, key states, screen and window sizes, and the
// wait cursor, and fonts made from font definitions. Each drawing helper makes its own one-pixel solid pen (and brush where it fills),
// selects it, draws and selects the previous tools back, so the caller's context is unchanged.
#pragma once

#include "core/Col24.h"
#include "core/ValueTypes.h"
#include "platform/draw/DeviceContext.h"
#include "platform/gui/WindowHandle.h"
#include "tokens/FontTokens.h"

#include <array>
#include <cstdint>

namespace plat {
struct Cursor;
}

namespace vn {

// A point of two 16-bit coordinates, as the engine's drawing calls pass them.
struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Point16&, const Point16&) = default;
};

// --- colours ------------------------------------------------------------------------------
// The platform colour (red in the low byte) of the same red, green and blue.
plat::ColorRef toColorRef(const Col24& color);
// Sets the colour's bytes from a platform colour.
void fromColorRef(plat::ColorRef colorRef, Col24& color);
inline Col24 col24FromColorRef(plat::ColorRef colorRef)
{
    Col24 color;
    fromColorRef(colorRef, color);
    return color;
}

// Red, green, blue on the 0-to-1 scale, then a fourth component that is always 0.
using FloatColor = std::array<float, 4>;
// The system button face and button text colours as float colours (byte / 255 each).
FloatColor getBtnFaceColor();
FloatColor getBtnTextColor();
// color becomes 30 % of itself plus 70 % of other, per component.
void blendCol24(Col24& color, const Col24& other);

// --- drawing --------------------------------------------------------------------------------
// Fills and outlines the rectangle in the one colour.
void fillRectColor(const plat::Rect& rect, plat::ColorRef color, plat::DeviceContext& dc);
// XOR line from start to end (its end pixel left out), then the end pixel set to the colour.
void drawXorLine(Point16 start, Point16 end, plat::ColorRef color, plat::DeviceContext& dc);
// XOR outline of a box: the top line, the bottom one when cy >= 1, the sides when cy >= 2.
void drawXorFrame(const PosDims& box, plat::ColorRef color, plat::DeviceContext& dc);
// Copy-mode lines; the end pixel is left out.
void drawColoredLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Col24& color, plat::DeviceContext& dc);
void drawHLine(int32_t x1, int32_t x2, int32_t y, const Col24& color, plat::DeviceContext& dc);
void drawVLine(int32_t x, int32_t y1, int32_t y2, const Col24& color, plat::DeviceContext& dc);
// The two edges of a one-pixel frame just inside the rectangle; no pixel belongs to both.
// Top-left: the top row from left to right - 2 and the left column from top to bottom - 2.
void drawTopLeftEdge(const plat::Rect& rect, const Col24& color, plat::DeviceContext& dc);
// Bottom-right: the bottom row from left to right - 2 and the right column from top to bottom - 1.
void drawBottomRightEdge(const plat::Rect& rect, const Col24& color, plat::DeviceContext& dc);

// --- fonts ----------------------------------------------------------------------------------
// A font from a definition: a negative height stands for the definition's own size taken as a
// character height (-|size|), a height of 0 or more is used as it is. Bold gives weight 700,
// else 0 (don't care); italic, underline and strike-out and the face name as defined. A null
// font when the platform refuses it; an empty definition raises ConcreteUndefinedExcep.
plat::Font createFontFromDef(const Ref<IFontDef>& font, int32_t height);

// --- boxes, windows, input ---------------------------------------------------------------------
// Each value cut to 16 bits.
PosDims rectToPosDims(const plat::Rect& rect);
plat::Rect posDimsToRect(const PosDims& box);
// By how much the window rectangle exceeds the client rectangle (0, 0 for no window).
void getNonClientDims(plat::WindowHandle window, int32_t& width, int32_t& height);
// To the top of its siblings, without moving or sizing.
void bringWindowToTop(plat::WindowHandle window);
// Moves and sizes, keeping the z-order.
void moveWindowNoZ(plat::WindowHandle window, const plat::Rect& rect);
// Shows without activating when the flag is set, else hides.
void showWindowFlag(plat::WindowHandle window, bool show);
Dims getScreenDims();
// 1 while the key is down, else 0.
int isShiftDown();
int isCtrlDown();
int isAltDown();
int isSpaceDown();

// Shows the wait cursor for its life and then the cursor that was current when it was made;
// nested ones unwind as a stack.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    const plat::Cursor* m_previous;
};

} // namespace vn
