// System metrics: the sizes of screen, frames, scroll bars and mouse tolerances, from one
// fixed table (the screen size from the display backend).
#pragma once

#include <cstdint>

namespace plat {

namespace sm {
constexpr int32_t cxScreen = 0;
constexpr int32_t cyScreen = 1;
constexpr int32_t cxVerticalScroll = 2;
constexpr int32_t cyHorizontalScroll = 3;
constexpr int32_t cyCaption = 4;
constexpr int32_t cxBorder = 5;
constexpr int32_t cyBorder = 6;
constexpr int32_t cxDialogFrame = 7;
constexpr int32_t cyDialogFrame = 8;
constexpr int32_t cyVerticalThumb = 9;
constexpr int32_t cxHorizontalThumb = 10;
constexpr int32_t cxIcon = 11;
constexpr int32_t cyIcon = 12;
constexpr int32_t cxCursor = 13;
constexpr int32_t cyCursor = 14;
constexpr int32_t cyMenu = 15;
constexpr int32_t cxFullScreen = 16;
constexpr int32_t cyFullScreen = 17;
constexpr int32_t cyVerticalScroll = 20;
constexpr int32_t cxHorizontalScroll = 21;
constexpr int32_t cxMinimum = 28;
constexpr int32_t cyMinimum = 29;
constexpr int32_t cxFrame = 32;
constexpr int32_t cyFrame = 33;
constexpr int32_t cxDoubleClick = 36;
constexpr int32_t cyDoubleClick = 37;
constexpr int32_t cxEdge = 45;
constexpr int32_t cyEdge = 46;
} // namespace sm

// 0 for an index the table does not hold.
int32_t systemMetric(int32_t index);

} // namespace plat
