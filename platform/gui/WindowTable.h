// Inside the window layer: the records behind window handles and the one table holding them.
// Not for users of the platform; they go through Window.h.
#pragma once

#include "platform/draw/Region.h"
#include "platform/gui/ChildGrid.h"
#include "platform/gui/Display.h"
#include "platform/gui/HandleList.h"
#include "platform/gui/Window.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace plat::detail {

enum class Life { Creating, Alive, Destroying, Destroyed };

struct ClassRecord {
    WindowClass windowClass;
    std::shared_ptr<const WindowProcedure> procedure;
};

struct WindowRecord {
    WindowHandle handle;
    std::shared_ptr<const ClassRecord> classRecord;
    // Swapped whole, never changed in place, so a running call keeps its own copy alive.
    std::shared_ptr<const WindowProcedure> procedure;
    WindowHandle parent;
    WindowHandle owner;
    HandleList children;                 // top first
    uint32_t style = 0;
    uint32_t exStyle = 0;
    FrameInsets insets;                  // frame in effect (changes on swp::frameChanged)
    int32_t id = 0;
    Rect rect;                           // parent's client coordinates, screen for top-levels
    std::string text;
    std::thread::id thread;
    Region update;                       // invalid part, client coordinates
    bool eraseRequested = false;
    bool redrawOff = false;
    Life life = Life::Creating;
    bool destroySent = false;            // wm::destroy delivered (or under way)
    uintptr_t userData = 0;
    std::shared_ptr<WindowSurface> surface; // top-level windows only

    // The painting index: which windows wait for painting, so that a paint pass and the search
    // for the next window to paint go only where something waits, whatever the number of
    // windows (Paint.cpp keeps it; every change of `update` is followed by notePaintPending).
    // The children waiting are kept in painting order (lowest first), so the search takes the
    // first of them and no pass sorts or looks up the others.
    bool pendingSelf = false;                   // `update` was not empty when last noted
    uint32_t pendingBelow = 0;                  // this window and its descendants with pendingSelf
    std::set<std::pair<int64_t, uint32_t>> pendingChildren; // (stackKey, handle) of the children whose pendingBelow is not 0
    int64_t pendingKey = 0;                     // the stackKey this window is filed under in its parent's pendingChildren
    // Order among siblings, kept as the children lists change (Window.cpp): larger lies higher.
    // Set through setStackKeyLocked, which keeps the parent's pendingChildren in order.
    int64_t stackKey = 0;

    // The children filed by place once there are many (Window.cpp), and where this window is
    // filed in its parent's grid.
    std::unique_ptr<ChildGrid> grid;
    Rect filedRect;
    bool filed = false;
    uint64_t searchStamp = 0;            // the last search of the parent's grid that met it

    // The invalidation index (Paint.cpp): every child that shows has waited for painting, with
    // its background to erase and all its own children alike, over coveredArea (client
    // coordinates) since that area was set, except the children in uncoveredChildren. An
    // invalidation of every child within that area then goes to those alone: a page of
    // thousands of controls on one spot costs no more than one.
    Region coveredArea;
    std::vector<WindowHandle> uncoveredChildren;
    bool uncovered = false;              // listed in the parent's uncoveredChildren

    bool isChild() const { return (style & ws::child) != 0; }
    int32_t clientWidth() const { return std::max(0, rect.width() - insets.left - insets.right); }
    int32_t clientHeight() const { return std::max(0, rect.height() - insets.top - insets.bottom); }
};

using RecordPtr = std::shared_ptr<WindowRecord>;

struct Table {
    std::recursive_mutex mutex;
    std::unordered_map<uint32_t, RecordPtr> windows;
    HandleList topLevels;                // top first
    std::unordered_map<std::string, std::shared_ptr<const ClassRecord>> classes; // lower-case names
    uint32_t nextHandle = 0x10000;
    uint64_t searchCounter = 0;          // numbers the searches of the children grids
};

Table& table();

// Lock order: a surface's lock, then the input state's, then the table's; a queue's lock is
// taken last and alone.
// Callers hold table().mutex for the lookups below and for every use of what they answer.
WindowRecord* lookup(WindowHandle window);       // null when no window (or destroyed)
RecordPtr lookupShared(WindowHandle window);      // takes the lock itself
// Client top-left of a window in screen coordinates.
Point clientOriginOnScreen(const WindowRecord& record);
// Screen rectangle of the window (frame included).
Rect screenRectOf(const WindowRecord& record);
WindowRecord* topLevelRecordOf(WindowRecord* record);
// Visible here means: ws::visible on the window and its ancestors, none with redraw off.
bool recordVisible(const WindowRecord& record);

// Calls the window's procedure on this thread (the caller checked the thread); 0 when the
// window is gone.
LResult callProcedure(const RecordPtr& record, MessageId message, WParam wParam, LParam lParam);

// Paint layer entry points used by the geometry code. Invalidation of a rectangle in a window's
// client coordinates, reaching the children that meet it (all of them with allChildren,
// Unclipped: unless the window clips its children).
enum class Children { All, Unclipped, None };
void invalidateLocked(WindowRecord& record, const Region& clientArea, Erase erase, Children children);
// The part of the surface a window may draw on (client or whole window), surface coordinates;
// only within a rectangle of its client area when one is given.
Region visibleRegionLocked(const WindowRecord& record, bool clientOnly, const Rect* within = nullptr);
// Where a top-level window's surface lies, from its rectangle and frame (table lock held).
struct SurfacePlace {
    Point origin;
    Size size;
};
SurfacePlace surfacePlaceLocked(const WindowRecord& record);
// Moves and resizes the surface, keeping what it shows. Never called with the table lock held:
// contexts hold the surface lock while their users call into the window table.
void placeSurface(WindowSurface& surface, const SurfacePlace& place);

// After any change of the window's `update`: keeps the painting index.
void notePaintPending(WindowRecord& record);
// The same after the window came to wait for less painting (painted, validated): also
// uncovers it (uncoverLocked).
void noteLessPending(WindowRecord& record);
// The window leaves the tree: it and what it counted leave the painting index.
void forgetPaintPending(WindowRecord& record);
// The window was hidden: nothing in it paints until it shows again, exposed whole, so what it
// and its descendants waited for is dropped and leaves the painting index.
void dropPaintPendingLocked(WindowRecord& record);
// The lowest child waiting for painting (in it or below) whose stackKey lies above `above` and
// whose handle is below `handleLimit` (windows made since a pass began); none when no such child.
WindowHandle nextPendingChildLocked(const WindowRecord& record, int64_t above, uint32_t handleLimit);
// Gives a child its place among its siblings, keeping its parent's painting index in order.
void setStackKeyLocked(WindowRecord& record, int64_t key);
// Gives a child just put into its parent's children list, at that index, its stackKey from its
// neighbours.
void keyStackPlaceLocked(WindowRecord& record, size_t index);
// Files a child in its parent's grid once made or moved; takes it out before it moves or goes.
void fileChildLocked(WindowRecord& child);
void unfileChildLocked(WindowRecord& child);
// The children of the window that may meet the rectangle (client coordinates), each once, in
// no particular order.
void childrenNearLocked(const WindowRecord& record, const Rect& box, std::vector<WindowRecord*>& out);
// The same, each handed to `visit` as it is found, until it answers false (then false).
bool visitChildrenNearLocked(const WindowRecord& record, const Rect& box, const std::function<bool(WindowRecord&)>& visit);
// The window waits for less painting than before (painted, validated), or its place, its
// visibility or its children changed: the next invalidation of its ancestors reaches it again.
void uncoverLocked(WindowRecord& record);

// The list a window is kept in: its parent's children, or the top-level windows.
HandleList* siblingListLocked(WindowRecord& record);
// Where the window lies in that list (its end when not there): a child found by its stackKey,
// as its parent's children lie in stackKey order, so that restacking one of thousands of
// siblings does not walk them.
HandleList::iterator placeInSiblingsLocked(HandleList& list, const WindowRecord& record);
// Puts the top-level windows in the order the platform keeps them in, otherwise changing as
// little as it can: topmost windows above the others, and every window above the window that
// owns it (a dialog never lies under its owner).
void keepStackingRulesLocked();
// Repaints what a change of a window's place or visibility uncovers (a rectangle in the
// parent's client area, or the whole of a top-level window); `leaving`: the window is about to
// go, and shows there no more.
void exposeLocked(WindowRecord& record, const Rect& parentArea, bool leaving = false);
// The same for an area of a window that clips its children: the window and, of its children,
// only those that show in the area are painted anew, each over what of it shows (children
// piled on one spot: the top one alone); `leaving` is left out.
void exposeChildrenLocked(WindowRecord& record, const Region& area, const WindowRecord* leaving);
// Tells the display backend about a top-level window.
void notifyDisplay(WindowHandle window, DisplayChange change);

// A window leaving the screen gives up activation to the next visible top-level window of the
// thread, or leaves none active.
void handOffActivation(WindowHandle leaving);

// Input and focus state forgets a window that goes away.
void forgetWindowInInput(WindowHandle window);
// Message layer: drops the window's timers.
void forgetWindowTimers(WindowHandle window);
// Wakes the window's thread when it is not the calling one (it has something to paint).
void nudgeOwner(const WindowRecord& record);
void nudgeThread(std::thread::id thread);
// The caret is taken off the surface while its window paints.
void caretPaintBegin(WindowHandle window);
void caretPaintEnd(WindowHandle window);

} // namespace plat::detail
