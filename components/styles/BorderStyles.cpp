#include "components/styles/BorderStyles.h"

#include "components/styles/OptionChoices.h"
#include "ui/GdiHelpers.h"
#include "ui/WidgetLookShades.h"

#include <algorithm>

namespace vn {

namespace {

plat::Rect deflated(const plat::Rect& rect, int32_t by)
{
    return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

struct Ring {
    Col24 WidgetShades::*topLeft;
    Col24 WidgetShades::*bottomRight;
};

// Ring n of the table on the rectangle deflated by n - 1, the shades read once.
template <size_t N>
void drawRings(const plat::Rect& rect, IWidgetLook& look, const Ring (&rings)[N], plat::DeviceContext& dc)
{
    WidgetShades shades = lookShades(look);
    for (size_t n = 0; n < N; ++n) {
        plat::Rect ring = deflated(rect, int32_t(n));
        drawTopLeftEdge(ring, shades.*rings[n].topLeft, dc);
        drawBottomRightEdge(ring, shades.*rings[n].bottomRight, dc);
    }
}

} // namespace

void FrameBorderStyle::getInnerRect(const plat::Rect& outer, plat::Rect& inner) { inner = deflated(outer, margins.get()); }

void FrameBorderStyle::draw(const plat::Rect& rect, Ref<IWidgetLook>, plat::DeviceContext& dc)
{
    const int32_t halfWidth = (rect.right - rect.left) / 2;
    const int32_t halfHeight = (rect.bottom - rect.top) / 2;
    const int32_t rings = std::min(margins.get(), std::max(halfWidth, halfHeight));
    const Col24 color = col.get();
    for (int32_t n = 0; n < rings; ++n) {
        plat::Rect ring = deflated(rect, n);
        drawTopLeftEdge(ring, color, dc);
        drawBottomRightEdge(ring, color, dc);
    }
}

void DlgModalFrameBorderStyle::getInnerRect(const plat::Rect& outer, plat::Rect& inner) { inner = deflated(outer, 2); }

void DlgModalFrameBorderStyle::draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc)
{
    static const Ring rings[] = {{&WidgetShades::light, &WidgetShades::darkShadow},
                                 {&WidgetShades::highlight, &WidgetShades::shadow}};
    drawRings(rect, *look, rings, dc);
}

void ClientEdgeBorderStyle::getInnerRect(const plat::Rect& outer, plat::Rect& inner) { inner = deflated(outer, 3); }

void ClientEdgeBorderStyle::draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc)
{
    static const Ring rings[] = {{&WidgetShades::face, &WidgetShades::face},
                                 {&WidgetShades::shadow, &WidgetShades::highlight},
                                 {&WidgetShades::darkShadow, &WidgetShades::light}};
    drawRings(rect, *look, rings, dc);
}

void OpenDlgModalFrameBorderStyle::getInnerRect(const plat::Rect& outer, plat::Rect& inner)
{
    inner = deflated(outer, 2);
}

void OpenDlgModalFrameBorderStyle::draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc)
{
    const WidgetShades shades = lookShades(*look);
    const int32_t open = openBorder.get();
    // The shade of an edge on that side: the face when the side is the open one.
    auto edge = [&](int32_t side, const Col24& closed) { return open == side ? shades.face : closed; };

    // Each ring edge by edge: top, left, bottom, right.
    auto ring = [&](const plat::Rect& r, const Col24& top, const Col24& left, const Col24& bottom, const Col24& right) {
        drawHLine(r.right - 2, r.left, r.top, top, dc);
        drawVLine(r.left, r.top, r.bottom - 1, left, dc);
        drawHLine(r.left, r.right - 1, r.bottom - 1, bottom, dc);
        drawVLine(r.right - 1, r.bottom - 1, r.top - 1, right, dc);
    };
    ring(rect, edge(0, shades.highlight), edge(2, shades.highlight), edge(1, shades.darkShadow),
         edge(3, shades.darkShadow));
    const plat::Rect in = deflated(rect, 1);
    ring(in, shades.face, shades.face, edge(1, shades.shadow), edge(3, shades.shadow));

    // The corners where the open side meets the closed ones.
    switch (open) {
    case 0:
        drawVLine(in.right - 1, in.top - 1, in.top, shades.shadow, dc);
        break;
    case 1:
        drawVLine(in.left - 1, in.bottom, in.bottom - 2, shades.highlight, dc);
        drawVLine(in.right - 1, in.bottom, in.bottom - 2, shades.shadow, dc);
        break;
    case 2:
        drawHLine(in.left - 1, in.left + 1, in.top - 1, shades.highlight, dc);
        drawHLine(in.left - 1, in.left + 1, in.bottom - 1, shades.shadow, dc);
        break;
    case 3:
        drawHLine(in.right - 1, in.right + 1, in.bottom, shades.darkShadow, dc);
        drawHLine(in.right - 1, in.right + 1, in.top - 1, shades.highlight, dc);
        drawHLine(in.right - 1, in.right + 1, in.bottom - 1, shades.shadow, dc);
        break;
    default:
        break;
    }
}

Ref<NamedSeq> makeBorderStyleSeq()
{
    return makeChoiceList(makeObj<NullBorderStyle>(), makeObj<FrameBorderStyle>(1, Col24(0, 0, 0)),
                          makeObj<DlgModalFrameBorderStyle>(), makeObj<ClientEdgeBorderStyle>());
}

} // namespace vn
