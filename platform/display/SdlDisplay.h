// The SDL2 backend: a native window per top-level window showing its surface, native input
// turned into raw input (virtual keys with PC scan codes), native cursors. Native windows are
// made and served on the thread that started the backend, which waits for native events
// instead of sleeping on its queue.
#pragma once

#include "platform/draw/Surface.h"
#include "platform/gui/Display.h"
#include "platform/gui/Input.h"

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_map>

namespace plat {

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
    bool isEventThread() const override { return std::this_thread::get_id() == m_thread; }
    void waitEvents(uint32_t timeoutMs) override;
    void wake() override;
    void cursorChanged(const Cursor* cursor, bool visible) override;
    void cursorMoved(Point screen) override;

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
    // code); false for keys without one.
    static bool translateKey(int nativeCode, uint8_t& virtualKey, ScanCode& scan);
    // Destroys the native windows and stops the video system; the backend shows nothing after.
    void close();

private:
    SdlDisplay() = default;
    void placeNative(WindowHandle window);

    std::atomic<bool> m_open{true};
    std::thread::id m_thread;
    Size m_screen{1024, 768};
    uint32_t m_wakeEvent = 0;
    std::unordered_map<WindowHandle, void*> m_windows;     // handle -> SDL_Window*
    std::unordered_map<uint32_t, WindowHandle> m_byNativeId;
    std::unordered_map<int, void*> m_cursors;              // CursorShape or custom -> SDL_Cursor*
};

} // namespace plat
