#include "platform/gui/Window.h"

#include "platform/gui/Display.h"
#include "platform/gui/HandleList.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Metrics.h"
#include "platform/gui/ThreadQueue.h"
#include "platform/gui/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <utility>

namespace plat {
namespace detail {

Table& table()
{
    static Table* s_table = new Table; // never destroyed: windows may outlive static teardown
    return *s_table;
}

WindowRecord* lookup(WindowHandle window)
{
    auto& t = table();
    auto it = t.windows.find(window.value());
    if (it == t.windows.end() || it->second->life == Life::Destroyed)
        return nullptr;
    return it->second.get();
}

RecordPtr lookupShared(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto& t = table();
    auto it = t.windows.find(window.value());
    if (it == t.windows.end() || it->second->life == Life::Destroyed)
        return nullptr;
    return it->second;
}

Point clientOriginOnScreen(const WindowRecord& record)
{
    Point p{record.rect.left + record.insets.left, record.rect.top + record.insets.top};
    if (record.isChild()) {
        if (auto* parent = lookup(record.parent)) {
            Point o = clientOriginOnScreen(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

Rect screenRectOf(const WindowRecord& record)
{
    if (!record.isChild())
        return record.rect;
    auto* parent = lookup(record.parent);
    Point o = parent ? clientOriginOnScreen(*parent) : Point{};
    return record.rect.offset(o.x, o.y);
}

WindowRecord* topLevelRecordOf(WindowRecord* record)
{
    while (record && record->isChild())
        record = lookup(record->parent);
    return record;
}

bool recordVisible(const WindowRecord& record)
{
    const WindowRecord* r = &record;
    while (r) {
        if (!(r->style & ws::visible) || r->redrawOff)
            return false;
        if (!r->isChild())
            return true;
        r = lookup(r->parent);
    }
    return false;
}

LResult callProcedure(const RecordPtr& record, MessageId message, WParam wParam, LParam lParam)
{
    std::shared_ptr<const WindowProcedure> procedure;
    {
        std::lock_guard lock(table().mutex);
        if (record->life == Life::Destroyed)
            return 0;
        procedure = record->procedure;
    }
    if (procedure && *procedure)
        return (*procedure)(record->handle, message, wParam, lParam);
    return defaultWindowProcedure(record->handle, message, wParam, lParam);
}

SurfacePlace surfacePlaceLocked(const WindowRecord& record)
{
    bool nativeFrame = (record.style & ws::caption) == ws::caption;
    Rect area = nativeFrame
        ? Rect{record.rect.left + record.insets.left, record.rect.top + record.insets.top,
               record.rect.right - record.insets.right, record.rect.bottom - record.insets.bottom}
        : record.rect;
    return {{area.left, area.top},
            {std::clamp(area.width(), 0, maxSurfaceSide), std::clamp(area.height(), 0, maxSurfaceSide)}};
}

void placeSurface(WindowSurface& target, const SurfacePlace& place)
{
    std::lock_guard surfaceLock(target.mutex);
    target.origin = place.origin;
    if (place.size.cx == target.surface.width() && place.size.cy == target.surface.height())
        return;
    Surface resized(place.size.cx, place.size.cy, rgbPixel(255, 255, 255));
    int32_t w = std::min(place.size.cx, target.surface.width());
    int32_t h = std::min(place.size.cy, target.surface.height());
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(target.surface.row(y), w, resized.row(y));
    target.surface = std::move(resized);
    target.dirty = true;
}

} // namespace detail

using namespace detail;

namespace {

std::string lowerName(std::string_view name)
{
    std::string s(name);
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Top-level windows asking for the default place cascade from the screen's top-left.
Rect defaultPlacement(const Rect& rect)
{
    if (rect.left != useDefault && rect.right != useDefault)
        return rect;
    static std::atomic<int32_t> s_cascade{0};
    Size screen = displayScreenSize();
    bool defaultSize = rect.right == useDefault;
    Point at{rect.left, rect.top};
    Size size{screen.cx * 3 / 4, screen.cy * 3 / 4};
    if (rect.left == useDefault) {
        int32_t step = s_cascade++ % 8;
        at = {32 + 24 * step, 32 + 24 * step};
        if (!defaultSize)
            size = {rect.right, rect.bottom}; // right and bottom hold the size here
    }
    return {at.x, at.y, at.x + std::clamp(size.cx, 0, maxWindowSide), at.y + std::clamp(size.cy, 0, maxWindowSide)};
}

void ensureDefaultClass()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        WindowClass windowClass;
        windowClass.name = std::string(defaultWindowClassName);
        windowClass.style = cs::doubleClicks;
        windowClass.cursor = standardCursor(CursorShape::Arrow);
        registerWindowClass(windowClass);
    });
}

void collectSubtreeLocked(WindowRecord& record, std::vector<RecordPtr>& out)
{
    out.push_back(table().windows[record.handle.value()]);
    for (auto child : record.children)
        if (auto* c = lookup(child))
            collectSubtreeLocked(*c, out);
}

} // namespace

Rect windowRange(const Rect& r)
{
    int32_t left = std::clamp(r.left, -maxWindowSide - 1, maxWindowSide);
    int32_t top = std::clamp(r.top, -maxWindowSide - 1, maxWindowSide);
    int32_t width = std::clamp(r.width(), 0, maxWindowSide);
    int32_t height = std::clamp(r.height(), 0, maxWindowSide);
    return {left, top, left + width, top + height};
}

namespace detail {

void keepStackingRulesLocked()
{
    auto& list = table().topLevels;
    std::stable_partition(list.begin(), list.end(), [](WindowHandle w) {
        auto* r = lookup(w);
        return r && (r->exStyle & wsx::topmost);
    });
    // An owned window found below one of its owners moves up to just above the highest of
    // them. Owned windows are few; a move only ever lifts a window past its owners, so the
    // passes end.
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t at = 0; at < list.size(); ++at) {
            size_t highest = at;
            for (auto* r = lookup(list[at]); r && r->owner; r = lookup(r->owner)) {
                auto owner = std::find(list.begin(), list.begin() + std::ptrdiff_t(at), r->owner);
                highest = std::min(highest, size_t(owner - list.begin()));
            }
            if (highest < at) {
                WindowHandle owned = list[at];
                list.erase(list.begin() + std::ptrdiff_t(at));
                list.insert(list.begin() + std::ptrdiff_t(highest), owned);
                moved = true;
            }
        }
    }
}

void keyStackPlaceLocked(WindowRecord& record, size_t index)
{
    // Keys lie far apart, so that a window put between two others mostly finds a free key; when
    // none is free, the whole list is keyed again.
    constexpr int64_t gap = int64_t(1) << 24;
    auto* list = record.isChild() ? siblingListLocked(record) : nullptr;
    if (!list || index >= list->size() || (*list)[index] != record.handle)
        return;
    auto at = list->begin() + std::ptrdiff_t(index);
    auto* higher = at == list->begin() ? nullptr : lookup(*(at - 1));
    auto* lower = at + 1 == list->end() ? nullptr : lookup(*(at + 1));
    if (higher && lower && higher->stackKey - lower->stackKey >= 2) {
        setStackKeyLocked(record, lower->stackKey + (higher->stackKey - lower->stackKey) / 2);
    } else if (higher && !lower) {
        setStackKeyLocked(record, higher->stackKey - gap);
    } else if (lower && !higher) {
        setStackKeyLocked(record, lower->stackKey + gap);
    } else if (!higher && !lower) {
        setStackKeyLocked(record, 0);
    } else {
        int64_t key = int64_t(list->size()) * gap;
        for (WindowHandle sibling : *list) {
            if (auto* s = lookup(sibling))
                setStackKeyLocked(*s, key);
            key -= gap;
        }
    }
}

void fileChildLocked(WindowRecord& child)
{
    auto* parent = child.isChild() ? lookup(child.parent) : nullptr;
    if (!parent)
        return;
    if (!parent->grid) {
        if (parent->children.size() <= ChildGrid::filingThreshold)
            return;
        // The parent has many children now: file all of them.
        parent->grid = std::make_unique<ChildGrid>();
        for (WindowHandle sibling : parent->children)
            if (auto* s = lookup(sibling); s && s != &child && !s->filed) {
                parent->grid->add(sibling, s->rect);
                s->filedRect = s->rect;
                s->filed = true;
            }
    }
    if (child.filed)
        return;
    parent->grid->add(child.handle, child.rect);
    child.filedRect = child.rect;
    child.filed = true;
}

void unfileChildLocked(WindowRecord& child)
{
    if (!child.filed)
        return;
    child.filed = false;
    if (auto* parent = child.isChild() ? lookup(child.parent) : nullptr; parent && parent->grid)
        parent->grid->remove(child.handle, child.filedRect);
}

bool visitChildrenNearLocked(const WindowRecord& record, const Rect& box, const std::function<bool(WindowRecord&)>& visit)
{
    if (!record.grid || ChildGrid::cellCount(box) > int64_t(record.children.size())) {
        for (WindowHandle child : record.children)
            if (auto* c = lookup(child); c && !visit(*c))
                return false;
        return true;
    }
    std::vector<WindowHandle> near;
    record.grid->collectNear(box, near);
    const uint64_t search = ++table().searchCounter;
    for (WindowHandle child : near)
        if (auto* c = lookup(child); c && c->searchStamp != search) {
            c->searchStamp = search;
            if (!visit(*c))
                return false;
        }
    return true;
}

void childrenNearLocked(const WindowRecord& record, const Rect& box, std::vector<WindowRecord*>& out)
{
    visitChildrenNearLocked(record, box, [&out](WindowRecord& c) {
        out.push_back(&c);
        return true;
    });
}

HandleList* siblingListLocked(WindowRecord& record)
{
    if (!record.isChild())
        return &table().topLevels;
    auto* parent = lookup(record.parent);
    return parent ? &parent->children : nullptr;
}

HandleList::iterator placeInSiblingsLocked(HandleList& list, const WindowRecord& record)
{
    if (record.isChild()) {
        // Highest key first; a sibling no longer in the table ends the search as a mismatch.
        auto at = std::lower_bound(list.begin(), list.end(), record.stackKey, [](WindowHandle sibling, int64_t key) {
            auto* s = lookup(sibling);
            return s && s->stackKey > key;
        });
        if (at != list.end() && *at == record.handle)
            return at;
    }
    return std::find(list.begin(), list.end(), record.handle);
}

void exposeLocked(WindowRecord& record, const Rect& parentArea, bool leaving)
{
    if (record.isChild()) {
        if (auto* parent = lookup(record.parent)) {
            Rect client{0, 0, parent->clientWidth(), parent->clientHeight()};
            Region area(parentArea);
            area.intersect(client);
            // A parent that paints over its children has them all painted anew after it.
            if (!area.isEmpty() && (parent->style & ws::clipChildren))
                exposeChildrenLocked(*parent, area, leaving ? &record : nullptr);
            else if (!area.isEmpty())
                invalidateLocked(*parent, area, Erase::Yes, Children::All);
        }
    } else {
        invalidateLocked(record, Region(Rect{0, 0, record.clientWidth(), record.clientHeight()}), Erase::Yes, Children::All);
    }
}

void notifyDisplay(WindowHandle window, DisplayChange change)
{
    display().windowChanged(window, change);
}

} // namespace detail

bool registerWindowClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty())
        return false;
    auto record = std::make_shared<ClassRecord>();
    record->windowClass = windowClass;
    if (windowClass.procedure)
        record->procedure = std::make_shared<const WindowProcedure>(windowClass.procedure);
    std::lock_guard lock(table().mutex);
    return table().classes.emplace(lowerName(windowClass.name), std::move(record)).second;
}

bool unregisterWindowClass(std::string_view name)
{
    std::lock_guard lock(table().mutex);
    return table().classes.erase(lowerName(name)) > 0;
}

bool isWindowClassRegistered(std::string_view name)
{
    ensureDefaultClass();
    std::lock_guard lock(table().mutex);
    return table().classes.count(lowerName(name)) > 0;
}

FrameInsets frameInsets(uint32_t style, uint32_t exStyle)
{
    int32_t frame = 0;
    if (style & ws::thickFrame)
        frame = systemMetric(sm::cxFrame);
    else if ((style & ws::dialogFrame) || (exStyle & wsx::dialogModalFrame))
        frame = systemMetric(sm::cxDialogFrame);
    else if (style & ws::border)
        frame = systemMetric(sm::cxBorder);
    if (exStyle & wsx::clientEdge)
        frame += systemMetric(sm::cxEdge);
    if (exStyle & wsx::staticEdge)
        frame += systemMetric(sm::cxBorder);
    FrameInsets insets{frame, frame, frame, frame};
    if ((style & ws::caption) == ws::caption && !(style & ws::child))
        insets.top += systemMetric(sm::cyCaption);
    if (style & ws::verticalScroll)
        insets.right += systemMetric(sm::cxVerticalScroll);
    if (style & ws::horizontalScroll)
        insets.bottom += systemMetric(sm::cyHorizontalScroll);
    return insets;
}

Rect windowRectForClient(const Rect& client, uint32_t style, uint32_t exStyle)
{
    auto i = frameInsets(style, exStyle);
    return {client.left - i.left, client.top - i.top, client.right + i.right, client.bottom + i.bottom};
}

WindowHandle createWindow(const CreateParams& params)
{
    ensureDefaultClass();
    // The creating thread owns the window: its queue must exist before another thread sends to it.
    detail::currentQueueShared();
    RecordPtr record;
    SurfacePlace place;
    {
        std::lock_guard lock(table().mutex);
        auto& t = table();
        auto classIt = t.classes.find(lowerName(params.className));
        if (classIt == t.classes.end())
            return {};
        uint32_t style = params.style;
        WindowRecord* parent = nullptr;
        if (style & ws::child) {
            parent = lookup(params.parent);
            if (!parent || parent->life == Life::Destroying)
                return {};
        } else if (params.parent && !lookup(params.parent)) {
            return {};
        }
        if (!(style & (ws::child | ws::popup)))
            style |= ws::caption | ws::clipSiblings;
        record = std::make_shared<WindowRecord>();
        record->handle = WindowHandle(t.nextHandle++);
        record->classRecord = classIt->second;
        record->procedure = params.procedure ? std::make_shared<const WindowProcedure>(params.procedure)
                                             : classIt->second->procedure;
        record->style = style;
        record->exStyle = params.exStyle;
        record->insets = frameInsets(style, params.exStyle);
        record->id = params.id;
        record->rect = windowRange(parent ? params.rect : defaultPlacement(params.rect));
        record->text = params.text;
        record->thread = std::this_thread::get_id();
        if (parent) {
            record->parent = parent->handle;
            parent->children.push_back(record->handle);
            keyStackPlaceLocked(*record, parent->children.size() - 1);
        } else {
            record->owner = params.parent;
            record->surface = std::make_shared<WindowSurface>();
            place = surfacePlaceLocked(*record);
            t.topLevels.insert(t.topLevels.begin(), record->handle);
        }
        t.windows.emplace(record->handle.value(), record);
        if (!parent)
            keepStackingRulesLocked();
        else {
            fileChildLocked(*record);
            // A new child waits for nothing yet: its parent's next invalidation must reach it.
            uncoverLocked(*record);
        }
    }
    if (record->surface) {
        placeSurface(*record->surface, place);
        std::lock_guard surfaceLock(record->surface->mutex);
        record->surface->placedBySystem = params.rect.left == useDefault;
    }
    WindowHandle handle = record->handle;
    if (!record->isChild())
        notifyDisplay(handle, DisplayChange::Created);

    CreateParams passed = params;
    passed.style = record->style;
    LResult accepted = callProcedure(record, wm::nonClientCreate, 0, LParam(&passed));
    if (!accepted || !isWindow(handle) || callProcedure(record, wm::create, 0, LParam(&passed)) == -1) {
        destroyWindow(handle);
        return {};
    }
    {
        std::lock_guard lock(table().mutex);
        if (record->life != Life::Creating)
            return {};
        record->life = Life::Alive;
    }
    callProcedure(record, wm::size, sizeType::restored, makeLParam(record->clientWidth(), record->clientHeight()));
    callProcedure(record, wm::move, 0,
                  makeLParam(record->rect.left + record->insets.left, record->rect.top + record->insets.top));
    if (!isWindow(handle))
        return {};
    if (record->style & ws::visible) {
        {
            std::lock_guard lock(table().mutex);
            exposeLocked(*record, record->rect);
        }
        if (!record->isChild()) {
            notifyDisplay(handle, DisplayChange::Shown);
            setActiveWindow(handle);
        }
    }
    return handle;
}

bool destroyWindow(WindowHandle window)
{
    // Windows owned by this one (popups, editors) go first.
    std::vector<WindowHandle> owned;
    std::vector<RecordPtr> early;
    {
        std::lock_guard lock(table().mutex);
        auto* record = lookup(window);
        if (!record || record->thread != std::this_thread::get_id())
            return false;
        if (record->life == Life::Destroying) {
            // A window taken down with an ancestor, asked to go by a wm::destroy handler before
            // its own turn: it gets its wm::destroy now (with its subtree), as its destroy hook
            // expects; the ancestor's destruction removes it.
            if (record->destroySent)
                return false;
            collectSubtreeLocked(*record, early);
        }
    }
    if (!early.empty()) {
        for (auto& r : early)
            if (!std::exchange(r->destroySent, true))
                callProcedure(r, wm::destroy, 0, 0);
        return true;
    }
    {
        std::lock_guard lock(table().mutex);
        auto* record = lookup(window);
        if (!record || record->life == Life::Destroying || record->thread != std::this_thread::get_id())
            return false;
        for (auto top : table().topLevels)
            if (auto* r = lookup(top); r && r->owner == window)
                owned.push_back(top);
    }
    for (auto w : owned)
        destroyWindow(w);
    bool wasActive = activeWindow() == window;
    std::vector<RecordPtr> subtree;
    {
        std::lock_guard lock(table().mutex);
        auto* record = lookup(window);
        if (!record || record->life == Life::Destroying || record->thread != std::this_thread::get_id())
            return false;
        // Marked as going before its area is exposed in its parent: the exposure passes over it.
        collectSubtreeLocked(*record, subtree);
        for (auto& r : subtree)
            r->life = Life::Destroying;
        if (record->isChild() && recordVisible(*record))
            exposeLocked(*record, record->rect, true);
    }
    for (auto& r : subtree)
        forgetWindowInInput(r->handle);
    if (!subtree.front()->isChild())
        notifyDisplay(window, DisplayChange::Hidden);
    for (auto& r : subtree)
        if (!std::exchange(r->destroySent, true))
            callProcedure(r, wm::destroy, 0, 0);
    // Handlers of wm::destroy may have made new children: take the tree again, deepest first.
    bool topLevel = !subtree.front()->isChild();
    {
        std::lock_guard lock(table().mutex);
        subtree.clear();
        if (auto root = table().windows.find(window.value()); root != table().windows.end())
            collectSubtreeLocked(*root->second, subtree);
    }
    const WindowRecord* root = subtree.empty() ? nullptr : subtree.front().get();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        {
            // Other threads read it under the table's lock (lookup): written under it too.
            std::lock_guard lock(table().mutex);
            (*it)->life = Life::Destroying;
        }
        callProcedure(*it, wm::nonClientDestroy, 0, 0);
        forgetWindowTimers((*it)->handle);
        forgetWindowInInput((*it)->handle);
        std::lock_guard lock(table().mutex);
        auto& r = **it;
        forgetPaintPending(r);
        r.life = Life::Destroyed;
        // Only the root leaves a parent that stays; the lists and the grid of a window that goes
        // too go whole with it, not one child at a time.
        if (&r == root) {
            unfileChildLocked(r);
            if (auto* list = siblingListLocked(r))
                if (auto at = placeInSiblingsLocked(*list, r); at != list->end())
                    list->erase(at);
        }
        r.children.clear();
        r.grid.reset();
        table().windows.erase(r.handle.value());
    }
    if (topLevel)
        notifyDisplay(window, DisplayChange::Destroyed);
    if (wasActive)
        handOffActivation(window);
    return true;
}

bool isWindow(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    return lookup(window) != nullptr;
}

size_t windowCount()
{
    std::lock_guard lock(table().mutex);
    return static_cast<size_t>(std::count_if(table().windows.begin(), table().windows.end(),
                                             [](const auto& entry) { return entry.second->life != Life::Destroyed; }));
}

// --- tree ---------------------------------------------------------------------------------

WindowHandle parentOf(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? (r->isChild() ? r->parent : r->owner) : WindowHandle{};
}

WindowHandle ownerOf(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->owner : WindowHandle{};
}

WindowHandle topLevelOf(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = topLevelRecordOf(lookup(window));
    return r ? r->handle : WindowHandle{};
}

WindowHandle relatedWindow(WindowHandle window, int32_t relation)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return {};
    if (relation == gw::owner)
        return r->owner;
    if (relation == gw::child)
        return r->children.empty() ? WindowHandle{} : r->children.front();
    auto* list = siblingListLocked(*r);
    if (!list || list->empty())
        return {};
    auto it = placeInSiblingsLocked(*list, *r);
    switch (relation) {
    case gw::first: return list->front();
    case gw::last: return list->back();
    case gw::next: return (it == list->end() || it + 1 == list->end()) ? WindowHandle{} : *(it + 1);
    case gw::previous: return (it == list->begin() || it == list->end()) ? WindowHandle{} : *(it - 1);
    default: return {};
    }
}

WindowHandle firstChild(WindowHandle window) { return relatedWindow(window, gw::child); }
WindowHandle nextSibling(WindowHandle window) { return relatedWindow(window, gw::next); }

std::vector<WindowHandle> childrenOf(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->children.toVector() : std::vector<WindowHandle>{};
}

std::vector<WindowHandle> topLevelWindows()
{
    std::lock_guard lock(table().mutex);
    return table().topLevels.toVector();
}

bool isChildOf(WindowHandle parent, WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    while (r && r->isChild()) {
        if (r->parent == parent)
            return true;
        r = lookup(r->parent);
    }
    return false;
}

WindowHandle childFromId(WindowHandle parent, int32_t id)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(parent);
    if (!r)
        return {};
    for (auto child : r->children)
        if (auto* c = lookup(child); c && c->id == id)
            return child;
    return {};
}

WindowHandle enabledPopupOf(WindowHandle owner)
{
    std::lock_guard lock(table().mutex);
    for (auto top : table().topLevels) {
        auto* r = lookup(top);
        if (!r || top == owner || !recordVisible(*r) || (r->style & ws::disabled))
            continue;
        for (auto* o = r; o && o->owner; o = lookup(o->owner))
            if (o->owner == owner)
                return top;
    }
    return {};
}

bool bringWindowToTop(WindowHandle window)
{
    return setWindowPosition(window, insertAtTop, {}, swp::noMove | swp::noSize);
}

// --- styles, texts, data ------------------------------------------------------------------

uint32_t windowStyle(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return 0;
    return r->redrawOff ? (r->style & ~ws::visible) : r->style;
}

uint32_t windowExStyle(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->exStyle : 0;
}

uint32_t setWindowStyle(WindowHandle window, uint32_t style)
{
    uint32_t old;
    bool topLevelShown = false, topLevelHidden = false;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return 0;
        old = r->style;
        // The kind of window (child, popup) is fixed at creation. While its redraw is off a
        // window reads as hidden, so a style read then and written back keeps it as it is.
        const uint32_t kept = ws::child | ws::popup | (r->redrawOff ? ws::visible : 0);
        r->style = (style & ~kept) | (old & kept);
        if ((old ^ r->style) & ws::visible) {
            uncoverLocked(*r);
            exposeLocked(*r, r->rect);
            topLevelShown = !r->isChild() && (r->style & ws::visible);
            topLevelHidden = !r->isChild() && !(r->style & ws::visible);
        }
    }
    if (topLevelShown)
        notifyDisplay(window, DisplayChange::Shown);
    if (topLevelHidden)
        notifyDisplay(window, DisplayChange::Hidden);
    return old;
}

uint32_t setWindowExStyle(WindowHandle window, uint32_t exStyle)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return 0;
    return std::exchange(r->exStyle, exStyle);
}

bool modifyStyle(WindowHandle window, uint32_t remove, uint32_t add, uint32_t swpFlags)
{
    if (!isWindow(window))
        return false;
    uint32_t old = windowStyle(window);
    setWindowStyle(window, (old & ~remove) | add);
    if (swpFlags)
        setWindowPosition(window, {}, {}, swpFlags | swp::noSize | swp::noMove | swp::noZOrder | swp::noActivate);
    return true;
}

bool modifyExStyle(WindowHandle window, uint32_t remove, uint32_t add, uint32_t swpFlags)
{
    if (!isWindow(window))
        return false;
    setWindowExStyle(window, (windowExStyle(window) & ~remove) | add);
    if (swpFlags)
        setWindowPosition(window, {}, {}, swpFlags | swp::noSize | swp::noMove | swp::noZOrder | swp::noActivate);
    return true;
}

int32_t windowId(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->id : 0;
}

std::string windowClassName(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->classRecord->windowClass.name : std::string();
}

uint32_t windowClassStyle(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->classRecord->windowClass.style : 0;
}

std::string windowText(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->text : std::string();
}

LResult copyTextOut(std::string_view text, WParam capacity, LParam buffer)
{
    if (!buffer || capacity == 0)
        return 0;
    size_t n = std::min<size_t>(text.size(), capacity - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
    reinterpret_cast<char*>(buffer)[n] = 0;
    return LResult(n);
}

bool setWindowText(WindowHandle window, std::string_view text)
{
    bool topLevel;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        r->text = std::string(text);
        topLevel = !r->isChild();
    }
    if (topLevel)
        notifyDisplay(window, DisplayChange::Title);
    return true;
}

uintptr_t windowUserData(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    return r ? r->userData : 0;
}

bool setWindowUserData(WindowHandle window, uintptr_t data)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return false;
    r->userData = data;
    return true;
}

WindowProcedure setWindowProcedure(WindowHandle window, WindowProcedure procedure)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return {};
    auto old = r->procedure;
    r->procedure = procedure ? std::make_shared<const WindowProcedure>(std::move(procedure)) : nullptr;
    if (old && *old)
        return *old;
    return defaultWindowProcedure;
}

WindowProcedure classProcedureOf(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = lookup(window);
    if (!r)
        return {};
    auto& p = r->classRecord->procedure;
    if (p && *p)
        return *p;
    return defaultWindowProcedure;
}

std::shared_ptr<WindowSurface> windowSurface(WindowHandle window)
{
    std::lock_guard lock(table().mutex);
    auto* r = topLevelRecordOf(lookup(window));
    return r ? r->surface : nullptr;
}

} // namespace plat
