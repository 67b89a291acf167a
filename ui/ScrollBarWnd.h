// ScrollBar: the self-drawn window of the slider widgets. A track and a knob drawn entirely by
// the slider style, with a position in the unit range that the user drags (by the knob) or sets
// by double click; dragging a vertical slider up increases the position. A drag holds the mouse
// (the capture) until the release, or until another window takes the mouse. Changes go to the
// owning processor through IScrollBarController; the window never paints on its own: setters
// and wm::paint clear upToDate and the processor's refresh pass calls redraw().
#pragma once

#include "core/Reference.h"
#include "core/ValueTypes.h"
#include "platform/draw/DeviceContext.h"
#include "platform/gui/WindowObject.h"
#include "tokens/StyleTokens.h"
#include "ui/UIObj.h"

#include <cstdint>

namespace vn {

class IScrollBarController : public virtual Obj {
public:
    // Dragging of the knob began (true) or ended (false); always in pairs.
    virtual void trackingChanged(bool tracking) = 0;
    virtual void positionChanged(float position) = 0;
};

// The process-wide range every slider position is clamped to: (0.0, 1.0).
const DRange& unitRange();
double clampToUnitRange(double value);

class ScrollBar : public plat::WindowObject, public UIObj {
public:
    // Creates the child window at once; the controller is held weakly.
    ScrollBar(plat::WindowHandle parent, const plat::Rect& rect, const Ref<IScrollBarController>& controller, bool horizontal);

    // Clamped to the unit range; a change is stored, clears upToDate and is reported back.
    void setPos(double position);
    double getPos() const { return m_pos; }
    bool isTracking() const { return m_tracking; }
    bool isHorizontal() const { return m_horizontal; }
    void setLook(const Ref<IWidgetLook>& look);
    void setKnobLook(const Ref<IWidgetLook>& look);
    void setStyle(const Ref<ISliderStyle>& style);
    // The refresh pass: the style draws the slider (ISliderStyle::draw) when the drawing is stale
    // and style, look and knob look are all set.
    void redraw();

protected:
    void onPaint() override;
    void onLeftButtonDown(uint32_t flags, plat::Point point) override;
    void onLeftButtonUp(uint32_t flags, plat::Point point) override;
    void onLeftButtonDoubleClick(uint32_t flags, plat::Point point) override;
    void onMouseMove(uint32_t flags, plat::Point point) override;
    void onCaptureChanged(plat::WindowHandle capturing) override;

private:
    Dims clientDims() const;
    // Stores a clamped position that differs from the current one and reports it.
    void moveTo(double position);

    WeakRef<IScrollBarController> m_controller;
    Ref<IWidgetLook> m_look;
    Ref<IWidgetLook> m_knobLook;
    Ref<ISliderStyle> m_style;
    const bool m_horizontal;
    double m_pos = 0.0;
    bool m_tracking = false;
    int32_t m_dragStartX = 0;
    int32_t m_dragStartY = 0;
    double m_dragStartPos = 0.0;
};

} // namespace vn
