#include "ui/TabStripWnd.h"

#include "platform/gui/Paint.h"
#include "ui/DDrawWrapper.h"
#include "ui/GdiHelpers.h"
#include "ui/TabStripRenderer.h"
#include "ui/WidgetLookShades.h"

#include <algorithm>

namespace vn {

TabStripWind::TabStripWind(plat::WindowHandle parent, const Ref<ITabStripController>& controller, const plat::Rect& rect)
    : m_controller(controller)
{
    plat::CreateParams params;
    params.style = plat::ws::child | plat::ws::visible | plat::ws::clipSiblings;
    params.rect = rect;
    params.parent = parent;
    params.id = 0;
    create(params);
}

TabStripWind::~TabStripWind() { *m_alive = false; }

void TabStripWind::setTexts(const Ref<TextSequence>& texts)
{
    m_texts.setSupplier(texts.get());
    stale(handle());
}

void TabStripWind::setLook(const Ref<IWidgetLook>& look)
{
    m_look.setSupplier(look.get());
    stale(handle());
}

void TabStripWind::setBackColor(const Col24& color)
{
    m_backColor = color;
    stale(handle());
}

void TabStripWind::setPlacement(const Ref<IPlacement>& placement)
{
    m_placement.setSupplier(placement.get());
    stale(handle());
}

void TabStripWind::setEnabled(const Ref<BooleanSequence>& enabled)
{
    m_enabled.setSupplier(enabled.get());
    stale(handle());
}

void TabStripWind::setStyle(const Ref<ITabStripStyle>& style)
{
    Ref<IFontDef> definition = style->getFont();   // an empty style or font raises
    m_font = plat::Font();
    m_font = createFontFromDef(definition, -1);
    m_style.setSupplier(style.get());
    stale(handle());
}

bool TabStripWind::isTabEnabled(int32_t n) const
{
    if (!m_enabled || n < 1 || n > m_enabled->size())
        return true;
    return m_enabled->valueAt(n);
}

int32_t TabStripWind::tabCount() const { return m_texts ? m_texts->size() : 1; }

int32_t TabStripWind::clampTab(int32_t n) const
{
    const int32_t count = tabCount();
    if (n < 1)
        n = 1;
    return n > count ? count : n;
}

void TabStripWind::makeCurrent(int32_t n)
{
    m_current = n;
    stale(handle());
    // Last: the controller's handling may end with this window deleted.
    m_controller->tabSelected(n);
}

void TabStripWind::selectTab(int32_t n)
{
    n = clampTab(n);
    if (n < 1 || !isTabEnabled(n) || n == m_current)   // below 1: an empty caption sequence
        return;
    makeCurrent(n);
}

void TabStripWind::selectPrevTab()
{
    if (!m_texts || m_texts->size() == 0)
        return;
    int32_t count = tabCount();
    int32_t tab = m_current;
    // At most one full round: a walk that meets no enabled tab selects nothing.
    for (int32_t step = 0; step < count; ++step) {
        tab = tab == 1 ? count : tab - 1;
        if (tab == m_current || isTabEnabled(tab)) {
            selectTab(tab);
            return;
        }
    }
}

void TabStripWind::selectNextTab()
{
    if (!m_texts || m_texts->size() == 0)
        return;
    int32_t count = tabCount();
    int32_t tab = m_current;
    for (int32_t step = 0; step < count; ++step) {
        tab = tab >= count ? 1 : tab + 1;
        if (tab == m_current || isTabEnabled(tab)) {
            selectTab(tab);
            return;
        }
    }
}

plat::Rect TabStripWind::stripRect() const
{
    plat::Rect rect;
    plat::windowRect(handle(), rect);
    return rect;
}

int32_t TabStripWind::findTabAt(plat::Point point)
{
    if (!m_style || !m_look)
        return -1;
    plat::WindowContext context(handle());
    plat::DeviceContext& dc = context.dc();
    plat::Rect strip = stripRect();
    plat::Point screenPoint{point.x + strip.left, point.y + strip.top};
    Ref<TabStripRenderer> renderer = makeTabStripRenderer(m_placement);
    Ref<TabsRowSeq> rows = makeObj<TabsRowSeq>();
    if (m_texts && m_texts->size() > 0)
        renderer->layoutRows(strip, m_style, m_font, m_texts, m_current, dc, *rows);
    return renderer->render(strip, m_look, m_style, m_font, *rows, *this, dc, screenPoint, true);
}

bool TabStripWind::leaveDisabledTab()
{
    if (!m_enabled || !m_texts || m_texts->size() == 0 || isTabEnabled(m_current))
        return true;
    std::shared_ptr<bool> alive = m_alive;
    int32_t count = m_texts->size();
    int32_t tab = m_current;
    for (int32_t step = 0; step < count; ++step) {
        tab = tab >= count ? 1 : tab + 1;
        if (tab == m_current)
            break;
        if (isTabEnabled(tab)) {
            selectTab(tab);
            break;
        }
    }
    return *alive;
}

void TabStripWind::draw(plat::DeviceContext& dc)
{
    if (!leaveDisabledTab())
        return;
    if (!m_style || !m_look)
        return;
    plat::Rect strip = stripRect();
    fillRectColor(strip, toColorRef(m_backColor), dc);
    Ref<TabStripRenderer> renderer = makeTabStripRenderer(m_placement);
    Ref<TabsRowSeq> rows = makeObj<TabsRowSeq>();
    if (m_texts && m_texts->size() > 0)
        renderer->layoutRows(strip, m_style, m_font, m_texts, m_current, dc, *rows);
    renderer->render(strip, m_look, m_style, m_font, *rows, *this, dc, std::nullopt, false);
}

void TabStripWind::drawOnSurface(CDirectDraw& directDraw)
{
    if (!testAndSetFlag(&upToDate))
        return;
    // Before anything is copied: moving off a disabled tab may end with this window deleted.
    if (!leaveDisabledTab())
        return;
    Dims screen = getScreenDims();
    if (!directDraw.initWindowed(handle(), screen.width, screen.height))
        return;
    plat::Rect area = stripRect().intersect({0, 0, screen.width, screen.height});
    if (area.isEmpty())
        return;
    CDDSurface* primary = directDraw.primary();
    CDDSurface* work = directDraw.work();
    work->blt(&area, primary, &area, plat::ddblt::wait);
    if (plat::DeviceContext* dc = work->getDC()) {
        draw(*dc);
        work->releaseDC(dc);
    }
    primary->blt(&area, work, &area, plat::ddblt::wait);
}

void TabStripWind::onPaint()
{
    { plat::PaintContext paint(handle()); }
    stale(handle());
}

void TabStripWind::onLeftButtonDown(uint32_t, plat::Point point)
{
    int32_t tab = findTabAt(point);
    if (tab != -1) {
        tab = clampTab(tab);
        if (tab >= 1 && isTabEnabled(tab) && tab != m_current) {
            std::shared_ptr<bool> alive = m_alive;
            makeCurrent(tab);
            if (!*alive)
                return;   // the controller's handling took the window down
        }
    }
    defaultHandling();
}

} // namespace vn
