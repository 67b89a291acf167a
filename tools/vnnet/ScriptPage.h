// ScriptPage: the window that shows the processors of a vnnet script. A top-level window titled
// "vnnet" holds the work screen, a child window over its whole client area; each processor's
// view lives in a host window of its own on the work screen, which hands its messages to the
// view as the PlugCompo control does (control/ViewHost.h): sizes, painting, the focus, and the
// notifications of the processor's own windows (an editor's changes). The work screen has no
// frame, so it is played, not edited: widgets show as on a played page, other processors stay
// hidden.
//
// A view goes where the script puts it (`at X Y W H`, work-screen coordinates). Otherwise a
// widget takes the next cell of a grid that fills rows from left to right and starts a new row
// where the next cell would pass the row width; a processor without a user interface gets the
// size a new processor control gets, at the corner. The page grows to hold every view, at once
// when it is shown next (a wait, a screenshot, the page staying after the script).
#pragma once

#include "control/ViewHost.h"

#include <memory>
#include <optional>
#include <vector>

namespace vnnet {

class ScriptPage {
public:
    ScriptPage();
    // Destroys the page and its hosts at once, each host closing its view (unplugging its processor).
    ~ScriptPage();
    ScriptPage(const ScriptPage&) = delete;
    ScriptPage& operator=(const ScriptPage&) = delete;

    // The top-level window (what a screenshot shows) and the work screen.
    plat::WindowHandle handle() const;
    plat::WindowHandle screen() const;

    // Handles messages until the page is closed or, when milliseconds is not 0, that time passes.
    void run(uint32_t milliseconds);
    // Handles the messages waiting, then has the engine draw its widgets (as its refresh timer
    // does), so that the page shows every value the script sent; runs no idle pass.
    void settle();
    // False once the page's window was closed.
    bool isOpen() const;
    // Whether a view shows on the page: a widget was placed (other processors stay hidden).
    bool showsViews() const { return m_showsViews; }

    // A new host window on the work screen, for the view that is made next.
    plat::WindowHandle addHost();
    // Puts the view made in the last host at the given place, or where the layout says.
    void place(const vn::Ref<vn::ProcessorView>& view, const std::optional<plat::Rect>& where);
    // The page grows to hold every view placed (run and settle do it first).
    void fit();

    // The size a widget gets when the script gives none.
    static constexpr vn::Dims widgetSize{160, 40};
    // Free space around the cells and between them; the width of a row of cells.
    static constexpr int32_t spacing = 8;
    static constexpr int32_t rowWidth = 640;

private:
    class PageWindow;
    class ScreenWindow;

    plat::Rect nextCell(vn::Dims size);

    std::unique_ptr<PageWindow> m_window;
    std::unique_ptr<ScreenWindow> m_screen;
    std::vector<std::unique_ptr<vn::ViewHostWindow>> m_hosts;
    int32_t m_cellX = spacing;
    int32_t m_cellY = spacing;
    int32_t m_rowHeight = 0;
    int32_t m_width = 0;    // what the page's client area holds once it fits
    int32_t m_height = 0;
    bool m_showsViews = false;
};

} // namespace vnnet
