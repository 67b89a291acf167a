// Colour arithmetic shared by the colour and picture code: blending two Col24 colours on unit
// reals, the RGB <-> YIQ matrices, and the engine's shared default colours.
#pragma once

#include "core/Col24.h"

#include <array>

namespace vn {

// Per component: out = unitToByte(byteToUnit[a] x w + byteToUnit[b] x (1 - w)) in single
// precision; a gets the weight w. out may be a or b.
void mixCol24(Col24* out, const Col24& a, const Col24& b, float w);

// A 3 x 3 matrix of floats, each row held with a fourth element 0.
using ColorMatrix = std::array<std::array<float, 4>, 3>;

// Rows Y, I, Q applied to (red, green, blue).
extern const ColorMatrix rgbToYiq;
// The inverse of rgbToYiq: its adjugate times 1 / determinant.
extern const ColorMatrix yiqToRgb;

// out = matrix x in (three components).
void applyColorMatrix(const ColorMatrix& matrix, const float in[3], float out[3]);

// Shared colours as unit reals red, green, blue.
extern const float editBackColor[3];   // (1.0, 0.99, 0.94)
extern const float blackColor[3];      // (0, 0, 0)

} // namespace vn
