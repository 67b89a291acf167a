#include "platform/gui/Paint.h"

#include "platform/gui/MessageQueue.h"
#include "platform/gui/WindowTable.h"

namespace plat {
namespace detail {

Region visibleRegionLocked(const WindowRecord& record, bool clientOnly)
{
    if (!recordVisible(record))
        return {};
    Point clientOrigin = clientOriginOnScreen(record);
    Rect area = clientOnly ? Rect{clientOrigin.x, clientOrigin.y, clientOrigin.x + record.clientWidth(),
                                  clientOrigin.y + record.clientHeight()}
                           : screenRectOf(record);
    Region visible(area);
    if (record.style & ws::clipChildren) {
        for (auto child : record.children) {
            auto* c = lookup(child);
            if (c && (c->style & ws::visible)) {
                Rect r = c->rect.offset(clientOrigin.x, clientOrigin.y);
                if (r.intersect(area).isEmpty() == false)
                    visible.subtract(r);
            }
        }
    }
    const WindowRecord* r = &record;
    while (r->isChild()) {
        auto* parent = lookup(r->parent);
        if (!parent)
            return {};
        Point o = clientOriginOnScreen(*parent);
        visible.intersect(Rect{o.x, o.y, o.x + parent->clientWidth(), o.y + parent->clientHeight()});
        if (r->style & ws::clipSiblings) {
            Rect box = visible.bounds();
            for (auto sibling : parent->children) {
                if (sibling == r->handle)
                    break;
                auto* s = lookup(sibling);
                if (s && (s->style & ws::visible)) {
                    Rect sr = s->rect.offset(o.x, o.y);
                    if (!sr.intersect(box).isEmpty())
                        visible.subtract(sr);
                }
            }
        }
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
    if (!recordVisible(record))
        return;
    Region area = clientArea;
    area.intersect(Rect{0, 0, record.clientWidth(), record.clientHeight()});
    if (area.isEmpty())
        return;
    record.update.unite(area);
    record.eraseRequested = record.eraseRequested || erase == Erase::Yes;
    nudgeOwner(record);
    if (children == Children::None || (children == Children::Unclipped && (record.style & ws::clipChildren)))
        return;
    Rect box = area.bounds();
    for (auto child : record.children) {
        auto* c = lookup(child);
        if (!c || !(c->style & ws::visible) || c->rect.intersect(box).isEmpty())
            continue;
        Region childArea = area;
        childArea.offset(-(c->rect.left + c->insets.left), -(c->rect.top + c->insets.top));
        invalidateLocked(*c, childArea, erase, children);
    }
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
    for (auto child : record.children) {
        auto* c = lookup(child);
        if (!c || !(c->style & ws::visible) || c->rect.intersect(box).isEmpty())
            continue;
        Region childArea = area;
        childArea.offset(-(c->rect.left + c->insets.left), -(c->rect.top + c->insets.top));
        invalidateLocked(*c, childArea, erase, Children::All);
    }
}

bool paintTree(WindowHandle window)
{
    Region pending;
    std::vector<WindowHandle> children;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        if (recordVisible(*r))
            pending = r->update;
        children = r->children;
    }
    if (!pending.isEmpty())
        dispatchMessage(Message{window, wm::paint, 0, 0, messageTickCount(), {}});
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        paintTree(*it);
    return true;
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
            clip.intersect(visibleRegionLocked(*r, true));
            r->update.clear();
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
