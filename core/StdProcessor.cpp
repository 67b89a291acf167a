#include "core/StdProcessor.h"

#include "core/Vandrel.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"

namespace vn {

namespace {

// The pane's handler. The processor is reached through a weak reference kept in the handler,
// so a message arriving after the processor died does nothing.
plat::LResult paneProcedure(const WeakRef<IProcessor>& owner, plat::WindowHandle window, plat::MessageId message,
                            plat::WParam wParam, plat::LParam lParam)
{
    IProcessor* processor = owner.get();
    MousePoint point{int16_t(plat::pointFromLParam(lParam).x), int16_t(plat::pointFromLParam(lParam).y)};
    switch (message) {
    case plat::wm::leftButtonDown:
    case plat::wm::leftButtonDoubleClick:
        if (processor)
            processor->onMouseDown(point);
        return 0;
    case plat::wm::leftButtonUp:
        if (processor)
            processor->onMouseUp(point);
        return 0;
    case plat::wm::mouseMove:
        if (processor)
            processor->onMouseMove(point);
        return 0;
    case plat::wm::paint: {
        {
            plat::PaintContext paint(window);
            plat::Rect client;
            plat::clientRect(window, client);
            bool design = getVandrel()->isDesignMode();
            plat::ColorRef color =
                plat::systemColor(design ? plat::SystemColor::ButtonFace : plat::SystemColor::Window);
            paint.dc().fillRect(client, plat::Brush::solid(color));
        }
        if (processor)
            processor->redraw();
        return 0;
    }
    default:
        return plat::defaultWindowProcedure(window, message, wParam, lParam);
    }
}

} // namespace

StdProcessor::~StdProcessor()
{
    if (m_pane)
        plat::destroyWindow(m_pane);
}

void StdProcessor::createWindow(plat::WindowHandle hostWindow, IScriptSinks* sinks)
{
    m_host = hostWindow;
    m_sinks = sinks;
    if (m_pane || !plat::isWindow(hostWindow))
        return;
    plat::Rect client;
    plat::clientRect(hostWindow, client);
    plat::CreateParams params;
    params.style = plat::ws::child | plat::ws::visible;
    params.rect = client;
    params.parent = hostWindow;
    WeakRef<IProcessor> owner(static_cast<IProcessor*>(this));
    params.procedure = [owner](plat::WindowHandle window, plat::MessageId message, plat::WParam wParam,
                               plat::LParam lParam) { return paneProcedure(owner, window, message, wParam, lParam); };
    m_pane = plat::createWindow(params);
}

void StdProcessor::destroyWindow()
{
    if (m_pane)
        plat::destroyWindow(m_pane);
    m_pane = plat::WindowHandle();
}

void StdProcessor::onResize()
{
    plat::Rect client;
    if (m_pane && plat::clientRect(m_host, client))
        plat::moveWindow(m_pane, client);
}

plat::WindowHandle StdProcessor::getParentWindow() const
{
    return m_host ? plat::parentOf(m_host) : plat::WindowHandle();
}

} // namespace vn
