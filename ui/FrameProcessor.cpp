#include "ui/FrameProcessor.h"

#include "core/Vandrel.h"
#include "platform/gui/Input.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/sys/ErrorBoundary.h"
#include "ui/GdiHelpers.h"

namespace vn {

namespace {

MousePoint mousePoint(plat::Point point) { return {int16_t(point.x), int16_t(point.y)}; }

} // namespace

// --- the pane -----------------------------------------------------------------------------------

ProcessorPane2::ProcessorPane2(plat::WindowHandle host, const Ref<FrameProcessor>& processor)
    : m_host(host), m_processor(processor)
{
}

ProcessorPane2::~ProcessorPane2() { *m_alive = false; }

template <class Call>
void ProcessorPane2::mouseCall(Call&& call)
{
    std::shared_ptr<bool> alive = m_alive;
    plat::swallowFailure([&] {
        if (FrameProcessor* processor = m_processor.get())
            call(*processor);
    });
    if (*alive)
        defaultHandling();
}

bool ProcessorPane2::preCreateWindow(plat::CreateParams& params)
{
    params.style = plat::ws::child | plat::ws::visible | plat::ws::clipSiblings | plat::ws::clipChildren;
    params.exStyle = 0;
    plat::Rect client;
    plat::clientRect(m_host, client);
    params.rect = {params.rect.left, params.rect.top, params.rect.left + (client.right - client.left),
                   params.rect.top + (client.bottom - client.top)};
    return true;
}

void ProcessorPane2::onPaint()
{
    { plat::PaintContext paint(handle()); }
    plat::swallowFailure([&] {
        if (FrameProcessor* processor = m_processor.get())
            processor->redraw();
    });
}

void ProcessorPane2::onLeftButtonDown(uint32_t, plat::Point point)
{
    mouseCall([&](FrameProcessor& processor) { processor.onMouseDown(mousePoint(point)); });
}

void ProcessorPane2::onLeftButtonDoubleClick(uint32_t flags, plat::Point point) { onLeftButtonDown(flags, point); }

void ProcessorPane2::onLeftButtonUp(uint32_t, plat::Point point)
{
    mouseCall([&](FrameProcessor& processor) { processor.onMouseUp(mousePoint(point)); });
}

void ProcessorPane2::onMouseMove(uint32_t, plat::Point point)
{
    mouseCall([&](FrameProcessor& processor) { processor.onMouseMove(mousePoint(point)); });
}

void ProcessorPane2::onCaptureChanged(plat::WindowHandle capturing)
{
    if (capturing == handle()) {
        defaultHandling();
        return;
    }
    plat::Point point = plat::cursorPosition();
    plat::screenToClient(handle(), point);
    mouseCall([&](FrameProcessor& processor) { processor.onMouseLost(mousePoint(point)); });
}

// --- the processor ------------------------------------------------------------------------------

FrameProcessor::~FrameProcessor() { m_pane.reset(); }

void FrameProcessor::createWindow(plat::WindowHandle host, IScriptSinks* sinks)
{
    m_host = host;
    m_sinks = sinks;
    if (m_pane)
        return;
    plat::Rect client;
    plat::clientRect(host, client);
    m_pane = std::make_unique<ProcessorPane2>(host, Ref<FrameProcessor>(this));
    plat::CreateParams params;
    params.text = "";
    params.parent = host;
    params.id = 0;
    params.rect = {0, 0, client.right - client.left, client.bottom - client.top};
    m_pane->create(params);
    onPaneResized(client);
}

void FrameProcessor::onResize()
{
    if (!m_pane)
        return;
    plat::Rect client;
    plat::clientRect(m_host, client);
    plat::moveWindow(m_pane->handle(), client, true);
    onPaneResized(client);
}

void FrameProcessor::eraseBackground()
{
    if (!m_pane)
        return;
    plat::Rect client;
    plat::clientRect(m_pane->handle(), client);
    plat::ColorRef color = plat::systemColor(getVandrel()->isDesignMode() ? plat::SystemColor::ButtonFace
                                                                         : plat::SystemColor::Window);
    plat::WindowContext context(m_pane->handle());
    fillRectColor(client, color, context.dc());
}

} // namespace vn
