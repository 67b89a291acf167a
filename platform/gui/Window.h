// Windows: classes registered by name, handles, the window tree with z-order, styles, frames,
// geometry, visibility, texts and hit testing.
//
// Every window of the process lives in one table guarded by one lock, so any thread may read
// geometry; messages to a window always run on the thread that created it. Each top-level
// window owns a surface that it and all its descendants draw on; the display backend shows it.
// A child's rectangle is kept in its parent's client coordinates, a top-level's in screen
// coordinates. Children are kept top of the z-order first; a new child goes to the bottom.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/draw/Surface.h"
#include "platform/gui/WindowHandle.h"
#include "platform/gui/WindowStyles.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Whether an invalidated area also asks for its background to be erased (wm::eraseBackground
// before the next wm::paint).
enum class Erase { No, Yes };

struct Cursor;

struct WindowClass {
    std::string name;            // compared without regard to case
    uint32_t style = 0;          // cs:: flags
    WindowProcedure procedure;   // null: defaultWindowProcedure
    const Cursor* cursor = nullptr;      // set by wm::setCursor's default handling
    std::optional<Pixel> background;     // filled by wm::eraseBackground's default handling
};

// The class every window of the engine uses: double clicks, no background, the arrow cursor.
constexpr std::string_view defaultWindowClassName = "Window";

bool registerWindowClass(const WindowClass& windowClass);
bool unregisterWindowClass(std::string_view name);
bool isWindowClassRegistered(std::string_view name);

// The smallest and largest window sides; larger or negative sizes are cut to this range.
constexpr int32_t maxWindowSide = 32767;
// The place a window takes for `rect`: left and top cut to -32768..32767, width and height to
// 0..maxWindowSide (an inverted rectangle has no size).
Rect windowRange(const Rect& rect);

// In CreateParams::rect of a top-level window: left == useDefault places the window where
// the system chooses (cascading from the screen's top-left, or where a window manager of the
// display puts it; right and bottom then hold its width and height); right == useDefault gives
// it the default size (three quarters of the screen each way).
constexpr int32_t useDefault = INT32_MIN;

struct CreateParams {
    std::string className{defaultWindowClassName};
    std::string text;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect; // window rectangle in the parent's client coordinates (screen for top-levels)
    WindowHandle parent; // with ws::child the parent, otherwise the owner
    int32_t id = 0;
    void* createData = nullptr;
    // Replaces the class's procedure for this window from its first message on; the class's
    // procedure stays reachable through classProcedureOf.
    WindowProcedure procedure;
};

// Sends wm::nonClientCreate, wm::create (lParam = &params, -1 refuses), wm::size and wm::move.
// Answers no window when the class is unknown, the parent is not a window, or creation is refused.
WindowHandle createWindow(const CreateParams& params);
// Sends wm::destroy to the window and then its descendants, wm::nonClientDestroy from the
// deepest up, and frees the handle. Safe inside the window's own handlers; false when the
// handle names no window or its destruction is already under way.
bool destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);
// How many windows exist, on every thread.
size_t windowCount();

// --- tree -------------------------------------------------------------------------------
WindowHandle parentOf(WindowHandle window);
WindowHandle ownerOf(WindowHandle window);
WindowHandle topLevelOf(WindowHandle window);
WindowHandle relatedWindow(WindowHandle window, int32_t relation); // gw:: relations
WindowHandle firstChild(WindowHandle window);
WindowHandle nextSibling(WindowHandle window);
std::vector<WindowHandle> childrenOf(WindowHandle window); // z-order, top first
// Top-level windows of the process, top of the z-order first.
std::vector<WindowHandle> topLevelWindows();
bool isChildOf(WindowHandle parent, WindowHandle window); // any depth
// The highest shown and enabled top-level window that `owner` owns, at any depth (the modal
// window that holds the owner disabled); none when there is none.
WindowHandle enabledPopupOf(WindowHandle owner);
WindowHandle childFromId(WindowHandle parent, int32_t id);
bool bringWindowToTop(WindowHandle window);

// --- styles, texts, data ------------------------------------------------------------------
uint32_t windowStyle(WindowHandle window); // ws::visible reads clear while redraw is off
uint32_t windowExStyle(WindowHandle window);
// Answer the previous value (0 for no window). Frame changes take effect with
// swp::frameChanged; ws::visible and ws::disabled change the state at once, except that
// ws::visible stays as it is while the window's redraw is off (it reads as hidden then).
uint32_t setWindowStyle(WindowHandle window, uint32_t style);
uint32_t setWindowExStyle(WindowHandle window, uint32_t exStyle);
// Removes then adds bits; with non-zero swpFlags also calls setWindowPosition with them
// (plus noSize, noMove, noZOrder, noActivate).
bool modifyStyle(WindowHandle window, uint32_t remove, uint32_t add, uint32_t swpFlags = 0);
bool modifyExStyle(WindowHandle window, uint32_t remove, uint32_t add, uint32_t swpFlags = 0);
int32_t windowId(WindowHandle window);
std::string windowClassName(WindowHandle window);
uint32_t windowClassStyle(WindowHandle window);
// Window texts are 8-bit (Windows-1252) as the engine holds them.
std::string windowText(WindowHandle window);
bool setWindowText(WindowHandle window, std::string_view text);
// The answer to wm::getText: copies as much of `text` as `capacity` bytes hold, with the
// closing zero, into the buffer `lParam` points to; answers the bytes copied.
LResult copyTextOut(std::string_view text, WParam capacity, LParam buffer);
uintptr_t windowUserData(WindowHandle window);
bool setWindowUserData(WindowHandle window, uintptr_t data);
// Replaces the window's procedure; answers the previous one (null for no window).
WindowProcedure setWindowProcedure(WindowHandle window, WindowProcedure procedure);
WindowProcedure classProcedureOf(WindowHandle window);

// --- geometry -----------------------------------------------------------------------------
// Window rectangle in screen coordinates, frame included.
bool windowRect(WindowHandle window, Rect& rect);
// Client rectangle: (0, 0, width, height).
bool clientRect(WindowHandle window, Rect& rect);
// Window rectangle in the parent's client coordinates (screen for a top-level).
bool windowPlacement(WindowHandle window, Rect& rect);
bool clientToScreen(WindowHandle window, Point& point);
bool screenToClient(WindowHandle window, Point& point);
// From one window's client coordinates to another's; a null window means the screen.
bool mapWindowPoints(WindowHandle from, WindowHandle to, Point& point);

struct FrameInsets {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
// The non-client frame the styles give: border 1, dialog frame 3, thick frame 4, client edge
// +2, static edge +1, caption 18 on top, scroll bars 16.
FrameInsets frameInsets(uint32_t style, uint32_t exStyle);
// The window rectangle whose client area is `client`.
Rect windowRectForClient(const Rect& client, uint32_t style, uint32_t exStyle);

bool moveWindow(WindowHandle window, const Rect& rect, bool repaint = true);
// Moves, sizes and restacks (insertAfter: a sibling, insertAtTop or insertAtBottom) as the
// swp:: flags say; sends wm::windowPositionChanged, wm::move and wm::size on change.
bool setWindowPosition(WindowHandle window, WindowHandle insertAfter, const Rect& rect, uint32_t flags);

// --- visibility and state -------------------------------------------------------------------
// Answers whether the window was visible before.
bool showWindow(WindowHandle window, int32_t command);
// The window and all its ancestors have ws::visible and none has its redraw off.
bool isWindowVisible(WindowHandle window);
// Answers whether the window was disabled before.
bool enableWindow(WindowHandle window, bool enable);
bool isWindowEnabled(WindowHandle window);
bool isRedrawOn(WindowHandle window); // false when the window or an ancestor has redraw off

// The deepest visible, enabled window under a screen point, topmost first; a disabled window
// is passed over (its parent answers), and so is a tooltip window. No window when none is there.
WindowHandle windowFromPoint(Point screen);
// Whether the window is a tooltip window (isTooltipStyle).
bool isTooltipWindow(WindowHandle window);
// The child (one level) of `parent` under a point in its client coordinates, or `parent`.
WindowHandle childWindowFromPoint(WindowHandle parent, Point client);

// --- top-level surfaces -------------------------------------------------------------------
// Where a top-level window's pixels live. Drawing from any thread goes under `mutex`.
struct WindowSurface {
    std::recursive_mutex mutex;
    Surface surface;
    Point origin;        // screen position of surface pixel (0, 0)
    bool dirty = false;  // drawn since the backend last presented it
    // The window asked for the system's place and was not moved since: a display with a window
    // manager of its own lets that manager place it.
    bool placedBySystem = false;
    void* backendData = nullptr;
};
// The surface of the window's top-level window; null for no window.
std::shared_ptr<WindowSurface> windowSurface(WindowHandle window);
// The largest surface side; a larger top-level window shows only its first part.
constexpr int32_t maxSurfaceSide = 4096;

} // namespace plat
