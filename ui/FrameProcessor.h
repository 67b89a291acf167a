// FrameProcessor: the base of the widgets that draw everything themselves. createWindow makes
// one plain child window, the ProcessorPane2, over the host's whole client area; the pane turns
// its paint and left-mouse messages into redraw and the mouse operations of the processor, and
// the loss of the mouse it held (another window took it) into onMouseLost.
// Painting is pulled: every paint message calls redraw, and widgets call it when their value
// changes.
#pragma once

#include "core/Processor.h"
#include "platform/gui/WindowObject.h"

#include <memory>

namespace vn {

class FrameProcessor;

class ProcessorPane2 : public plat::WindowObject {
public:
    // Holds the processor weakly: the processor deletes its pane before it goes.
    ProcessorPane2(plat::WindowHandle host, const Ref<FrameProcessor>& processor);
    ~ProcessorPane2() override;

protected:
    // Child, visible, clipping siblings and children; the host's client size at (0, 0).
    bool preCreateWindow(plat::CreateParams& params) override;
    void onPaint() override;
    void onLeftButtonDown(uint32_t flags, plat::Point point) override;
    void onLeftButtonDoubleClick(uint32_t flags, plat::Point point) override;
    void onLeftButtonUp(uint32_t flags, plat::Point point) override;
    void onMouseMove(uint32_t flags, plat::Point point) override;
    void onCaptureChanged(plat::WindowHandle capturing) override;

private:
    // Runs a mouse call of the processor, then the default handling unless the call destroyed
    // the processor and with it this pane.
    template <class Call>
    void mouseCall(Call&& call);

    plat::WindowHandle m_host;
    WeakRef<FrameProcessor> m_processor;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class FrameProcessor : public Processor {
    VN_ABSTRACT_OBJ(FrameProcessor)
public:
    ~FrameProcessor() override;

    void createWindow(plat::WindowHandle host, IScriptSinks* sinks) override;
    bool isWidget() override { return true; }
    // Moves the pane onto the host's client rectangle (repainting); nothing before createWindow.
    void onResize() override;
    void redraw() override = 0;

    // Told the host's client rectangle after the pane was made or moved.
    virtual void onPaneResized(const plat::Rect& client) {}
    // Another window took the mouse that the pane held (a box opened during a press): the
    // release will not come; the point is the pointer's, in the pane's client coordinates.
    virtual void onMouseLost(MousePoint point) {}

    // Fills the pane with the button face colour in design mode, else the window colour.
    void eraseBackground();

    plat::WindowHandle getHostWindow() const { return m_host; }
    plat::WindowHandle getPane() const { return m_pane ? m_pane->handle() : plat::WindowHandle(); }
    IScriptSinks* getScriptSinks() const { return m_sinks; }

protected:
    FrameProcessor() = default;

private:
    plat::WindowHandle m_host;
    IScriptSinks* m_sinks = nullptr;
    std::unique_ptr<ProcessorPane2> m_pane;
};

} // namespace vn
