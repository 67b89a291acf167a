// Geometry, visibility and hit testing of windows.
#include "platform/gui/Window.h"

#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/WindowTable.h"

#include <algorithm>
#include <optional>

namespace plat {

using namespace detail;

namespace detail {

void handOffActivation(WindowHandle leaving)
{
    WindowHandle next;
    {
        std::lock_guard lock(table().mutex);
        for (auto top : table().topLevels) {
            auto* r = lookup(top);
            if (top != leaving && r && r->life == Life::Alive && recordVisible(*r) &&
                r->thread == std::this_thread::get_id()) {
                next = top;
                break;
            }
        }
    }
    if (next)
        setActiveWindow(next);
    else
        deactivateApplication();
}

} // namespace detail

// --- geometry -----------------------------------------------------------------------------

bool windowRect(WindowHandle window, Rect& rect)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    rect = screenRectOf(*r);
    return true;
}

bool clientRect(WindowHandle window, Rect& rect)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    rect = {0, 0, r->clientWidth(), r->clientHeight()};
    return true;
}

bool windowPlacement(WindowHandle window, Rect& rect)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    rect = r->rect;
    return true;
}

bool clientToScreen(WindowHandle window, Point& point)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    Point o = clientOriginOnScreen(*r);
    point = {point.x + o.x, point.y + o.y};
    return true;
}

bool screenToClient(WindowHandle window, Point& point)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    Point o = clientOriginOnScreen(*r);
    point = {point.x - o.x, point.y - o.y};
    return true;
}

bool mapWindowPoints(WindowHandle from, WindowHandle to, Point& point)
{
    Point p = point;
    if (from && !clientToScreen(from, p))
        return false;
    if (to && !screenToClient(to, p))
        return false;
    point = p;
    return true;
}

bool moveWindow(WindowHandle window, const Rect& rect, bool repaint)
{
    return setWindowPosition(window, {}, rect, swp::noZOrder | swp::noActivate | (repaint ? 0 : swp::noRedraw));
}

bool setWindowPosition(WindowHandle window, WindowHandle insertAfter, const Rect& requested, uint32_t flags)
{
    RecordPtr record;
    std::optional<SurfacePlace> newPlace;
    bool moved = false, sized = false, shownNow = false, hiddenNow = false, topLevel = false, restacked = false;
    bool raised = false;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        record = table().windows[window.value()];
        topLevel = !r->isChild();
        Rect old = r->rect;
        bool wasVisible = recordVisible(*r);
        Rect target = windowRange(requested);
        Rect next = old;
        if (!(flags & swp::noMove))
            next = Rect{target.left, target.top, target.left + old.width(), target.top + old.height()};
        if (!(flags & swp::noSize))
            next.right = next.left + target.width(), next.bottom = next.top + target.height();
        moved = next.left != old.left || next.top != old.top;
        sized = next.width() != old.width() || next.height() != old.height();
        bool frameChanged = false;
        if (flags & swp::frameChanged) {
            auto insets = frameInsets(r->style, r->exStyle);
            frameChanged = insets.left != r->insets.left || insets.top != r->insets.top ||
                           insets.right != r->insets.right || insets.bottom != r->insets.bottom;
            r->insets = insets;
            sized = sized || frameChanged;
        }
        if (r->isChild() && (moved || sized))
            unfileChildLocked(*r);
        r->rect = next;
        if (r->isChild() && (moved || sized))
            fileChildLocked(*r);
        if (!(flags & swp::noZOrder)) {
            if (auto* list = siblingListLocked(*r)) {
                auto pos = placeInSiblingsLocked(*list, *r);
                if (pos != list->end() && insertAfter != window) {
                    // Where it goes, found before it is taken out: the window after which it
                    // goes is searched by its place too.
                    const size_t from = size_t(pos - list->begin());
                    size_t to = 0;
                    if (insertAfter == insertAtBottom) {
                        to = list->size() - 1;
                    } else if (insertAfter != insertAtTop) {
                        auto* after = lookup(insertAfter);
                        auto found = after && after->parent == r->parent && after->isChild() == r->isChild()
                                         ? placeInSiblingsLocked(*list, *after) : list->end();
                        if (found != list->end()) {
                            to = size_t(found - list->begin());
                            to += to < from ? 1 : 0;
                        }
                    }
                    const auto before = topLevel ? list->toVector() : std::vector<WindowHandle>{};
                    if (to != from) {
                        list->erase(list->begin() + std::ptrdiff_t(from));
                        list->insert(list->begin() + std::ptrdiff_t(to), window);
                        if (!topLevel)
                            keyStackPlaceLocked(*r, to);
                    }
                    if (topLevel) {
                        keepStackingRulesLocked();
                        restacked = before != list->toVector();
                    } else {
                        restacked = to != from;
                        raised = to < from;
                    }
                }
            }
        }
        if ((flags & swp::showWindow) && !(r->style & ws::visible))
            r->style |= ws::visible, shownNow = true;
        if ((flags & swp::hideWindow) && (r->style & ws::visible)) {
            r->style &= ~ws::visible, hiddenNow = true;
            dropPaintPendingLocked(*r);
        }
        if (moved || sized || frameChanged || shownNow || hiddenNow) {
            // Its place in the parent, or what its children's places mean, changed.
            uncoverLocked(*r);
            if (frameChanged)
                r->coveredArea.clear();
        }
        if (topLevel && (sized || moved || frameChanged))
            newPlace = surfacePlaceLocked(*r);
        bool nowVisible = recordVisible(*r);
        // Top-level windows each draw on their own surface: restacking them uncovers nothing.
        bool changed = moved || sized || (restacked && !topLevel) || shownNow || hiddenNow || frameChanged;
        if (changed && !(flags & swp::noRedraw) && (wasVisible || nowVisible)) {
            // A child that stays in its place and is raised covers what covered it; one that
            // shows where nothing of it showed before (wherever it was, and whatever its frame
            // was, while hidden), or that only takes a new frame within the same outline,
            // covers what lies under it as before, when it paints only its own visible part:
            // it alone is painted anew. So the controls of a page brought up one by one cost
            // each its own area, not their parent's paint and every window they overlap.
            const bool staysInPlace = !moved && !sized && !frameChanged && !hiddenNow;
            const bool newFrameOnly = frameChanged && next == old && !restacked && !hiddenNow;
            const bool comesUp = (staysInPlace && restacked && raised && !shownNow) ||
                                 ((shownNow || newFrameOnly) && (r->style & ws::clipSiblings));
            if (topLevel)
                exposeLocked(*r, r->rect);
            else if (comesUp)
                invalidateLocked(*r, Region(Rect{0, 0, r->clientWidth(), r->clientHeight()}), Erase::Yes, Children::All);
            else
                exposeLocked(*r, (wasVisible ? old : Rect{}).unite(nowVisible ? next : Rect{}));
        }
    }
    if (newPlace && record->surface) {
        placeSurface(*record->surface, *newPlace);
        if (moved) {
            std::lock_guard surfaceLock(record->surface->mutex);
            record->surface->placedBySystem = false;
        }
    }
    if (topLevel) {
        if (restacked)
            notifyDisplay(window, DisplayChange::Stacking);
        if (moved || sized)
            notifyDisplay(window, DisplayChange::Geometry);
        if (shownNow)
            notifyDisplay(window, DisplayChange::Shown);
        if (hiddenNow)
            notifyDisplay(window, DisplayChange::Hidden);
    }
    if (moved || sized || shownNow || hiddenNow)
        sendMessage(window, wm::windowPositionChanged, 0, 0);
    if (moved)
        sendMessage(window, wm::move, 0,
                    makeLParam(record->rect.left + record->insets.left, record->rect.top + record->insets.top));
    if (sized)
        sendMessage(window, wm::size, sizeType::restored, makeLParam(record->clientWidth(), record->clientHeight()));
    if (topLevel && shownNow && !(flags & swp::noActivate))
        setActiveWindow(window);
    return true;
}

// --- visibility and state -------------------------------------------------------------------

bool showWindow(WindowHandle window, int32_t command)
{
    bool wasVisible, show = command != sw::hide;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        wasVisible = (r->style & ws::visible) != 0;
    }
    if (show != wasVisible) {
        sendMessage(window, wm::showWindow, show ? 1 : 0, 0);
        setWindowPosition(window, {}, {},
                          swp::noMove | swp::noSize | swp::noZOrder | swp::noActivate |
                              (show ? swp::showWindow : swp::hideWindow));
    }
    bool activates = command == sw::show || command == sw::showNormal || command == sw::restore ||
                     command == sw::showMaximized;
    if (activates && !(windowStyle(window) & ws::child))
        setActiveWindow(window);
    if (!show && (focusWindow() == window || isChildOf(window, focusWindow())))
        setFocus(parentOf(window) && (windowStyle(window) & ws::child) ? parentOf(window) : WindowHandle{});
    if (!show && activeWindow() == window)
        handOffActivation(window);
    return wasVisible;
}

bool isWindowVisible(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r && recordVisible(*r);
}

bool enableWindow(WindowHandle window, bool enable)
{
    bool wasDisabled;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        wasDisabled = (r->style & ws::disabled) != 0;
        if (enable)
            r->style &= ~ws::disabled;
        else
            r->style |= ws::disabled;
    }
    if (wasDisabled == enable) {
        if (!enable && focusWindow() == window)
            setFocus({});
        sendMessage(window, wm::enable, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool isWindowEnabled(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r && !(r->style & ws::disabled);
}

bool isRedrawOn(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    for (auto* r = lookup(window); r; r = r->isChild() ? lookup(r->parent) : nullptr)
        if (r->redrawOff)
            return false;
    return lookup(window) != nullptr;
}

namespace {

WindowHandle deepestAtLocked(WindowRecord& record, Point client)
{
    for (auto child : record.children) {
        auto* c = lookup(child);
        if (!c || !(c->style & ws::visible) || (c->style & ws::disabled) || !c->rect.contains(client))
            continue;
        Point inner{client.x - c->rect.left - c->insets.left, client.y - c->rect.top - c->insets.top};
        if (inner.x >= 0 && inner.y >= 0 && inner.x < c->clientWidth() && inner.y < c->clientHeight())
            return deepestAtLocked(*c, inner);
        return c->handle;
    }
    return record.handle;
}

} // namespace

WindowHandle windowFromPoint(Point screen)
{
    std::lock_guard lock(table().mutex);
    for (auto top : table().topLevels) {
        auto* r = lookup(top);
        if (!r || !(r->style & ws::visible) || (r->style & ws::disabled) || !r->rect.contains(screen) ||
            isTooltipStyle(r->style, r->exStyle))
            continue;
        Point client{screen.x - r->rect.left - r->insets.left, screen.y - r->rect.top - r->insets.top};
        if (client.x < 0 || client.y < 0 || client.x >= r->clientWidth() || client.y >= r->clientHeight())
            return top;
        return deepestAtLocked(*r, client);
    }
    return {};
}

bool isTooltipWindow(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r && isTooltipStyle(r->style, r->exStyle);
}

WindowHandle childWindowFromPoint(WindowHandle parent, Point client)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(parent);
    if (!r)
        return {};
    if (!Rect{0, 0, r->clientWidth(), r->clientHeight()}.contains(client))
        return {};
    for (auto child : r->children)
        if (auto* c = lookup(child); c && (c->style & ws::visible) && c->rect.contains(client))
            return child;
    return parent;
}

} // namespace plat
