#include "core/DueViews.h"

#include "core/Activity.h"
#include "core/IProcessor.h"
#include "core/Vandrel.h"
#include "core/WorkScreen.h"
#include "platform/gui/Window.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace vn {

namespace {

// The windows marked since the last tick took them, each once, oldest first; from any thread.
struct Marks {
    std::mutex lock;
    std::vector<plat::WindowHandle> windows;
    std::unordered_set<uint32_t> listed;
};

// Never destroyed: widgets may mark while the process exits.
Marks& marks()
{
    static Marks* const s_marks = new Marks();
    return *s_marks;
}

} // namespace

void dueViews::mark(plat::WindowHandle window)
{
    if (!window)
        return;
    Marks& shared = marks();
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        if (shared.listed.insert(window.value()).second)
            shared.windows.push_back(window);
    }
    activity::note();
}

struct DueViews::Entry {
    WeakRef<IProcessorView> view;
    plat::WindowHandle control;
    uint64_t visited = 0;   // the tick that visited it last
};

DueViews::DueViews() = default;
DueViews::~DueViews() = default;

void DueViews::add(IProcessorView* view)
{
    const plat::WindowHandle control = view->getControlWindow();
    auto& entry = m_entries[control.value()];
    if (!entry)
        entry = std::make_unique<Entry>();
    entry->view = view;
    entry->control = control;
    // A processor that cannot tell when it has something to draw is refreshed at every tick.
    auto* refreshable = dynamic_cast<IRefreshable*>(view->getProcessor().get());
    if (refreshable && !refreshable->marksWhenStale() &&
        std::find(m_polled.begin(), m_polled.end(), control) == m_polled.end())
        m_polled.push_back(control);
    dueViews::mark(control);
}

void DueViews::remove(IProcessorView* view)
{
    const plat::WindowHandle control = view->getControlWindow();
    auto found = m_entries.find(control.value());
    if (found == m_entries.end() || found->second->view.get() != view)
        return;
    m_entries.erase(found);
    std::erase(m_polled, control);
}

DueViews::Entry* DueViews::entryOf(plat::WindowHandle control) const
{
    auto found = m_entries.find(control.value());
    return found == m_entries.end() ? nullptr : found->second.get();
}

IProcessorView* DueViews::viewOfControl(plat::WindowHandle control) const
{
    Entry* entry = control ? entryOf(control) : nullptr;
    return entry ? entry->view.get() : nullptr;
}

DueViews::Entry* DueViews::entryHolding(plat::WindowHandle window) const
{
    for (; window; window = plat::parentOf(window))
        if (Entry* entry = entryOf(window))
            return entry;
    return nullptr;
}

void DueViews::visitOnce(Entry& entry, const std::vector<plat::WindowHandle>& visible)
{
    if (entry.visited == m_tick)
        return;
    Ref<IProcessorView> view(entry.view.get());
    if (!view || std::find(visible.begin(), visible.end(), view->getParentWindow()) == visible.end())
        return;
    entry.visited = m_tick;
    view->updateVisibility();
}

void DueViews::visit(ProViewContainerSet& containers, IProcessorView* underCursor, int layersChangeCount)
{
    ++m_tick;
    if (layersChangeCount != m_seenLayersChange) {
        m_seenLayersChange = layersChangeCount;
        m_allDue = true;
    }
    const bool allDue = std::exchange(m_allDue, false);
    // The parent windows of the visible work screens; every view of a work screen that was
    // not visible at the last tick is due, and every view of each when all are.
    std::vector<Ref<ProViewContainer>> screens = containers.containers();
    std::vector<plat::WindowHandle> visible;
    std::vector<ProViewContainer*> shown;
    for (const Ref<ProViewContainer>& screen : screens) {
        const plat::WindowHandle parent = screen->getParentWindow();
        if (!plat::isWindowVisible(parent))
            continue;
        visible.push_back(parent);
        if (allDue || std::find(m_wasVisible.begin(), m_wasVisible.end(), parent) == m_wasVisible.end())
            shown.push_back(screen.get());
    }
    m_wasVisible = visible;
    std::vector<plat::WindowHandle> taken;
    {
        Marks& shared = marks();
        std::lock_guard<std::mutex> hold(shared.lock);
        taken.swap(shared.windows);
        shared.listed.clear();
    }
    for (ProViewContainer* screen : shown)
        for (const Ref<IProcessorView>& view : screen->views())
            if (Entry* entry = entryOf(view->getControlWindow()))
                visitOnce(*entry, visible);
    for (plat::WindowHandle window : taken)
        if (Entry* entry = entryHolding(window))
            visitOnce(*entry, visible);
    for (size_t i = 0; i < m_polled.size(); ++i)
        if (Entry* entry = entryOf(m_polled[i]))
            visitOnce(*entry, visible);
    if (underCursor)
        if (Entry* entry = entryOf(underCursor->getControlWindow()))
            visitOnce(*entry, visible);
}

} // namespace vn
