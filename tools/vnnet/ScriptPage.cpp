#include "tools/vnnet/ScriptPage.h"

#include "control/ViewHost.h"
#include "core/Vandrel.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowObject.h"
#include "platform/gui/WindowStyles.h"

#include <algorithm>
#include <utility>

namespace vnnet {

using namespace vn;

namespace {

constexpr uint32_t pageStyle = plat::ws::visible | plat::ws::overlappedWindow | plat::ws::clipChildren;
// The work screen before any view is placed, and at least.
constexpr int32_t smallestWidth = 160;
constexpr int32_t smallestHeight = 80;

} // namespace

// The top-level window: closing it ends a run of the page.
class ScriptPage::PageWindow : public plat::WindowObject {
public:
    bool running = false;

protected:
    void onDestroy() override
    {
        if (running)
            plat::postQuitMessage(0);
        defaultHandling();
    }
};

// The work screen: the window colour wherever no view covers it.
class ScriptPage::ScreenWindow : public plat::WindowObject {
protected:
    void onPaint() override
    {
        plat::PaintContext paint(handle());
        plat::Rect client;
        plat::clientRect(handle(), client);
        paint.dc().fillSolidRect(client, plat::systemColor(plat::SystemColor::Window));
    }
};

ScriptPage::ScriptPage() : m_window(std::make_unique<PageWindow>()), m_screen(std::make_unique<ScreenWindow>())
{
    plat::CreateParams page;
    page.text = "vnnet";
    page.style = pageStyle;
    page.rect = plat::windowRectForClient({0, 0, smallestWidth, smallestHeight}, pageStyle, 0);
    // Wherever the system (a window manager) puts it: a second vnnet does not cover the first.
    page.rect = {plat::useDefault, 0, page.rect.width(), page.rect.height()};
    m_window->create(page);
    plat::CreateParams screen;
    screen.style = plat::ws::visible | plat::ws::child | plat::ws::clipChildren;
    screen.rect = {0, 0, smallestWidth, smallestHeight};
    screen.parent = m_window->handle();
    m_screen->create(screen);
    m_width = smallestWidth;
    m_height = smallestHeight;
}

ScriptPage::~ScriptPage()
{
    // The page's whole tree of windows goes at once, each host's destruction closing its view
    // (unplugging its processor): no window is taken out of a parent that goes too, and no part
    // of the page is exposed anew as its views leave it one by one. The hosts then hold no window.
    if (m_window && !m_window->destroy())
        for (const auto& host : m_hosts)
            host->host().onDestroy();
    m_hosts.clear();
    m_screen.reset();
    m_window.reset();
}

plat::WindowHandle ScriptPage::handle() const { return m_window->handle(); }

plat::WindowHandle ScriptPage::screen() const { return m_screen->handle(); }

bool ScriptPage::isOpen() const { return plat::isWindow(handle()); }

void ScriptPage::run(uint32_t milliseconds)
{
    if (!isOpen())
        return;
    const uintptr_t timer = milliseconds == 0 ? 0
        : plat::setTimer({}, 0, milliseconds, [](plat::WindowHandle, uintptr_t, uint32_t) { plat::postQuitMessage(0); });
    fit();
    m_window->running = true;
    plat::MessageLoop().run();
    m_window->running = false;
    if (timer)
        plat::killTimer({}, timer);
}

void ScriptPage::settle()
{
    // No idle pass: views the script left unlinked stay so, and nothing more is sent. So the
    // repaint that views held for that pass is not waited for. The first refresh hides the views
    // with nothing to show, which has the work screen painted again where they were; the second
    // draws the widgets that this painting reached.
    fit();
    for (int pass = 0; pass < 2; ++pass) {
        plat::MessageLoop().pump();
        if (Vandrel* manager = Vandrel::existing()) {
            manager->releaseRepaintHold();
            manager->requestRepaint();
            manager->refreshWorkScreens();
        }
    }
}

plat::WindowHandle ScriptPage::addHost()
{
    m_hosts.push_back(std::make_unique<ViewHostWindow>(screen(), plat::Rect{0, 0, 80, 40}));
    return m_hosts.back()->handle();
}

void ScriptPage::place(const Ref<ProcessorView>& view, const std::optional<plat::Rect>& where)
{
    ViewHostWindow& host = *m_hosts.back();
    Ref<Processor> processor = refCast<Processor>(view->getProcessor());
    const bool widget = processor && processor->isWidget();
    m_showsViews = m_showsViews || widget;
    plat::Rect rect;
    if (where)
        rect = *where;
    else if (widget)
        rect = nextCell(widgetSize);
    else
        rect = {0, 0, 80, 40};
    host.host().setView(view);
    plat::moveWindow(host.handle(), rect);
    // A host already of that size gets no size message: the view fits its processor anyway.
    host.host().onSize();
    // The page grows once, when it is shown next (fit): growing it at each view would make its
    // surface anew each time.
    m_width = std::max(m_width, rect.right + spacing);
    m_height = std::max(m_height, rect.bottom + spacing);
}

plat::Rect ScriptPage::nextCell(Dims size)
{
    if (m_cellX > spacing && m_cellX + size.width > rowWidth) {
        m_cellX = spacing;
        m_cellY += m_rowHeight + spacing;
        m_rowHeight = 0;
    }
    plat::Rect cell{m_cellX, m_cellY, m_cellX + size.width, m_cellY + size.height};
    m_cellX += size.width + spacing;
    m_rowHeight = std::max<int32_t>(m_rowHeight, size.height);
    return cell;
}

void ScriptPage::fit()
{
    plat::Rect client;
    plat::clientRect(screen(), client);
    if (client.width() == m_width && client.height() == m_height)
        return;
    plat::Rect outer;
    plat::windowRect(handle(), outer);
    const plat::Rect frame = plat::windowRectForClient({0, 0, m_width, m_height}, pageStyle, 0);
    plat::moveWindow(handle(), {outer.left, outer.top, outer.left + frame.width(), outer.top + frame.height()});
    plat::moveWindow(screen(), {0, 0, m_width, m_height});
}

} // namespace vnnet
