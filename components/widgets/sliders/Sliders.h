// Sliders: a bar with a knob whose position (0.0 to 1.0) maps linearly onto a range and goes out
// on pos. BaseSlider owns the ScrollBar window, which does the mouse work (drag by the knob,
// double click to centre it) and reports every change through IScrollBarController; the
// processor keeps the range, the reversed flag and the knob position as its project data
// (SliderPD), converts between position and value both ways and emits. HSlider and VSlider
// differ only in their axis. Nothing here paints but refresh.
#pragma once

#include "core/ProjectData.h"
#include "tokens/BasicTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/RangeSizeTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/RangeMapping.h"
#include "ui/ScrollBarWnd.h"
#include "ui/UIProcessor.h"

#include <memory>

namespace vn {

class SliderPD : public ProjectData {
    VN_OBJ(SliderPD)
    VN_ATOM(float, value, 0.0f);   // the knob position

    SliderPD() = default;
    // The knob's position goes from one end of the bar to the other: 0 to 1.
    std::optional<ValueRange> rangeOf(std::string_view atom) const override
    {
        return atom == "value" ? std::optional<ValueRange>(ValueRange{0.0, 1.0}) : std::nullopt;
    }
};

class BaseSlider : public UIProcessor, public IScrollBarController {
    VN_ABSTRACT_OBJ(BaseSlider)
public:
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(knobLook);
    VN_DATA_INPUT(style);
    VN_DATA_INPUT(range);
    VN_DATA_INPUT(reversed);
    VN_EV_INPUT(setPos);
    VN_DATA_OUTPUT(pos);
    VN_LINK(SliderPD, pd);
    VN_LINK(ISliderStyle, curStyle);

    ~BaseSlider() override;

    Ref<Obj> getProjectData() override { return Ref<Obj>(pd.get()); }
    // A SliderPD replaces pd, its position beyond 0 to 1 taken as the nearest end; the knob then
    // moves to its position (without emitting).
    void setProjectData(const Ref<Obj>& data) override;
    virtual bool isHorizontal() const = 0;

    // Drags of the knob stop the hover help while they last.
    void trackingChanged(bool tracking) override;
    // A new knob position: stored, the control marked modified, pos emitted.
    void positionChanged(float position) override;
    // The frame, then the bar when it is out of date.
    void refresh() override;

    ScrollBar* getScrollBar() const { return m_window.get(); }
    DRange currentRange() const { return m_range; }
    bool isReversed() const { return m_reversed; }

protected:
    BaseSlider();

    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;

private:
    void onLook(Ref<WidgetLookToken> token);
    void onKnobLook(Ref<WidgetLookToken> token);
    void onStyle(Ref<SliderStyleToken> token);
    void onRange(Ref<RangeToken> token);
    void onReversed(Ref<BooleanToken> token);
    void onSetPos(Ref<RealToken> token);

    // The map from the unit range onto the current range.
    RangeMapping mapping() const;
    // The knob position mapped onto the range (mirrored when reversed) on pos.
    void emitPos();

    std::unique_ptr<ScrollBar> m_window;
    DRange m_range{0.0, 1.0};
    bool m_reversed = false;
};

class HSlider : public BaseSlider {
    VN_OBJ(HSlider)
public:
    HSlider() = default;
    bool isHorizontal() const override { return true; }
};

class VSlider : public BaseSlider {
    VN_OBJ(VSlider)
public:
    VSlider() = default;
    bool isHorizontal() const override { return false; }
};

} // namespace vn
