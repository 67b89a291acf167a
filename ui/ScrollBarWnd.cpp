#include "ui/ScrollBarWnd.h"

#include "platform/gui/Input.h"
#include "platform/gui/Paint.h"
#include "ui/RangeMapping.h"

#include <algorithm>
#include <utility>

namespace vn {

const DRange& unitRange()
{
    static const DRange s_unitRange{0.0, 1.0};
    return s_unitRange;
}

double clampToUnitRange(double value)
{
    const DRange& unit = unitRange();
    if (!(value >= unit.min))   // NaN too
        return unit.min;
    return std::min(value, unit.max);
}

ScrollBar::ScrollBar(plat::WindowHandle parent, const plat::Rect& rect, const Ref<IScrollBarController>& controller,
                     bool horizontal)
    : m_controller(controller), m_horizontal(horizontal)
{
    plat::CreateParams params;
    params.style = plat::ws::child | plat::ws::visible | plat::ws::clipSiblings;
    params.rect = rect;
    params.parent = parent;
    params.id = 0;
    create(params);
}

void ScrollBar::setPos(double position) { moveTo(position); }

void ScrollBar::moveTo(double position)
{
    position = clampToUnitRange(position);
    if (position == m_pos)
        return;
    m_pos = position;
    stale(handle());
    m_controller->positionChanged(float(m_pos));
}

void ScrollBar::setLook(const Ref<IWidgetLook>& look)
{
    m_look.setSupplier(look.get());
    stale(handle());
}

void ScrollBar::setKnobLook(const Ref<IWidgetLook>& look)
{
    m_knobLook.setSupplier(look.get());
    stale(handle());
}

void ScrollBar::setStyle(const Ref<ISliderStyle>& style)
{
    m_style.setSupplier(style.get());
    stale(handle());
}

Dims ScrollBar::clientDims() const
{
    plat::Rect client;
    plat::clientRect(handle(), client);
    return {int16_t(client.width()), int16_t(client.height())};
}

void ScrollBar::redraw()
{
    if (!testAndSetFlag(&upToDate))
        return;
    if (!m_style || !m_look || !m_knobLook)
        return;
    plat::WindowContext context(handle());
    if (!context.isValid())
        return;
    plat::Rect client;
    plat::clientRect(handle(), client);
    m_style->draw(client, m_look, m_knobLook, float(m_pos), m_horizontal, context.dc());
}

void ScrollBar::onPaint()
{
    { plat::PaintContext paint(handle()); }
    stale(handle());
}

void ScrollBar::onLeftButtonDown(uint32_t, plat::Point point)
{
    if (!m_style)
        return;
    if (m_style->hitKnob(clientDims(), float(m_pos), m_horizontal, point.x, point.y)) {
        m_dragStartX = point.x;
        m_dragStartY = point.y;
        m_dragStartPos = m_pos;
        if (!m_tracking) {
            m_tracking = true;
            m_controller->trackingChanged(true);
        }
        plat::setCapture(handle());
    }
    defaultHandling();
}

void ScrollBar::onLeftButtonUp(uint32_t, plat::Point)
{
    // Tracking no more before the capture goes, so that its loss is no end of its own.
    const bool tracking = std::exchange(m_tracking, false);
    plat::releaseCapture();
    if (tracking)
        m_controller->trackingChanged(false);
    defaultHandling();
}

void ScrollBar::onCaptureChanged(plat::WindowHandle capturing)
{
    // Another window took the mouse during a drag (a box that the drag's network opened): the
    // release will not come here, so the drag ends now and later moves leave the knob alone.
    // Only while the controller lives: a window outliving its processor reports nothing.
    if (capturing != handle() && std::exchange(m_tracking, false) && m_controller)
        m_controller->trackingChanged(false);
    defaultHandling();
}

void ScrollBar::onMouseMove(uint32_t, plat::Point point)
{
    if (!m_tracking || !m_style)
        return;
    int32_t track = m_style->getTrackLength(clientDims(), m_horizontal);
    if (track <= 0)   // no room to move the knob: the position stays
        return;
    double moved = m_horizontal ? m_dragStartPos + double(point.x - m_dragStartX) / track
                                : m_dragStartPos - double(point.y - m_dragStartY) / track;
    moveTo(moved);
}

void ScrollBar::onLeftButtonDoubleClick(uint32_t, plat::Point point)
{
    if (!m_style)
        return;
    Dims dims = clientDims();
    int32_t track = m_style->getTrackLength(dims, m_horizontal);
    int32_t extent = m_horizontal ? dims.width : dims.height;
    int32_t half = (extent - track) / 2;
    int32_t low = half;
    int32_t high = extent - half;
    double value = 0.5;
    if (high - low >= 1) {
        RangeMapping mapping;
        mapping.set(DRange{double(low), double(high)}, unitRange());
        value = mapping.forward(m_horizontal ? point.x : point.y);
    }
    if (!m_horizontal)
        value = (unitRange().max + unitRange().min) - value;
    moveTo(value);
    defaultHandling();
}

} // namespace vn
