// StdProcessor: the processor with the standard behaviour. When its view calls createWindow
// it keeps the host control window and the event sinks and makes a plain pane as a child of
// the host: painted in the button-face colour in design mode and the window colour otherwise,
// passing mouse presses, releases and moves to the mouse operations and paint requests to
// redraw. The constructor makes no window.
#pragma once

#include "core/Processor.h"

namespace vn {

class StdProcessor : public Processor {
public:
    ~StdProcessor() override;

    void createWindow(plat::WindowHandle hostWindow, IScriptSinks* sinks) override;
    void destroyWindow() override;
    void onResize() override;

    // The pane; none before createWindow.
    plat::WindowHandle getPane() const { return m_pane; }
    plat::WindowHandle getHostWindow() const { return m_host; }
    // The parent of the host control window (the page); none before createWindow.
    plat::WindowHandle getParentWindow() const;
    IScriptSinks* getScriptSinks() const { return m_sinks; }

protected:
    StdProcessor() = default;

private:
    plat::WindowHandle m_host;
    plat::WindowHandle m_pane;
    IScriptSinks* m_sinks = nullptr;
};

// The placeholder made for a type name that is not registered.
class Dummy : public StdProcessor {
    VN_OBJ(Dummy)
    Dummy() { setDummy(true); }
};

} // namespace vn
