// ViewHost: what the window that carries one processor view does with that window's messages,
// one way for every such window: the PlugCompo control's (through its control hooks) and a
// page of views without controls (ViewHostWindow, vnnet's page).
//   size      the view lays out its labels and fits its processor's window to the new size
//   paint     the view paints (its processor and labels) on the window's device context
//   focus     the focus the window receives goes on to the processor (an editor's text field)
//   destroy   the view unplugs its processor, once
// The notifications of the processor's own child windows (wm::command: an editor's change)
// reach the child's window object through the reflection of plat::WindowObject, which every
// host window keeps; keys reach every view through the engine's keyboard hook.
#pragma once

#include "ide/ProcessorView.h"
#include "platform/gui/WindowObject.h"

namespace vn {

class ViewHost {
public:
    ViewHost() = default;
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // The view the window carries from now on (a view loaded anew replaces the one before).
    void setView(const Ref<ProcessorView>& view);
    ProcessorView* view() const { return m_view.get(); }
    Ref<ProcessorView> viewRef() const { return m_view; }
    // Lets the view go without closing it.
    void release() { m_view.release(); }
    // Whether the window's destruction closed the view already.
    bool isClosed() const { return m_closed; }

    // The window exists (again): its destruction closes the view then.
    void onCreate() { m_closed = false; }
    void onSize();
    void onPaint(plat::DeviceContext& dc);
    // Answers whether the processor took the focus.
    bool onSetFocus();
    // The window goes: the view leaves its work screen and unplugs its processor, once.
    void onDestroy();

private:
    Ref<ProcessorView> m_view;
    bool m_closed = false;
};

// A plain child window that carries one processor view, for pages of views without controls.
class ViewHostWindow : public plat::WindowObject {
public:
    // A visible child window of the parent at that place.
    ViewHostWindow(plat::WindowHandle parent, const plat::Rect& rect);
    // Closes the view first: the window's destruction then calls back into nothing.
    ~ViewHostWindow() override;

    ViewHost& host() { return m_host; }

protected:
    void onDestroy() override;
    void onSize(uint32_t sizeType, int32_t width, int32_t height) override;
    void onSetFocus(plat::WindowHandle previous) override;
    void onPaint() override;

private:
    ViewHost m_host;
};

} // namespace vn
