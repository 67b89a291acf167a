// Mouse, keyboard, focus, activation, capture, cursors and carets.
//
// Input arrives from the display backend as raw events (screen positions, virtual keys with
// scan codes) queued on the thread that owns the window they aim at. They become window
// messages when that thread retrieves them: the mouse goes to the capture window or the window
// under the cursor, with double clicks made from two presses on a double-click class; keys go
// to the focus window (or the active window) and update the thread's key-state table.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/draw/Surface.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <vector>

namespace plat {

// Virtual-key codes.
namespace vk {
constexpr uint8_t leftButton = 0x01;
constexpr uint8_t rightButton = 0x02;
constexpr uint8_t middleButton = 0x04;
constexpr uint8_t back = 0x08;
constexpr uint8_t tab = 0x09;
constexpr uint8_t returnKey = 0x0D;
constexpr uint8_t shift = 0x10;
constexpr uint8_t control = 0x11;
constexpr uint8_t menu = 0x12; // Alt
constexpr uint8_t pause = 0x13;
constexpr uint8_t capital = 0x14;
constexpr uint8_t escape = 0x1B;
constexpr uint8_t space = 0x20;
constexpr uint8_t prior = 0x21;
constexpr uint8_t next = 0x22;
constexpr uint8_t end = 0x23;
constexpr uint8_t home = 0x24;
constexpr uint8_t left = 0x25;
constexpr uint8_t up = 0x26;
constexpr uint8_t right = 0x27;
constexpr uint8_t down = 0x28;
constexpr uint8_t insert = 0x2D;
constexpr uint8_t deleteKey = 0x2E;
constexpr uint8_t digit0 = 0x30; // '0' .. '9' are 0x30 .. 0x39
constexpr uint8_t letterA = 0x41; // 'A' .. 'Z' are 0x41 .. 0x5A
constexpr uint8_t numpad0 = 0x60;
constexpr uint8_t multiply = 0x6A;
constexpr uint8_t add = 0x6B;
constexpr uint8_t subtract = 0x6D;
constexpr uint8_t decimal = 0x6E;
constexpr uint8_t divide = 0x6F;
constexpr uint8_t f1 = 0x70; // F1 .. F12 are 0x70 .. 0x7B
constexpr uint8_t numLock = 0x90;
constexpr uint8_t scroll = 0x91;
constexpr uint8_t leftShift = 0xA0;
constexpr uint8_t rightShift = 0xA1;
constexpr uint8_t leftControl = 0xA2;
constexpr uint8_t rightControl = 0xA3;
constexpr uint8_t leftMenu = 0xA4;
constexpr uint8_t rightMenu = 0xA5;
constexpr uint8_t semicolon = 0xBA;
constexpr uint8_t plus = 0xBB;
constexpr uint8_t comma = 0xBC;
constexpr uint8_t minus = 0xBD;
constexpr uint8_t period = 0xBE;
constexpr uint8_t slash = 0xBF;
constexpr uint8_t backQuote = 0xC0;
constexpr uint8_t leftBracket = 0xDB;
constexpr uint8_t backslash = 0xDC;
constexpr uint8_t rightBracket = 0xDD;
constexpr uint8_t quote = 0xDE;
} // namespace vk

// A key as a PC keyboard reports it: set-1 scan code and the extended flag.
struct ScanCode {
    uint8_t code = 0;
    bool extended = false;
};
// The scan code the standard keyboard gives a virtual key ({0, false} when it has none).
ScanCode scanCodeOfKey(uint8_t virtualKey);
// The key data of a key message: repeat count 1, scan code in bits 16-23, extended flag in
// bit 24, Alt down in bit 29, previous state in bit 30, release in bit 31.
LParam keyData(ScanCode scan, bool down, bool wasDown, bool altDown);

enum class MouseButton { Left, Right, Middle };
// Whether a key or a mouse button goes down or comes up.
enum class Press { Up, Down };

// --- raw input (what a display backend delivers) ---------------------------------------------
void injectMouseMove(Point screen);
void injectMouseButton(MouseButton button, Press press, Point screen);
void injectMouseWheel(int32_t delta, Point screen);
// scan {0, false}: the key's standard scan code.
void injectKey(uint8_t virtualKey, Press press, ScanCode scan = {});
// A character typed under the window system's keyboard layout (dead keys and AltGr included;
// Windows-1252, '?' for one the code page lacks), for the focus window after the key that typed
// it: wm::character, wm::systemCharacter while the left Alt is held, nothing while Control is
// held (Control with a key types no text; translateMessage makes its control characters).
void injectCharacter(uint8_t character);
// The window system's word on the keys held down, when the keyboard changes hands (a window of
// ours left or regained it): every key not in the list counts as up, so a key released while
// another program had the keyboard does not stay held. asyncKeyState follows at once; the key
// states of the thread that owns `window` as of its next message (no key message is made).
struct HeldKey {
    uint8_t virtualKey = 0;
    ScanCode scan;
};
void takeKeyStates(WindowHandle window, const std::vector<HeldKey>& held);
// How many mouse-button presses came in so far: two readings that differ tell of a press in
// between, however soon its release followed.
uint64_t mouseButtonPresses();
// How many moves of the pointer to another place came in so far: two readings that differ tell
// of a move in between, even one that came back to where the pointer was.
uint64_t pointerMoves();

// --- key state ----------------------------------------------------------------------------
// The calling thread's view as of the last key message it retrieved: 0xFF80 (negative) when
// down, bit 0 the toggle; so both (state & 0x8000) and (state & 0x80) test "down".
int16_t keyState(uint8_t virtualKey);
// The state now, whatever the thread has retrieved.
int16_t asyncKeyState(uint8_t virtualKey);

// --- focus, activation, capture ---------------------------------------------------------------
// Sends wm::killFocus to the old and wm::setFocus to the new window (activating its top-level
// window first). Answers the previous focus; no window (and no change) for a bad handle.
WindowHandle setFocus(WindowHandle window);
WindowHandle focusWindow();
WindowHandle setActiveWindow(WindowHandle window);
WindowHandle activeWindow();
// Leaves no window active (as when the application is switched away from).
void deactivateApplication();
WindowHandle setCapture(WindowHandle window);
bool releaseCapture();
WindowHandle captureWindow();

// --- cursor ---------------------------------------------------------------------------------
enum class CursorShape { Arrow, IBeam, Wait, Cross, UpArrow, SizeAll, SizeNWSE, SizeNESW, SizeWE, SizeNS, No, Hand, Custom };
struct Cursor {
    CursorShape shape = CursorShape::Arrow;
    Surface image;     // custom cursors: 0x00RRGGBB pixels
    Surface mask;      // custom cursors: non-zero pixels are opaque
    Point hotSpot;
};
const Cursor* standardCursor(CursorShape shape);
// A cursor from an image; lives as long as the process. Null for an empty image.
const Cursor* createCursor(const Surface& image, const Surface& mask, Point hotSpot);
// Answers the previous cursor.
const Cursor* setCursor(const Cursor* cursor);
const Cursor* currentCursor();
Point cursorPosition();
void setCursorPosition(Point screen);
// Adds one to (show) or takes one from (hide) the display count; answers the new count. The
// cursor shows while the count is 0 or more.
int32_t showCursor(bool show);

// --- caret ----------------------------------------------------------------------------------
bool createCaret(WindowHandle window, int32_t width, int32_t height);
bool destroyCaret();
bool setCaretPosition(Point client);
Point caretPosition();
bool showCaret(WindowHandle window);
bool hideCaret(WindowHandle window);
WindowHandle caretWindow();
bool isCaretVisible(); // created and shown (hide count 0)
bool isCaretDrawn();   // shown and in the on phase of its blinking
// The caret is drawn when shown and then taken off and drawn again every blink time (a
// thread timer of the thread that made it).
constexpr uint32_t caretBlinkTime = 530;

// --- mouse settings -------------------------------------------------------------------------
constexpr uint32_t doubleClickTime = 500; // ms between the presses of a double click

} // namespace plat
