// The views a refresh tick visits (IProcessorView::updateVisibility: show or hide the control,
// refresh the processor). A tick visits what may have changed since the last one, so that its
// cost follows the changes and not the number of views on a page:
//   - the view under the cursor;
//   - a view whose control may have to be shown or hidden: one just registered, one whose edit
//     mode or layer changed (the view marks itself), every view once its work screen became
//     visible or the layers changed;
//   - a view whose processor has something to draw: whatever makes a widget's drawing stale
//     marks the window it draws in (dueViews::mark), from any thread;
//   - at every tick, the views whose processor refreshes but cannot tell when it has something
//     to draw (IRefreshable::marksWhenStale false: the 3D views and picture displays).
// Each view is visited once a tick at most, and only while its work screen is visible; what was
// marked while it was hidden is done when it shows again (all its views are visited then).
#pragma once

#include "core/Reference.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vn {

class IProcessorView;
class ProViewContainer;
class ProViewContainerSet;

namespace dueViews {

// The view whose control holds the window (the control window itself or a window inside it)
// is visited at the next refresh tick; from any thread. Nothing for a window of no view.
void mark(plat::WindowHandle window);

} // namespace dueViews

class DueViews {
public:
    DueViews();
    ~DueViews();
    DueViews(const DueViews&) = delete;
    DueViews& operator=(const DueViews&) = delete;

    // A view joins (due at the next tick) and leaves.
    void add(IProcessorView* view);
    void remove(IProcessorView* view);
    // The view whose control window that is; null when none.
    IProcessorView* viewOfControl(plat::WindowHandle control) const;
    // Every view is due at the next tick.
    void markAll() { m_allDue = true; }

    // One tick's visits over the visible work screens of the set.
    void visit(ProViewContainerSet& containers, IProcessorView* underCursor, int layersChangeCount);

private:
    struct Entry;
    Entry* entryOf(plat::WindowHandle control) const;
    // The entry of the view whose control holds the window: the window or one of its parents.
    Entry* entryHolding(plat::WindowHandle window) const;
    // Visits the view unless this tick did or its work screen is not among the visible ones.
    void visitOnce(Entry& entry, const std::vector<plat::WindowHandle>& visible);

    std::unordered_map<uint32_t, std::unique_ptr<Entry>> m_entries;   // by control window
    std::vector<plat::WindowHandle> m_polled;   // views refreshed at every tick
    std::vector<plat::WindowHandle> m_wasVisible;   // the work screens visible at the last tick
    uint64_t m_tick = 0;
    int m_seenLayersChange = 0;
    bool m_allDue = false;
};

} // namespace vn
