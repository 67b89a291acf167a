#include "components/widgets/gauges/Gauges.h"

#include "core/DueViews.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "ui/GdiHelpers.h"
#include "ui/RangeMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vn {

namespace {

const DRange kUnitRange{0.0, 1.0};

} // namespace

BaseGauge::BaseGauge()
{
    declareInput<&BaseGauge::onStyle>(style, "LabelStyleToken");
    declareInput<&BaseGauge::onRange>(range, "RangeToken");
    declareInput<&BaseGauge::onVal>(val, "RealToken");
    style->setAutoConnecting(true);
}

void BaseGauge::onStyle(Ref<LabelStyleToken> token)
{
    if (token.get() != curStyle.get())
        curStyle = token;
    stale();
}

void BaseGauge::onRange(Ref<RangeToken> token)
{
    DRange next = token->value();
    if (next.min != m_range.min || next.max != m_range.max) {
        m_range = next;
        stale();
    }
}

void BaseGauge::onVal(Ref<RealToken> token)
{
    float next = token->value();
    if (next != value.get()) {
        value = next;
        stale();
    }
}

int32_t BaseGauge::barLength(int32_t extent) const
{
    RangeMapping mapping;
    mapping.set(m_range, kUnitRange);
    const double fraction = double(value.get()) * mapping.ratio + mapping.offset;
    const float sum = float(fraction * extent + 0.5);
    if (std::isnan(sum))
        return 0;
    if (std::fabs(sum) >= 2147483648.0f)
        return sum < 0 ? -2147483632 : 2147483632;
    return int32_t(std::floor(sum));
}

void BaseGauge::stale()
{
    m_upToDate = false;
    dueViews::mark(getPane());
}

bool BaseGauge::claimDrawing()
{
    if (m_upToDate)
        return false;
    m_upToDate = true;
    return true;
}

void BaseGauge::paint(const plat::Rect& rest, const plat::Rect& bar)
{
    plat::WindowHandle pane = getPane();
    if (!pane)
        return;
    plat::WindowContext context(pane);
    LabelStyleToken* held = curStyle.get();
    const Col24 restColor = held ? held->getBackCol() : Col24(128, 128, 128);
    const Col24 barColor = held ? held->getForeCol() : Col24(255, 0, 0);
    fillRectColor(rest, toColorRef(restColor), context.dc());
    fillRectColor(bar, toColorRef(barColor), context.dc());
}

void HGauge::refresh()
{
    if (!getPane() || !claimDrawing())
        return;
    plat::Rect client;
    plat::clientRect(getPane(), client);
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    const int32_t length = barLength(w);
    paint(plat::Rect{length, 0, w, h}, plat::Rect{0, 0, length, h});
}

void VGauge::refresh()
{
    if (!getPane() || !claimDrawing())
        return;
    plat::Rect client;
    plat::clientRect(getPane(), client);
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    const int32_t length = barLength(h);
    // The top of the bar, kept within 32 bits for a bar far below the pane.
    const int32_t top = int32_t(std::clamp<int64_t>(int64_t(h) - length, INT32_MIN, INT32_MAX));
    paint(plat::Rect{0, 0, w, top}, plat::Rect{0, top, w, h});
}

} // namespace vn
