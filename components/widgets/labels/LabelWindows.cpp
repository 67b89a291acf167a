#include "components/widgets/labels/LabelWindows.h"

#include "platform/gui/Paint.h"
#include "platform/gui/WindowStyles.h"
#include "ui/GdiHelpers.h"
#include "ui/GdiSelectGuard.h"

#include <cmath>
#include <cstring>

namespace vn {

// ---- LabelPainter ------------------------------------------------------------------------------

bool LabelPainter::update(const Ref<ILabelStyle>& style, float height)
{
    if (style.get() == m_style.get() && height == m_height)
        return false;
    m_style = style.get();
    m_height = height;
    ILabelStyle& source = *style;
    m_hPosit = source.getHPosit();
    m_vPosit = source.getVPosit();
    m_backColor = toColorRef(source.getBackCol());
    m_foreColor = toColorRef(source.getForeCol());
    m_altBackColor = toColorRef(source.getAltBackCol());
    m_altForeColor = toColorRef(source.getAltForeCol());
    // The factor and the sum are floats; the floor sends a negative height further down.
    const int32_t fontHeight = source.isAutoSize() ? int32_t(std::floor(height * 0.85f + 0.5f)) : -1;
    m_font = plat::Font();
    if (Ref<IFontDef> definition = source.getFont())
        m_font = createFontFromDef(definition, fontHeight);
    return true;
}

void LabelPainter::drawText(const Str& text, const plat::Rect& rect, bool enabled, bool highlighted,
                            bool fillBackground, plat::DeviceContext& dc) const
{
    if (m_font.isNull())
        return;
    GdiSelectGuard fontGuard(dc, m_font);
    const plat::ColorRef back = highlighted ? m_altBackColor : m_backColor;
    plat::ColorRef fore = highlighted ? m_altForeColor : m_foreColor;
    dc.setBackgroundColor(back);
    if (!enabled) {
        Col24 blended = col24FromColorRef(fore);
        blendCol24(blended, col24FromColorRef(back));
        fore = toColorRef(blended);
    }
    dc.setTextColor(fore);
    const plat::Size extent = dc.textExtent(text.c_str());
    const int32_t x = rect.left + (m_hPosit ? m_hPosit->getOffset(rect.right - rect.left, extent.cx) : 0);
    const int32_t y = rect.top + (m_vPosit ? m_vPosit->getOffset(rect.bottom - rect.top, extent.cy) : 0);
    // Drawn from (x, y) and clipped only to the window: a caption larger than its rectangle
    // is cut by the window's edges.
    plat::Rect at{x, y, x, y};
    dc.drawText(text.c_str(), at, plat::textFormat::noClip);
    dc.excludeClipRect({x, y, x + extent.cx, y + extent.cy});
    if (fillBackground)
        fillRectColor(rect, back, dc);
}

// ---- LabelWindowBase ----------------------------------------------------------------------------

LabelWindowBase::LabelWindowBase(plat::WindowHandle parent, const Ref<IClickable>& clickable, const plat::Rect& rect)
    : m_clickable(clickable)
{
    plat::CreateParams params;
    params.style = plat::ws::child | plat::ws::visible | plat::ws::clipSiblings;
    params.rect = rect;
    params.parent = parent;
    params.id = 0;
    create(params);
    plat::clientRect(handle(), m_client);
}

LabelWindowBase::~LabelWindowBase() = default;

void LabelWindowBase::moveTo(const plat::Rect& rect) { plat::moveWindow(handle(), rect, true); }

void LabelWindowBase::onPaint()
{
    { plat::PaintContext paint(handle()); }
    stale(handle());
}

void LabelWindowBase::setStyle(const Ref<ILabelStyle>& style)
{
    if (style.get() != m_style.get())
        m_style = style;
    relayout();
}

void LabelWindowBase::relayout()
{
    if (m_style && m_painter.update(m_style, textHeight()))
        stale(handle());
}

void LabelWindowBase::onSize(uint32_t, int32_t, int32_t)
{
    defaultHandling();
    plat::clientRect(handle(), m_client);
    relayout();
}

void LabelWindowBase::onLeftButtonDown(uint32_t, plat::Point point)
{
    // The owner may go in its click's network, and this window with it: nothing after the call.
    if (Ref<IClickable> clickable{m_clickable.get()})
        clickable->clicked(point);
}

void LabelWindowBase::onLeftButtonDoubleClick(uint32_t flags, plat::Point point) { onLeftButtonDown(flags, point); }

// ---- LabelWind ---------------------------------------------------------------------------------

LabelWind::LabelWind(plat::WindowHandle parent, const Ref<IClickable>& clickable, const plat::Rect& rect)
    : LabelWindowBase(parent, clickable, rect)
{
}

void LabelWind::setCaption(const Str& text)
{
    if (std::strcmp(text.c_str(), m_caption.c_str()) == 0)
        return;
    m_caption = text;
    stale(handle());
}

void LabelWind::setHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    stale(handle());
}

void LabelWind::paint()
{
    if (!testAndSetFlag(&upToDate))
        return;
    plat::WindowContext context(handle());
    m_painter.drawText(m_caption, m_client, true, m_highlighted, true, context.dc());
}

// ---- MultiLabelsWind ---------------------------------------------------------------------------

MultiLabelsWind::MultiLabelsWind(plat::WindowHandle parent, const Ref<IClickable>& clickable, const plat::Rect& rect)
    : LabelWindowBase(parent, clickable, rect)
{
}

void MultiLabelsWind::setCaptions(const Ref<TextSequence>& captions)
{
    if (captions.get() != m_captions.get())
        m_captions = captions;
    stale(handle());
    relayout();
}

void MultiLabelsWind::setEnabled(const Ref<BooleanSequence>& enabled)
{
    if (enabled.get() != m_enabled.get())
        m_enabled = enabled;
    stale(handle());
    relayout();
}

void MultiLabelsWind::setNrOfRows(int32_t rows)
{
    m_nrOfRows = rows;
    stale(handle());
    relayout();
}

void MultiLabelsWind::setFirstRow(int32_t row)
{
    m_firstRow = row;
    stale(handle());
    relayout();
}

void MultiLabelsWind::setInterval(int32_t pixels)
{
    m_interval = pixels;
    stale(handle());
    relayout();
}

float MultiLabelsWind::rowHeight() const
{
    const int32_t height = m_client.bottom - m_client.top;
    if (m_nrOfRows <= 1)
        return float(height);
    return float(height - (m_nrOfRows - 1) * m_interval) / float(m_nrOfRows);
}

plat::Rect MultiLabelsWind::rowRect(int32_t index) const
{
    const float height = rowHeight();
    const int32_t gaps = index * m_interval;
    const int32_t top = gaps + int32_t(std::floor(float(index) * height + 0.5f));
    const int32_t bottom = gaps + int32_t(std::floor(float(index + 1) * height + 0.5f));
    return {m_client.left, top, m_client.right, bottom};
}

bool MultiLabelsWind::rowAt(plat::Point point, int32_t& row) const
{
    if (!m_captions || m_captions->size() == 0)
        return false;
    for (int32_t index = 0; index < m_nrOfRows; ++index) {
        const plat::Rect rect = rowRect(index);
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
            row = m_firstRow + index;
            return true;
        }
    }
    return false;
}

void MultiLabelsWind::paint()
{
    if (!testAndSetFlag(&upToDate) || !m_style)
        return;
    plat::WindowContext context(handle());
    plat::DeviceContext& dc = context.dc();
    if (m_captions && m_captions->size() > 0) {
        for (int32_t index = 0; index < m_nrOfRows; ++index) {
            const int32_t element = m_firstRow + index;
            bool enabled = true;
            if (m_enabled)
                if (BoolElt* flag = m_enabled->elts.at(element).get())
                    enabled = flag->val.get();
            m_painter.drawText(m_captions->textAt(element), rowRect(index), enabled, false, false, dc);
        }
    }
    fillRectColor(m_client, m_painter.backColor(), dc);
}

} // namespace vn
