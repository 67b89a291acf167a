// Gauges: a self-painted pane showing where a real value lies within a range as a coloured bar.
// HGauge grows its bar from the left edge, VGauge from the bottom edge. Inputs only record the
// new state and mark the gauge out of date; the drawing happens in refresh, once per change.
#pragma once

#include "core/ValueTypes.h"
#include "core/WorkScreen.h"
#include "tokens/BasicTokens.h"
#include "tokens/RangeSizeTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/FrameProcessor.h"

namespace vn {

class BaseGauge : public FrameProcessor, public IRefreshable {
    VN_ABSTRACT_OBJ(BaseGauge)
    VN_DATA_INPUT(style);
    VN_DATA_INPUT(range);
    VN_DATA_INPUT(val);
    VN_LINK(LabelStyleToken, curStyle);
    VN_ATOM(float, value, 0.0f);

public:
    void onStyle(Ref<LabelStyleToken> token);
    void onRange(Ref<RangeToken> token);
    void onVal(Ref<RealToken> token);

    // A paint request of the pane: drawn again at the next refresh.
    void redraw() override { stale(); }
    // Whatever changes the drawing marks the pane (dueViews::mark).
    bool marksWhenStale() override { return true; }

    DRange storedRange() const { return m_range; }
    bool isUpToDate() const { return m_upToDate; }

    // The bar length in pixels for an extent of that many pixels.
    int32_t barLength(int32_t extent) const;

protected:
    BaseGauge();
    // Sets the up-to-date flag; answers whether it was clear (whether to draw).
    bool claimDrawing();
    // Fills rest then bar in their colours on the pane.
    void paint(const plat::Rect& rest, const plat::Rect& bar);

private:
    // The drawing changed: the next refresh pass of the view draws it.
    void stale();

    DRange m_range{0.0, 1.0};
    bool m_upToDate = false;
};

class HGauge : public BaseGauge {
    VN_OBJ(HGauge)
public:
    HGauge() = default;
    void refresh() override;
};

class VGauge : public BaseGauge {
    VN_OBJ(VGauge)
public:
    VGauge() = default;
    void refresh() override;
};

} // namespace vn
