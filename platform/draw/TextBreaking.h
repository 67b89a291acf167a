// A text format beside those of DeviceContext.h, for texts laid out in a width that must hold:
// with textFormat::wordBreak, a word wider than the rectangle is broken where the width ends,
// as an edit control breaks it, instead of standing alone on a line wider than the rectangle.
#pragma once

#include <cstdint>

namespace plat::textFormat {
constexpr uint32_t editControl = 0x2000;
} // namespace plat::textFormat
