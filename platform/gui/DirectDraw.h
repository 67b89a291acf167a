// The direct-drawing object: flicker-free screen output through surfaces.
//
// The primary surface is a view of the composed screen: a blit from it reads the pixels the
// visible top-level windows show there (black where none is), a blit to it writes into the
// surfaces of those windows; with a clipper bound to a window only the window's visible part
// is written. Work surfaces (off-screen, or the back buffer of a full-screen flipping chain)
// are plain 32-bit memory, 0x00RRGGBB words, reported as video memory. The vertical-blank
// wait paces frames at 60 per second by the platform clock; on the test clock it advances the
// clock to the next tick and returns.
//
// Every call answers a result code (dd::ok or one of the errors below). One object may be used
// from several threads as long as its users take turns (the engine guards it with a semaphore).
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/draw/Surface.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace plat {

class DeviceContext;

using DirectDrawResult = int32_t;

namespace dd {
constexpr DirectDrawResult makeError(int32_t code) { return DirectDrawResult(0x88760000u | uint32_t(code)); }
constexpr DirectDrawResult ok = 0;
constexpr DirectDrawResult generic = DirectDrawResult(0x80004005u);
constexpr DirectDrawResult unsupported = DirectDrawResult(0x80004001u);
constexpr DirectDrawResult outOfMemory = DirectDrawResult(0x8007000Eu);
constexpr DirectDrawResult invalidParams = DirectDrawResult(0x80070057u);
constexpr DirectDrawResult invalidMode = makeError(120);
constexpr DirectDrawResult invalidPixelFormat = makeError(145);
constexpr DirectDrawResult invalidRect = makeError(150);
constexpr DirectDrawResult noClipList = makeError(205);
constexpr DirectDrawResult noCooperativeLevelSet = makeError(212);
constexpr DirectDrawResult noExclusiveMode = makeError(225);
constexpr DirectDrawResult notFound = makeError(255);
constexpr DirectDrawResult surfaceBusy = makeError(430);
constexpr DirectDrawResult primarySurfaceAlreadyExists = makeError(564);
constexpr DirectDrawResult noWindow = makeError(569);
constexpr DirectDrawResult notFlippable = makeError(582);
constexpr DirectDrawResult notLocked = makeError(584);
constexpr bool succeeded(DirectDrawResult r) { return r >= 0; }
} // namespace dd

// Cooperative levels.
namespace ddscl {
constexpr uint32_t fullScreen = 0x01;
constexpr uint32_t allowReboot = 0x02;
constexpr uint32_t noWindowChanges = 0x04;
constexpr uint32_t normal = 0x08;
constexpr uint32_t exclusive = 0x10;
} // namespace ddscl

// Which fields of a surface description are valid.
namespace ddsd {
constexpr uint32_t caps = 0x0001;
constexpr uint32_t height = 0x0002;
constexpr uint32_t width = 0x0004;
constexpr uint32_t pitch = 0x0008;
constexpr uint32_t backBufferCount = 0x0020;
constexpr uint32_t surface = 0x0800;
constexpr uint32_t pixelFormat = 0x1000;
} // namespace ddsd

namespace ddscaps {
constexpr uint32_t backBuffer = 0x0004;
constexpr uint32_t complex = 0x0008;
constexpr uint32_t flip = 0x0010;
constexpr uint32_t frontBuffer = 0x0020;
constexpr uint32_t offscreenPlain = 0x0040;
constexpr uint32_t primarySurface = 0x0200;
constexpr uint32_t systemMemory = 0x0800;
constexpr uint32_t threeDDevice = 0x2000;
constexpr uint32_t videoMemory = 0x4000;
constexpr uint32_t visible = 0x8000;
} // namespace ddscaps

namespace ddpf {
constexpr uint32_t rgb = 0x0040;
} // namespace ddpf

namespace ddblt {
constexpr uint32_t wait = 0x01000000;
} // namespace ddblt

namespace ddflip {
constexpr uint32_t wait = 0x0001;
} // namespace ddflip

namespace ddlock {
constexpr uint32_t wait = 0x0001;
constexpr uint32_t readOnly = 0x0010;
constexpr uint32_t writeOnly = 0x0020;
} // namespace ddlock

namespace ddwaitvb {
constexpr uint32_t blockBegin = 0x0001;
constexpr uint32_t blockBeginEvent = 0x0002;
constexpr uint32_t blockEnd = 0x0004;
} // namespace ddwaitvb

struct DirectDrawPixelFormat {
    uint32_t flags = 0; // ddpf::
    uint32_t rgbBitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

struct SurfaceDescription {
    uint32_t flags = 0; // ddsd::
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0; // bytes from one row to the next
    uint32_t backBufferCount = 0;
    void* surface = nullptr; // the locked memory
    DirectDrawPixelFormat pixelFormat;
    uint32_t caps = 0; // ddscaps::
};

// Binds blits to the primary surface to one window's visible part.
class DirectDrawClipper {
public:
    DirectDrawResult setWindow(WindowHandle window);
    WindowHandle window() const;

private:
    mutable std::mutex m_mutex;
    WindowHandle m_window;
};

class DirectDraw;

class DirectDrawSurface {
public:
    enum class Kind { Primary, Work, BackBuffer };
    DirectDrawSurface(std::shared_ptr<DirectDraw> owner, Kind kind, int32_t width, int32_t height, uint32_t caps);
    ~DirectDrawSurface();

    DirectDrawResult getSurfaceDescription(SurfaceDescription& description) const;
    // The whole surface (rect null) or a part; the description gets the memory, the pitch and
    // the format. The primary surface cannot be locked.
    DirectDrawResult lock(const Rect* rect, SurfaceDescription& description, uint32_t flags);
    DirectDrawResult unlock();
    // A device context drawing on the surface until releaseDC (not for the primary surface).
    DirectDrawResult getDC(DeviceContext*& dc);
    DirectDrawResult releaseDC(DeviceContext* dc);
    // Copies the source rectangle (null: the whole source) to the destination rectangle (null:
    // this whole surface), scaling to the nearest pixel when the sizes differ.
    DirectDrawResult blt(const Rect* destination, DirectDrawSurface* source, const Rect* sourceRect, uint32_t flags);
    // Shows the back buffer (the primary of a flipping chain only); the back buffer then holds
    // what was shown before.
    DirectDrawResult flip(DirectDrawSurface* target, uint32_t flags);
    DirectDrawResult getAttachedSurface(uint32_t caps, std::shared_ptr<DirectDrawSurface>& surface);
    DirectDrawResult setClipper(std::shared_ptr<DirectDrawClipper> clipper);
    std::shared_ptr<DirectDrawClipper> clipper() const;

    Kind kind() const { return m_kind; }
    // The pixels of a work surface or back buffer (empty for the primary surface).
    const Surface& pixels() const { return m_pixels; }

private:
    friend class DirectDraw;
    Rect bounds() const;
    // The screen's pixels under a screen rectangle.
    void readScreen(const Rect& screen, Surface& out) const;
    // The same into `out` with the rectangle's top-left at `at` (which must fit).
    void readScreenInto(const Rect& screen, Surface& out, Point at) const;
    // Writes `source` (its rect `from`) onto the screen rectangle `to`, through the clipper.
    DirectDrawResult writeScreen(const Rect& to, const Surface& source, const Rect& from) const;
    bool isBusy() const { return m_locked || m_dc != nullptr; }

    std::shared_ptr<DirectDraw> m_owner;
    Kind m_kind;
    uint32_t m_caps;
    int32_t m_width;
    int32_t m_height;
    Surface m_pixels;
    mutable std::recursive_mutex m_mutex;
    bool m_locked = false;
    std::unique_ptr<DeviceContext> m_dc;
    std::shared_ptr<DirectDrawClipper> m_clipper;
    std::shared_ptr<DirectDrawSurface> m_backBuffer;
};

class DirectDraw : public std::enable_shared_from_this<DirectDraw> {
public:
    // Makes the object (of the default driver).
    static DirectDrawResult create(std::shared_ptr<DirectDraw>& object);

    DirectDrawResult setCooperativeLevel(WindowHandle window, uint32_t flags);
    // Full screen only (exclusive level): the screen the primary surface shows becomes
    // width x height; 32 bits per pixel only. The display backend is told, so a window system
    // shows the popup that covers that screen over its whole display.
    DirectDrawResult setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel);
    DirectDrawResult restoreDisplayMode();
    DirectDrawResult createSurface(const SurfaceDescription& description, std::shared_ptr<DirectDrawSurface>& surface);
    DirectDrawResult createClipper(std::shared_ptr<DirectDrawClipper>& clipper);
    DirectDrawResult waitForVerticalBlank(uint32_t flags);

    // The size of the screen the primary surface shows.
    Size screenSize() const;
    uint32_t cooperativeLevel() const;

    // The largest work surface side.
    static constexpr int32_t maxSurfaceSide = 4096;

private:
    DirectDraw() = default;
    static void tellDisplayMode(std::optional<Size> mode);

    mutable std::mutex m_mutex;
    uint32_t m_level = 0;
    WindowHandle m_window;
    std::optional<Size> m_mode;
    std::weak_ptr<DirectDrawSurface> m_primary;
};

} // namespace plat
