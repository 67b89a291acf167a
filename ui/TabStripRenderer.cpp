#include "ui/TabStripRenderer.h"

#include "ui/GdiHelpers.h"
#include "ui/GdiSelectGuard.h"
#include "ui/TabStripWnd.h"
#include "ui/WidgetLookShades.h"

#include <algorithm>
#include <cmath>

namespace vn {

namespace {

int32_t roundHalfUp(double value) { return int32_t(std::floor(value + 0.5)); }

int32_t textWidth(const Str& text, plat::DeviceContext& dc) { return dc.textExtent(text.c_str()).cx; }

void drawPixel(int32_t x, int32_t y, const Col24& color, plat::DeviceContext& dc) { drawHLine(x, x + 1, y, color, dc); }

// The caption centred in the inner rectangle and cut to it; disabled captions are faded into
// the face colour.
void drawCaption(const plat::Rect& inner, const Str& caption, bool enabled, const WidgetShades& shades,
                 ITabStripStyle& style, plat::DeviceContext& dc)
{
    plat::Size size = dc.textExtent(caption.c_str());
    int32_t left = inner.left + (inner.width() - size.cx) / 2;
    int32_t top = inner.top + (inner.height() - size.cy) / 2;
    plat::Rect box = plat::Rect{left, top, left + size.cx, top + size.cy}.intersect(inner);
    if (box.isEmpty())
        return;
    Col24 text = style.getTextCol();
    if (!enabled)
        blendCol24(text, shades.face);
    dc.setBackgroundColor(toColorRef(shades.face));
    dc.setTextColor(toColorRef(text));
    dc.drawText(caption.c_str(), box,
                plat::textFormat::singleLine | plat::textFormat::verticalCenter | plat::textFormat::noPrefix);
}

struct PlacedTab {
    plat::Rect rect;
    Str caption;
    int32_t number = 0;
};

} // namespace

TabsRow::TabsRow() { texts = makeObj<TextSequence>(); }

void TabStripRenderer::layoutRows(const plat::Rect& strip, const Ref<ITabStripStyle>& style, const plat::Font& font,
                                  const Ref<TextSequence>& texts, int32_t current, plat::DeviceContext& dc,
                                  TabsRowSeq& rows)
{
    int32_t available = strip.width() - 2 * style->getMagStep();
    GdiSelectGuard fontGuard(dc, font);
    int32_t x = 0;
    Ref<TabsRow> open;
    int32_t position = 1;
    int32_t count = texts->size();
    for (int32_t i = 1; i <= count; ++i) {
        Str caption = texts->textAt(i);
        int32_t width = textWidth(caption, dc) + 20;
        if (x + width > available) {
            open = nullptr;
            x = 0;
        }
        if (!open) {
            open = makeObj<TabsRow>();
            open->firstTab = i;
            rows.rows.append(open);
            position = 1;
        }
        open->texts->append(caption);
        x += width;
        if (i == current) {
            rows.curRow = rows.rows.size();
            rows.curPos = position;
        }
        ++position;
    }
}

int32_t TabStripRenderer::justifyPad(TextSequence& texts, int32_t available, plat::DeviceContext& dc)
{
    int32_t count = texts.size();
    if (count == 0)
        return 0;
    int64_t sum = 0;
    for (int32_t i = 1; i <= count; ++i)
        sum += textWidth(texts.textAt(i), dc);
    return roundHalfUp(double(available - sum) / count);
}

int32_t TabStripRenderer::render(const plat::Rect& strip, const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style,
                                 const plat::Font& font, TabsRowSeq& rows, TabStripWind& window, plat::DeviceContext& dc,
                                 std::optional<plat::Point> point, bool hitTest)
{
    int32_t answer = -1;
    GdiSelectGuard fontGuard(dc, font);
    int32_t rowCount = rows.rows.size();
    int32_t magStep = style->getMagStep();
    bool justified = style->isJustified();
    int32_t available = strip.width() - 2 * magStep;
    if (!hitTest)
        drawBase(strip, look, style, dc);
    if (rowCount == 0)
        return answer;
    float rowHeight = float(strip.height() - 1) / float(rowCount);
    bool drawing = !hitTest;
    plat::Point at = point.value_or(plat::Point{});

    std::optional<PlacedTab> selected;
    int32_t row = rows.curRow.get() - 1;
    for (int32_t j = 1; j <= rowCount; ++j, --row) {
        if (row < 1)
            row = rowCount;
        Ref<TabsRow> tabs = rows.rows.at(row);
        if (!tabs)
            continue;
        TextSequence& texts = *tabs->texts;
        int32_t pad = justified ? justifyPad(texts, available, dc) : 20;
        int32_t top = 0;
        int32_t bottom = 0;
        rowBand(strip, rowHeight, magStep, j, rowCount == 1, top, bottom);
        int32_t x = strip.left + magStep;
        int32_t count = texts.size();
        for (int32_t k = 1; k <= count; ++k) {
            Str caption = texts.textAt(k);
            plat::Rect tab{x, top, x + textWidth(caption, dc) + pad, bottom};
            if (justified && k == count)
                tab.right = strip.right - magStep;
            x = tab.right;
            int32_t number = tabs->firstTab.get() + k - 1;
            if (row == rows.curRow.get() && k == rows.curPos.get()) {
                selected = PlacedTab{tab, caption, number};
                continue;
            }
            if (drawing)
                drawTab(tab, strip, caption, window.isTabEnabled(number), look, style, false, dc);
            else if (tabArea(tab, strip, false).contains(at))
                answer = number;
        }
    }
    if (selected) {
        magnify(selected->rect, magStep);
        if (drawing)
            drawTab(selected->rect, strip, selected->caption, window.isTabEnabled(selected->number), look, style, true, dc);
        else if (tabArea(selected->rect, strip, true).contains(at))
            answer = selected->number;
    }
    return answer;
}

// --- tabs standing on a body ------------------------------------------------------------------

void TopTabStripRender::drawBase(const plat::Rect& strip, const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>&,
                                 plat::DeviceContext& dc)
{
    WidgetShades shades = lookShades(*look);
    drawHLine(strip.left, strip.right - 1, strip.bottom - 1, shades.highlight, dc);
    drawPixel(strip.right - 1, strip.bottom - 1, shades.darkShadow, dc);
}

void TopTabStripRender::drawTab(const plat::Rect& tab, const plat::Rect& strip, const Str& caption, bool enabled,
                                const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style, bool selected,
                                plat::DeviceContext& dc)
{
    WidgetShades shades = lookShades(*look);
    int32_t bevel = style->getBevel();
    int32_t l = tab.left, t = tab.top, r = tab.right, b = tab.bottom;
    int32_t c = selected ? strip.bottom : strip.bottom - 1;
    int32_t e = std::min(t + bevel, b);

    drawColoredLine(l, c - 1, l, e - 1, shades.highlight, dc);
    drawHLine(l + bevel, r - bevel - 1, t, shades.highlight, dc);
    if (bevel > 0) {
        drawColoredLine(l, e, l + bevel, t, shades.highlight, dc);
        int32_t m = 1;
        for (int32_t y = e; y >= t + 1; --y, ++m)
            drawHLine(l + m, r - m, y, shades.face, dc);
        drawColoredLine(r - 1, e, r - bevel - 2, t - 1, shades.darkShadow, dc);
        drawColoredLine(r - 2, e, r - bevel - 2, t, shades.shadow, dc);
    }
    drawColoredLine(r - 1, c - 1, r - 1, e - 1, shades.darkShadow, dc);
    drawColoredLine(r - 2, c - 1, r - 2, bevel > 0 ? e - 1 : t, shades.shadow, dc);

    plat::Rect inner{l + 1, t + std::max(bevel, 1), r - 2, b};
    fillRectColor({inner.left, inner.top, inner.right, c}, toColorRef(shades.face), dc);
    drawCaption(inner, caption, enabled, shades, *style, dc);
}

plat::Rect TopTabStripRender::tabArea(const plat::Rect& tab, const plat::Rect& strip, bool selected)
{
    return {tab.left, tab.top, tab.right, selected ? strip.bottom : strip.bottom - 1};
}

void TopTabStripRender::rowBand(const plat::Rect& strip, float rowHeight, int32_t magStep, int32_t j, bool singleRow,
                                int32_t& top, int32_t& bottom)
{
    double d = strip.top;
    double e = rowHeight;
    if (singleRow) {
        d += magStep;
        e -= magStep;
    }
    top = int32_t(d) + roundHalfUp(e * (j - 1));
    bottom = int32_t(d) + roundHalfUp(e * j);
}

void TopTabStripRender::magnify(plat::Rect& tab, int32_t magStep)
{
    tab.left -= magStep;
    tab.top -= magStep;
    tab.right += magStep;
    tab.bottom += 1;
}

// --- tabs hanging below a body ----------------------------------------------------------------

void BottomTabStripRender::drawBase(const plat::Rect& strip, const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>&,
                                    plat::DeviceContext& dc)
{
    WidgetShades shades = lookShades(*look);
    drawPixel(strip.left, strip.top, shades.highlight, dc);
    drawHLine(strip.left + 1, strip.right - 1, strip.top, shades.shadow, dc);
    drawPixel(strip.right - 1, strip.top, shades.darkShadow, dc);
    drawHLine(strip.left, strip.right, strip.top + 1, shades.darkShadow, dc);
}

void BottomTabStripRender::drawTab(const plat::Rect& tab, const plat::Rect& strip, const Str& caption, bool enabled,
                                   const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style, bool selected,
                                   plat::DeviceContext& dc)
{
    WidgetShades shades = lookShades(*look);
    int32_t bevel = style->getBevel();
    int32_t l = tab.left, t = tab.top, r = tab.right, b = tab.bottom;
    int32_t c = selected ? strip.top : strip.top + 2;
    int32_t f = std::max(b - bevel, t);

    drawColoredLine(l, f, l, c - 1, shades.highlight, dc);
    drawHLine(bevel > 0 ? l + bevel : l + 1, r - bevel - 1, b - 1, shades.shadow, dc);
    drawHLine(l + bevel, r - bevel - 1, b, shades.darkShadow, dc);
    if (bevel > 0) {
        drawColoredLine(l, f, l + bevel, b, shades.highlight, dc);
        int32_t m = 1;
        for (int32_t y = f; y < b - 1; ++y, ++m)
            drawHLine(l + m, r - m, y, shades.face, dc);
        drawColoredLine(r - bevel - 1, b, r - 1, f, shades.darkShadow, dc);
        drawColoredLine(r - bevel - 1, b - 1, r - 1, f - 1, shades.shadow, dc);
    }
    drawColoredLine(r - 1, f, r - 1, c - 1, shades.darkShadow, dc);
    drawColoredLine(r - 2, f - 1, r - 2, c - 1, shades.shadow, dc);

    plat::Rect inner{l + 1, t + 2, r - 2, b - std::max(bevel, 1)};
    fillRectColor({inner.left, c, inner.right, inner.bottom}, toColorRef(shades.face), dc);
    drawCaption(inner, caption, enabled, shades, *style, dc);
}

plat::Rect BottomTabStripRender::tabArea(const plat::Rect& tab, const plat::Rect& strip, bool selected)
{
    return {tab.left, selected ? strip.top : strip.top + 2, tab.right, tab.bottom};
}

void BottomTabStripRender::rowBand(const plat::Rect& strip, float rowHeight, int32_t magStep, int32_t j, bool singleRow,
                                   int32_t& top, int32_t& bottom)
{
    double d = strip.bottom - 1;
    double e = rowHeight;
    if (singleRow) {
        d -= magStep;
        e -= magStep;
    }
    top = int32_t(d) - roundHalfUp(e * j);
    bottom = int32_t(d) - roundHalfUp(e * (j - 1));
}

void BottomTabStripRender::magnify(plat::Rect& tab, int32_t magStep)
{
    tab.left -= magStep;
    tab.top -= 1;
    tab.right += magStep;
    tab.bottom += magStep;
}

Ref<TabStripRenderer> makeTabStripRenderer(const Ref<IPlacement>& placement)
{
    if (placement && placement->getSide() == 1)
        return Ref<TabStripRenderer>(makeObj<BottomTabStripRender>().get());
    return Ref<TabStripRenderer>(makeObj<TopTabStripRender>().get());
}

} // namespace vn
