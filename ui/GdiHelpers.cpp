#include "ui/GdiHelpers.h"

#include "core/ColorMath.h"
#include "core/ColorTables.h"
#include "platform/gui/Input.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "ui/GdiSelectGuard.h"

#include <algorithm>

namespace vn {

plat::ColorRef toColorRef(const Col24& color)
{
    return (plat::ColorRef(color.blue) << 16) | (plat::ColorRef(color.green) << 8) | plat::ColorRef(color.red);
}

void fromColorRef(plat::ColorRef colorRef, Col24& color)
{
    color.blue = uint8_t(colorRef >> 16);
    color.green = uint8_t(colorRef >> 8);
    color.red = uint8_t(colorRef);
}

namespace {

FloatColor floatColorOf(plat::ColorRef color)
{
    return {byteToUnit[plat::colorRed(color)], byteToUnit[plat::colorGreen(color)], byteToUnit[plat::colorBlue(color)], 0.0f};
}

// A copy-mode line in a one-pixel pen of the colour; the previous pen comes back.
void copyLine(plat::Point from, plat::Point to, const Col24& color, plat::DeviceContext& dc)
{
    GdiSelectGuard pen(dc, plat::Pen::solid(toColorRef(color)));
    dc.setMixMode(plat::MixMode::CopyPen);
    dc.moveTo(from);
    dc.lineTo(to);
}

} // namespace

FloatColor getBtnFaceColor() { return floatColorOf(plat::systemColor(plat::SystemColor::ButtonFace)); }
FloatColor getBtnTextColor() { return floatColorOf(plat::systemColor(plat::SystemColor::ButtonText)); }

void blendCol24(Col24& color, const Col24& other) { mixCol24(&color, color, other, 0.3f); }

void fillRectColor(const plat::Rect& rect, plat::ColorRef color, plat::DeviceContext& dc)
{
    GdiSelectGuard pen(dc, plat::Pen::solid(color));
    GdiSelectGuard brush(dc, plat::Brush::solid(color));
    dc.rectangle(rect);
}

void drawXorLine(Point16 start, Point16 end, plat::ColorRef color, plat::DeviceContext& dc)
{
    GdiSelectGuard pen(dc, plat::Pen::solid(color));
    dc.setMixMode(plat::MixMode::XorPen);
    dc.moveTo(start.x, start.y);
    dc.lineTo(end.x, end.y);
    dc.setPixel(end.x, end.y, color);
    dc.setMixMode(plat::MixMode::CopyPen);
}

void drawXorFrame(const PosDims& box, plat::ColorRef color, plat::DeviceContext& dc)
{
    // Sums are cut to 16 bits, as the points travel.
    auto at = [](int32_t x, int32_t y) { return Point16{int16_t(x), int16_t(y)}; };
    const int32_t x = box.x, y = box.y, cx = box.cx, cy = box.cy;
    drawXorLine(at(x, y), at(x + cx, y), color, dc);
    if (cy >= 1)
        drawXorLine(at(x, y + cy), at(x + cx, y + cy), color, dc);
    if (cy >= 2) {
        drawXorLine(at(x, y + 1), at(x, y + cy - 1), color, dc);
        if (cx >= 1)
            drawXorLine(at(x + cx, y + 1), at(x + cx, y + cy - 1), color, dc);
    }
}

void drawColoredLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Col24& color, plat::DeviceContext& dc)
{
    copyLine({x1, y1}, {x2, y2}, color, dc);
}

void drawHLine(int32_t x1, int32_t x2, int32_t y, const Col24& color, plat::DeviceContext& dc)
{
    copyLine({x1, y}, {x2, y}, color, dc);
}

void drawVLine(int32_t x, int32_t y1, int32_t y2, const Col24& color, plat::DeviceContext& dc)
{
    copyLine({x, y1}, {x, y2}, color, dc);
}

void drawTopLeftEdge(const plat::Rect& rect, const Col24& color, plat::DeviceContext& dc)
{
    GdiSelectGuard pen(dc, plat::Pen::solid(toColorRef(color)));
    dc.setMixMode(plat::MixMode::CopyPen);
    dc.moveTo(rect.right - 2, rect.top);
    dc.lineTo(rect.left, rect.top);
    dc.lineTo(rect.left, rect.bottom - 1);
}

void drawBottomRightEdge(const plat::Rect& rect, const Col24& color, plat::DeviceContext& dc)
{
    GdiSelectGuard pen(dc, plat::Pen::solid(toColorRef(color)));
    dc.setMixMode(plat::MixMode::CopyPen);
    dc.moveTo(rect.left, rect.bottom - 1);
    dc.lineTo(rect.right - 1, rect.bottom - 1);
    dc.lineTo(rect.right - 1, rect.top - 1);
}

plat::Font createFontFromDef(const Ref<IFontDef>& font, int32_t height)
{
    IFontDef& definition = *font;   // raises for an empty reference
    plat::FontSpec spec;
    if (height < 0) {
        const int64_t size = definition.getSize();
        spec.height = int32_t(-std::min<int64_t>(size < 0 ? -size : size, INT32_MAX));
    } else {
        spec.height = height;
    }
    spec.weight = definition.isBold() ? 700 : 0;
    spec.italic = definition.isItalic();
    spec.underline = definition.isUnderline();
    spec.strikeOut = definition.isStrikeThrough();
    spec.face = definition.getFaceName().c_str();
    return plat::Font::create(spec);
}

PosDims rectToPosDims(const plat::Rect& rect)
{
    return {int16_t(rect.left), int16_t(rect.top), int16_t(int64_t(rect.right) - rect.left),
            int16_t(int64_t(rect.bottom) - rect.top)};
}

plat::Rect posDimsToRect(const PosDims& box)
{
    return {box.x, box.y, int32_t(box.x) + box.cx, int32_t(box.y) + box.cy};
}

void getNonClientDims(plat::WindowHandle window, int32_t& width, int32_t& height)
{
    plat::Rect outer, inner;
    if (!plat::windowRect(window, outer) || !plat::clientRect(window, inner)) {
        width = height = 0;
        return;
    }
    width = outer.width() - inner.width();
    height = outer.height() - inner.height();
}

void bringWindowToTop(plat::WindowHandle window)
{
    plat::setWindowPosition(window, plat::insertAtTop, {}, plat::swp::noMove | plat::swp::noSize);
}

void moveWindowNoZ(plat::WindowHandle window, const plat::Rect& rect)
{
    plat::setWindowPosition(window, {}, rect, plat::swp::noZOrder);
}

void showWindowFlag(plat::WindowHandle window, bool show)
{
    plat::showWindow(window, show ? plat::sw::showNoActivate : plat::sw::hide);
}

Dims getScreenDims()
{
    return {int16_t(plat::systemMetric(plat::sm::cxScreen)), int16_t(plat::systemMetric(plat::sm::cyScreen))};
}

namespace {
int keyDown(uint8_t key) { return (plat::keyState(key) & 0x80) ? 1 : 0; }
} // namespace

int isShiftDown() { return keyDown(plat::vk::shift); }
int isCtrlDown() { return keyDown(plat::vk::control); }
int isAltDown() { return keyDown(plat::vk::menu); }
int isSpaceDown() { return keyDown(plat::vk::space); }

WaitCursor::WaitCursor() : m_previous(plat::currentCursor())
{
    plat::setCursor(plat::standardCursor(plat::CursorShape::Wait));
}

WaitCursor::~WaitCursor() { plat::setCursor(m_previous); }

} // namespace vn
