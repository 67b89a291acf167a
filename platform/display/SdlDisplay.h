// The SDL2 backend: a native window per top-level window showing its surface, native input
// turned into raw input (virtual keys with PC scan codes, typed text under the user's keyboard
// layout: SdlKeyboard.h), native cursors. Native windows are
// made and served on the thread that started the backend, which waits for native events
// instead of sleeping on its queue.
//
// Places follow the window system both ways: what the program moves or sizes goes to the native
// window, and a native window moved or sized by the user or a window manager moves or sizes its
// window, so a later resize keeps it where it is. A window that asked for the system's place
// is placed by the window manager.
//
// Stacking follows the window table: whenever a native window may have come up (shown, moved,
// sized, raised), the windows the table keeps above it are raised again in order, so a modal
// dialog stays above its owner whatever the owner does; the active window takes the keyboard.
// SIGINT and SIGTERM become a quit request (QuitRequest.h). In a full-screen display mode the
// popup that covers the mode's screen covers the whole display the player is on: with a mode
// change where the display has that mode, else at the desktop's size with the picture centred
// on black.
#pragma once

#include "platform/draw/Surface.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Display.h"
#include "platform/gui/Input.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace plat {

class SdlKeyboard;

class SdlDisplay final : public DisplayBackend {
public:
    // Null when the video system cannot start (no display).
    static std::unique_ptr<SdlDisplay> create();
    ~SdlDisplay() override;

    std::string_view name() const override { return "sdl"; }
    Size screenSize() const override { return m_screen; }
    void windowChanged(WindowHandle window, DisplayChange change) override;
    void present() override;
    bool pollEvents() override;
    bool takeCloseRequest() override;
    bool isEventThread() const override { return std::this_thread::get_id() == m_thread; }
    void waitEvents(uint32_t timeoutMs) override;
    void wake() override;
    void cursorChanged(const Cursor* cursor, bool visible) override;
    void cursorMoved(Point screen) override;
    void setDisplayMode(std::optional<Size> mode) override;
    // Typed text comes from the window system's text input, under the user's keyboard layout.
    bool bringsTypedText() const override { return true; }
    // The window system's clipboard, shared with its other programs.
    DesktopClipboard* desktopClipboard() override { return m_clipboard.get(); }

    // The native window of a top-level window (an SDL_Window*), null when it has none.
    void* nativeWindow(WindowHandle window) const;
    // What the native window shows at a point of its surface (read back from the window
    // system); 0 when there is no such window or point.
    Pixel shownPixel(WindowHandle window, Point at) const;
    // Queue native events as the window system would send them: a left click at a point of
    // the window's surface, and the close button.
    bool queueNativeClick(WindowHandle window, Point at);
    bool queueNativeClose(WindowHandle window);
    // A key event of the window system's keyboard (an SDL scan code) to the window.
    bool queueNativeKey(WindowHandle window, int nativeCode, bool down);

    // The virtual key and PC scan code of a key of the window system's keyboard (an SDL scan
    // code); false for keys without one. The scan code is the key's place; the virtual key of a
    // letter is the letter the user's layout gives the key (`layoutKey`, an SDL key code:
    // layoutVirtualKey of SdlKeyboard.h), by default as the layout is now.
    static bool translateKey(int nativeCode, int layoutKey, uint8_t& virtualKey, ScanCode& scan);
    static bool translateKey(int nativeCode, uint8_t& virtualKey, ScanCode& scan);
    // Destroys the native windows and stops the video system; the backend shows nothing after.
    void close();

private:
    // Where a native window is as far as we know: what we last asked of it, or what the window
    // system last reported. Compared with its window's place, not read back from the native
    // window, so a report still queued never moves the window back over a later one.
    struct NativePlace {
        Point at{INT32_MIN, INT32_MIN};
        Size size{-1, -1};
    };

    SdlDisplay() = default;
    void placeNative(WindowHandle window);
    // The native window was moved (by the user or a window manager): its window follows.
    void followNativeMove(WindowHandle window, Point at);
    // Raises, lowest first, the shown windows that the table keeps above `window`.
    void keepAbove(WindowHandle window);
    // Gives the window the keyboard of the window system when it is shown, unless another
    // program has it.
    void focusNative(WindowHandle window);
    // Whether the window system's keyboard went from ours to another program's window: the user
    // works there, and nothing of ours takes it (neither by itself nor through the window
    // manager) until the user comes back.
    bool keyboardIsAnotherPrograms() const;
    // Raises a native window (an SDL_Window*) above the others, asking for the keyboard only
    // while it is ours.
    void raiseNative(void* native);
    // A window left to the window manager is where the manager put it once it is shown, before
    // the report of that comes: the boxes it owns open over it.
    void takeWindowManagerPlace(WindowHandle window);
    // Shows the window over the whole display, or as an ordinary window again, as the display
    // mode and its place say.
    void updateFullScreen(WindowHandle window);
    void enterFullScreen(WindowHandle window, Size mode);
    void applyDisplayMode();
    // Where the window's surface lies in its native window (not at 0, 0 when a full-screen
    // picture is centred).
    Point surfaceOffset(WindowHandle window) const;

    std::atomic<bool> m_open{true};
    std::thread::id m_thread;
    Size m_screen{1024, 768};
    uint32_t m_wakeEvent = 0;
    std::unordered_map<WindowHandle, void*> m_windows;     // handle -> SDL_Window*
    std::unordered_map<WindowHandle, NativePlace> m_places;
    std::unordered_map<uint32_t, WindowHandle> m_byNativeId;
    std::unordered_map<int, void*> m_cursors;              // CursorShape or custom -> SDL_Cursor*
    std::unordered_map<WindowHandle, Point> m_fullScreen;  // full-screen window -> surface offset
    mutable std::mutex m_modeMutex;
    std::optional<Size> m_mode;           // the full-screen display mode in force
    std::atomic<bool> m_modePending{false}; // set from another thread, applied at the next present
    std::unique_ptr<DesktopClipboard> m_clipboard;
    std::unique_ptr<SdlKeyboard> m_keyboard;
    bool m_hadKeyboard = false; // a window of ours had the window system's keyboard once
    unsigned long m_startKeyboard = 0; // the X window that had the keyboard when the program started
    bool m_userCameBack = false; // a press in a window of ours since the keyboard left one
};

} // namespace plat
