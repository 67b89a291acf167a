#include "platform/gui/Paint.h"

#include "platform/gui/MessageQueue.h"
#include "platform/gui/WindowTable.h"

#include <algorithm>
#include <limits>

namespace plat {
namespace detail {

namespace {

// The most rectangles a window's covered area keeps.
constexpr size_t coveredAreaRects = 8;
// How many children an exposure goes through one by one, top first, before it gives what is
// left of the area to every child under it.
constexpr size_t exposedChildrenWalked = 64;
// The most rectangles a window's update region keeps: past them it becomes its bounding box, so
// that thousands of invalidations before a paint (views shown and hidden one by one) cost each
// the same, and a paint asks for a few more pixels instead.
constexpr size_t updateAreaRects = 8;

// Adds delta to the counts of the window and of its ancestors; a window whose count leaves or
// reaches 0 enters or leaves its parent's list of waiting children.
void countPending(WindowRecord& record, int64_t delta)
{
    for (WindowRecord* r = &record; r;) {
        const bool was = r->pendingBelow != 0;
        r->pendingBelow = uint32_t(int64_t(r->pendingBelow) + delta);
        const bool is = r->pendingBelow != 0;
        WindowRecord* parent = r->isChild() ? lookup(r->parent) : nullptr;
        if (!parent)
            return;
        if (was != is) {
            if (is) {
                r->pendingKey = r->stackKey;
                parent->pendingChildren.emplace(r->pendingKey, r->handle.value());
            } else {
                parent->pendingChildren.erase({r->pendingKey, r->handle.value()});
            }
        }
        r = parent;
    }
}

} // namespace

void notePaintPending(WindowRecord& record)
{
    const bool pending = !record.update.isEmpty();
    if (pending == record.pendingSelf)
        return;
    record.pendingSelf = pending;
    countPending(record, pending ? 1 : -1);
}

void noteLessPending(WindowRecord& record)
{
    notePaintPending(record);
    uncoverLocked(record);
}

void forgetPaintPending(WindowRecord& record)
{
    record.pendingSelf = false;
    if (record.pendingBelow)
        countPending(record, -int64_t(record.pendingBelow));
}

void dropPaintPendingLocked(WindowRecord& record)
{
    // Its descendants that wait, through the painting index, then the window's own count.
    std::vector<WindowRecord*> waiting;
    for (const auto& [key, child] : record.pendingChildren)
        if (auto* c = lookup(WindowHandle(child)))
            waiting.push_back(c);
    while (!waiting.empty()) {
        WindowRecord* r = waiting.back();
        waiting.pop_back();
        for (const auto& [key, child] : r->pendingChildren)
            if (auto* c = lookup(WindowHandle(child)))
                waiting.push_back(c);
        r->pendingChildren.clear();
        r->update.clear();
        r->eraseRequested = false;
        r->pendingSelf = false;
        r->pendingBelow = 0;
    }
    record.pendingChildren.clear();
    record.update.clear();
    record.eraseRequested = false;
    record.pendingSelf = false;
    if (record.pendingBelow)
        countPending(record, -int64_t(record.pendingBelow));
}

void uncoverLocked(WindowRecord& record)
{
    // Up to the top: each ancestor's coverage of the child on the way counted on this window.
    for (WindowRecord* r = &record; r->isChild();) {
        WindowRecord* parent = lookup(r->parent);
        if (!parent)
            return;
        if (!r->uncovered) {
            r->uncovered = true;
            auto& list = parent->uncoveredChildren;
            // Children that went before the parent's next invalidation leave their handles
            // behind: dropped once they would make up most of the list.
            if (list.size() >= 2 * parent->children.size() + 16)
                std::erase_if(list, [&](WindowHandle child) {
                    auto* c = lookup(child);
                    return !c || !c->isChild() || c->parent != parent->handle;
                });
            list.push_back(r->handle);
        }
        r = parent;
    }
}

WindowHandle nextPendingChildLocked(const WindowRecord& record, int64_t above, uint32_t handleLimit)
{
    auto it = record.pendingChildren.upper_bound({above, UINT32_MAX});
    while (it != record.pendingChildren.end() && it->second >= handleLimit)
        ++it;
    return it == record.pendingChildren.end() ? WindowHandle{} : WindowHandle(it->second);
}

void setStackKeyLocked(WindowRecord& record, int64_t key)
{
    WindowRecord* parent = record.pendingBelow && record.isChild() ? lookup(record.parent) : nullptr;
    if (parent && parent->pendingChildren.erase({record.pendingKey, record.handle.value()}))
        parent->pendingChildren.emplace(key, record.handle.value());
    record.stackKey = key;
    record.pendingKey = key;
}

namespace {

// How many of the siblings right above a window are tried first for one that hides all of it (a
// pile of controls on one spot), and how many siblings above it are gone through one by one
// rather than searched for by place.
constexpr size_t nearestSiblings = 8;
constexpr size_t walkedSiblings = 64;

bool coversWhole(const Rect& cover, const Rect& box)
{
    return cover.left <= box.left && cover.top <= box.top && cover.right >= box.right && cover.bottom >= box.bottom;
}

// Takes from `visible` (screen coordinates) what the visible siblings above the child hide; the
// parent's client area has its origin at `origin`. False when nothing is left: as soon as one
// sibling hides the whole of it, the others are not looked at.
bool subtractSiblingsAbove(WindowRecord& parent, const WindowRecord& child, Point origin, Region& visible)
{
    const Rect box = visible.bounds();
    std::vector<Rect> covering;
    // Whether the sibling hides all that is left; else what of it lies over the box is kept.
    auto meet = [&](const WindowRecord& s) {
        if (!(s.style & ws::visible))
            return false;
        Rect sr = s.rect.offset(origin.x, origin.y);
        if (coversWhole(sr, box))
            return true;
        if (!sr.intersect(box).isEmpty())
            covering.push_back(sr);
        return false;
    };
    // The children lie top first: those above the child are the ones before it.
    HandleList& siblings = parent.children;
    const size_t index = size_t(placeInSiblingsLocked(siblings, child) - siblings.begin());
    const bool listed = index < siblings.size();
    if (listed && (index <= walkedSiblings || !parent.grid)) {
        for (size_t i = index; i-- > 0;)
            if (auto* s = lookup(siblings[i]); s && meet(*s))
                return false;
    } else {
        if (listed) {
            for (size_t i = index, tried = 0; i-- > 0 && tried < nearestSiblings; ++tried)
                if (auto* s = lookup(siblings[i]); s && s->stackKey > child.stackKey && meet(*s))
                    return false;
            covering.clear();
        }
        // Searched by place, stopping at the first that hides it all.
        if (!visitChildrenNearLocked(parent, box.offset(-origin.x, -origin.y),
                                     [&](WindowRecord& s) { return s.stackKey <= child.stackKey || !meet(s); }))
            return false;
    }
    if (!covering.empty())
        visible.subtract(Region::fromRects(std::move(covering)));
    return !visible.isEmpty();
}

} // namespace

Region visibleRegionLocked(const WindowRecord& record, bool clientOnly, const Rect* within)
{
    if (!recordVisible(record))
        return {};
    Point clientOrigin = clientOriginOnScreen(record);
    Rect area = clientOnly ? Rect{clientOrigin.x, clientOrigin.y, clientOrigin.x + record.clientWidth(),
                                  clientOrigin.y + record.clientHeight()}
                           : screenRectOf(record);
    if (within)
        area = area.intersect(within->offset(clientOrigin.x, clientOrigin.y));
    if (area.isEmpty())
        return {};
    Region visible(area);
    // What covers the window is taken out in one pass (a window among thousands of others
    // would otherwise be cut by each in turn, its region growing each time). Once nothing is
    // left, the rest is not looked at.
    if (record.style & ws::clipChildren) {
        // The top children first: one of them may hide all of it (a pile of controls on one
        // spot), which spares the search of every child near.
        size_t tried = 0;
        for (WindowHandle child : record.children) {
            if (++tried > nearestSiblings)
                break;
            if (auto* c = lookup(child);
                c && (c->style & ws::visible) && coversWhole(c->rect.offset(clientOrigin.x, clientOrigin.y), area))
                return {};
        }
        std::vector<Rect> covering;
        const bool someLeft = visitChildrenNearLocked(record, area.offset(-clientOrigin.x, -clientOrigin.y), [&](WindowRecord& c) {
            if (!(c.style & ws::visible))
                return true;
            Rect r = c.rect.offset(clientOrigin.x, clientOrigin.y);
            if (coversWhole(r, area))
                return false;
            if (!r.intersect(area).isEmpty())
                covering.push_back(r);
            return true;
        });
        if (!someLeft)
            return {};
        if (!covering.empty())
            visible.subtract(Region::fromRects(std::move(covering)));
    }
    const WindowRecord* r = &record;
    while (r->isChild()) {
        if (visible.isEmpty())
            return {};
        auto* parent = lookup(r->parent);
        if (!parent)
            return {};
        Point o = clientOriginOnScreen(*parent);
        visible.intersect(Rect{o.x, o.y, o.x + parent->clientWidth(), o.y + parent->clientHeight()});
        if ((r->style & ws::clipSiblings) && !visible.isEmpty() && !subtractSiblingsAbove(*parent, *r, o, visible))
            return {};
        r = parent;
    }
    if (!r->surface)
        return {};
    visible.offset(-r->surface->origin.x, -r->surface->origin.y);
    visible.intersect(r->surface->surface.bounds());
    return visible;
}

void invalidateLocked(WindowRecord& record, const Region& clientArea, Erase erase, Children children)
{
    // A window that goes is never painted again: neither it nor its children are invalidated
    // (a page's window leaving its parent would otherwise have each of its thousands of
    // controls marked for a paint that never comes).
    if (record.life == Life::Destroying || record.life == Life::Destroyed || !recordVisible(record))
        return;
    Region area = clientArea;
    area.intersect(Rect{0, 0, record.clientWidth(), record.clientHeight()});
    if (area.isEmpty())
        return;
    record.update.unite(area);
    if (record.update.rects().size() > updateAreaRects)
        record.update.setRect(record.update.bounds());
    notePaintPending(record);
    record.eraseRequested = record.eraseRequested || erase == Erase::Yes;
    nudgeOwner(record);
    if (children == Children::None || (children == Children::Unclipped && (record.style & ws::clipChildren)))
        return;
    const Rect box = area.bounds();
    auto reach = [&](WindowRecord& c) {
        if (!(c.style & ws::visible) || c.rect.intersect(box).isEmpty())
            return;
        Region childArea = area;
        childArea.offset(-(c.rect.left + c.insets.left), -(c.rect.top + c.insets.top));
        invalidateLocked(c, childArea, erase, children);
    };
    if (children != Children::All) {
        std::vector<WindowRecord*> near;
        childrenNearLocked(record, box, near);
        for (WindowRecord* c : near)
            reach(*c);
        return;
    }
    // Every child under the area: those covered already wait over it, with their background
    // to erase; only the ones uncovered since need it.
    std::vector<WindowHandle> uncovered = std::move(record.uncoveredChildren);
    record.uncoveredChildren.clear();
    for (WindowHandle child : uncovered)
        if (auto* c = lookup(child))
            c->uncovered = false;
    const bool covered = !record.coveredArea.isEmpty() &&
                         Region::combine(area, record.coveredArea, RegionOp::Subtract).isEmpty();
    if (covered) {
        for (WindowHandle child : uncovered)
            if (auto* c = lookup(child); c && c->isChild() && c->parent == record.handle)
                reach(*c);
    } else {
        std::vector<WindowRecord*> near;
        childrenNearLocked(record, box, near);
        for (WindowRecord* c : near)
            reach(*c);
    }
    // What the children are covered over now: without erasing, none but what was (when none
    // was uncovered); with it, the area too, kept simple (a union of many areas would cost
    // more to test than it saves).
    if (erase == Erase::No) {
        if (!uncovered.empty())
            record.coveredArea.clear();
    } else if (covered || !uncovered.empty()) {
        if (!uncovered.empty())
            record.coveredArea = area;
    } else {
        Region grown = Region::combine(record.coveredArea, area, RegionOp::Unite);
        record.coveredArea = grown.rects().size() <= coveredAreaRects ? std::move(grown) : area;
    }
}

void exposeChildrenLocked(WindowRecord& record, const Region& area, const WindowRecord* leaving)
{
    if (!recordVisible(record))
        return;
    invalidateLocked(record, area, Erase::Yes, Children::None);
    // The children top first: each gets what of the area no sibling above it covers, or all it
    // meets when it does not clip its siblings (it paints over them, and they after it).
    Region left = area;
    size_t walked = 0;
    for (WindowHandle handle : record.children) {
        if (left.isEmpty())
            return;
        if (++walked > exposedChildrenWalked)
            break;
        WindowRecord* c = lookup(handle);
        if (!c || c == leaving || !(c->style & ws::visible) || !left.intersects(c->rect))
            continue;
        Region childArea = (c->style & ws::clipSiblings) ? left : area;
        childArea.offset(-(c->rect.left + c->insets.left), -(c->rect.top + c->insets.top));
        invalidateLocked(*c, childArea, Erase::Yes, Children::All);
        left.subtract(c->rect);
    }
    // Past the children walked, what is left goes to every child under it.
    if (!left.isEmpty())
        invalidateLocked(record, left, Erase::Yes, Children::All);
}

} // namespace detail

using namespace detail;

namespace {

Region wholeClient(const WindowRecord& r) { return Region(Rect{0, 0, r.clientWidth(), r.clientHeight()}); }

// A window that does not clip its children paints over them: whatever of a child lies in the
// area about to be painted becomes invalid again, so that it is painted after its parent. A
// child painted on its own before (an update-now of the child alone while its parent still
// waited for its paint) would otherwise be left covered by the parent's later paint.
void repaintCoveredChildrenLocked(const WindowRecord& record, const Region& area, Erase erase)
{
    if (area.isEmpty())
        return;
    Rect box = area.bounds();
    std::vector<WindowRecord*> near;
    childrenNearLocked(record, box, near);
    for (WindowRecord* c : near) {
        if (!(c->style & ws::visible) || c->rect.intersect(box).isEmpty())
            continue;
        Region childArea = area;
        childArea.offset(-(c->rect.left + c->insets.left), -(c->rect.top + c->insets.top));
        invalidateLocked(*c, childArea, erase, Children::All);
    }
}

// Paints the window, then its children from the lowest to the highest, each with its own
// children: those that existed when the pass reached the window. Only windows that wait for
// painting (the painting index) are visited.
bool paintTree(WindowHandle window)
{
    Region pending;
    uint32_t handleLimit;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        // Nothing in a window whose redraw is off, or that is hidden, paints now.
        if (!r->pendingBelow || !recordVisible(*r))
            return true;
        pending = r->update;
        handleLimit = table().nextHandle;
    }
    if (!pending.isEmpty())
        dispatchMessage(Message{window, wm::paint, 0, 0, messageTickCount(), {}});
    // The children waiting, lowest first, each taken from the index as the one above the last
    // painted: a paint on the way that made more children wait is followed.
    int64_t above = std::numeric_limits<int64_t>::min();
    for (;;) {
        WindowHandle child;
        {
            std::lock_guard lock(table().mutex);
            auto* r = lookup(window);
            if (!r)
                return true;
            child = nextPendingChildLocked(*r, above, handleLimit);
            auto* c = lookup(child);
            if (!c)
                return true;
            above = c->stackKey;
        }
        paintTree(child);
    }
}

} // namespace

bool invalidateRect(WindowHandle window, const Rect* rect, Erase erase)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    invalidateLocked(*r, rect ? Region(*rect) : wholeClient(*r), erase, Children::Unclipped);
    return true;
}

bool invalidateRegion(WindowHandle window, const Region& region, Erase erase)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    invalidateLocked(*r, region, erase, Children::Unclipped);
    return true;
}

bool validateRect(WindowHandle window, const Rect* rect)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    if (rect)
        r->update.subtract(*rect);
    else
        r->update.clear();
    noteLessPending(*r);
    if (r->update.isEmpty())
        r->eraseRequested = false;
    return true;
}

bool validateRegion(WindowHandle window, const Region& region)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    r->update.subtract(region);
    noteLessPending(*r);
    if (r->update.isEmpty())
        r->eraseRequested = false;
    return true;
}

bool updateRect(WindowHandle window, Rect& rect)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r || r->update.isEmpty())
        return false;
    rect = r->update.bounds();
    return true;
}

Region updateRegion(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->update : Region{};
}

bool updateWindow(WindowHandle window) { return paintTree(window); }

bool redrawWindow(WindowHandle window, const Rect* rect, const Region* region, uint32_t flags)
{
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        Region area = region ? *region : rect ? Region(*rect) : wholeClient(*r);
        Children children = (flags & rdw::allChildren) ? Children::All
                          : (flags & rdw::noChildren) ? Children::None
                                                      : Children::Unclipped;
        if (flags & rdw::invalidate)
            invalidateLocked(*r, area, (flags & rdw::erase) ? Erase::Yes : Erase::No, children);
        if (flags & rdw::validate) {
            r->update.subtract(area);
            noteLessPending(*r);
            if (r->update.isEmpty())
                r->eraseRequested = false;
        }
    }
    if (flags & (rdw::updateNow | rdw::eraseNow))
        paintTree(window);
    return true;
}

// --- contexts -------------------------------------------------------------------------------

PaintContext::PaintContext(WindowHandle window)
{
    Point origin;
    Region clip;
    bool erase = false;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        auto* top = topLevelRecordOf(r);
        if (r && top && top->surface) {
            m_surface = top->surface;
            Point client = clientOriginOnScreen(*r);
            origin = {client.x - m_surface->origin.x, client.y - m_surface->origin.y};
            clip = r->update;
            m_paintRect = clip.bounds();
            erase = r->eraseRequested;
            if (!(r->style & ws::clipChildren))
                repaintCoveredChildrenLocked(*r, clip, erase ? Erase::Yes : Erase::No);
            clip.offset(origin.x, origin.y);
            // Only what is to be painted is looked at: the children and siblings near it.
            clip.intersect(visibleRegionLocked(*r, true, &m_paintRect));
            r->update.clear();
            noteLessPending(*r);
            r->eraseRequested = false;
            m_valid = true;
        }
    }
    if (!m_valid) {
        m_dc.emplace(m_nowhere);
        return;
    }
    caretPaintBegin(window);
    m_lock = std::unique_lock(m_surface->mutex);
    m_dc.emplace(m_surface->surface, origin, clip);
    if (erase)
        m_erase = sendMessage(window, wm::eraseBackground, WParam(&*m_dc), 0) == 0;
    m_window = window;
}

PaintContext::~PaintContext()
{
    if (!m_valid)
        return;
    m_surface->dirty = true;
    m_lock.unlock();
    caretPaintEnd(m_window);
}

WindowContext::WindowContext(WindowHandle window, Area area)
{
    Point origin;
    Region clip;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        auto* top = topLevelRecordOf(r);
        if (r && top && top->surface) {
            m_surface = top->surface;
            Point at = area == Area::Client ? clientOriginOnScreen(*r)
                                            : Point{screenRectOf(*r).left, screenRectOf(*r).top};
            origin = {at.x - m_surface->origin.x, at.y - m_surface->origin.y};
            clip = visibleRegionLocked(*r, area == Area::Client);
            m_owner = top->thread;
            m_valid = true;
        }
    }
    if (!m_valid) {
        m_dc.emplace(m_nowhere);
        return;
    }
    m_lock = std::unique_lock(m_surface->mutex);
    m_dc.emplace(m_surface->surface, origin, clip);
}

WindowContext::~WindowContext()
{
    if (!m_valid)
        return;
    m_surface->dirty = true;
    m_dc.reset();
    m_lock.unlock();
    // Drawn from another thread: the owner's loop wakes and has the backend show it.
    nudgeThread(m_owner);
}

Pixel windowPixel(WindowHandle window, Point client)
{
    std::shared_ptr<WindowSurface> surface;
    Point at;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        auto* top = topLevelRecordOf(r);
        if (!r || !top || !top->surface || !Rect{0, 0, r->clientWidth(), r->clientHeight()}.contains(client))
            return 0;
        surface = top->surface;
        Point o = clientOriginOnScreen(*r);
        at = {o.x + client.x - surface->origin.x, o.y + client.y - surface->origin.y};
    }
    std::lock_guard lock(surface->mutex);
    return surface->surface.pixel(at.x, at.y);
}

} // namespace plat
