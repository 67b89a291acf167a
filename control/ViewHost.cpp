#include "control/ViewHost.h"

#include "platform/gui/Paint.h"
#include "platform/gui/WindowStyles.h"

namespace vn {

ViewHost::~ViewHost() = default;

void ViewHost::setView(const Ref<ProcessorView>& view)
{
    m_view.release();
    m_view = view;
}

void ViewHost::onSize()
{
    if (ProcessorView* view = m_view.get())
        view->onSize();
}

void ViewHost::onPaint(plat::DeviceContext& dc)
{
    if (ProcessorView* view = m_view.get())
        view->onPaint(&dc);
}

bool ViewHost::onSetFocus()
{
    ProcessorView* view = m_view.get();
    return view && view->onSetFocus();
}

void ViewHost::onDestroy()
{
    if (m_closed)
        return;
    m_closed = true;
    if (ProcessorView* view = m_view.get())
        view->close();
}

ViewHostWindow::ViewHostWindow(plat::WindowHandle parent, const plat::Rect& rect)
{
    plat::CreateParams params;
    params.style = plat::ws::visible | plat::ws::child;
    params.rect = rect;
    params.parent = parent;
    create(params);
}

ViewHostWindow::~ViewHostWindow() { m_host.onDestroy(); }

void ViewHostWindow::onDestroy()
{
    m_host.onDestroy();
    defaultHandling();
}

void ViewHostWindow::onSize(uint32_t, int32_t, int32_t)
{
    defaultHandling();
    m_host.onSize();
}

void ViewHostWindow::onSetFocus(plat::WindowHandle)
{
    defaultHandling();
    m_host.onSetFocus();
}

void ViewHostWindow::onPaint()
{
    plat::PaintContext paint(handle());
    if (paint.isValid())
        m_host.onPaint(paint.dc());
}

} // namespace vn
