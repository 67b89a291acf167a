// A thin layer over the platform's direct drawing for flicker-free output. Windowed mode: the
// primary surface clipped to one window and an off-screen work surface of the screen's size.
// Full-screen mode: exclusive access, a display mode of its own, a popup window over the screen
// and a flipping chain whose back buffer is the work surface. Every wrapper keeps the result
// code of its last call. One CDirectDraw serves the whole process; acquireDirectDraw and
// releaseDirectDraw take turns on it through a semaphore of count 1.
#pragma once

#include "platform/gui/DirectDraw.h"
#include "platform/gui/WindowObject.h"

#include <cstdint>
#include <memory>

namespace vn {

class CDDObject {
public:
    virtual ~CDDObject() = default;
    plat::DirectDrawResult lastResult = plat::dd::ok;

protected:
    bool keep(plat::DirectDrawResult result)
    {
        lastResult = result;
        return plat::dd::succeeded(result);
    }
};

class CDDSurface : public CDDObject {
public:
    CDDSurface(std::shared_ptr<plat::DirectDrawSurface> surface, bool attached)
        : m_surface(std::move(surface)), m_attached(attached) {}

    // Copies the source rectangle (null: all of the source) to the destination one (null: all of
    // this surface).
    bool blt(const plat::Rect* destination, CDDSurface* source, const plat::Rect* sourceRect, uint32_t flags);
    bool flip(uint32_t flags);
    // A context drawing on the surface until releaseDC; null on failure.
    plat::DeviceContext* getDC();
    void releaseDC(plat::DeviceContext* dc);
    // The address of the pixels, the whole surface locked; null on failure.
    void* lock();
    void unlock();
    // The bit count of an RGB pixel format, else 0.
    int32_t getRgbBitCount() const;
    void getRgbMasks(uint32_t& red, uint32_t& green, uint32_t& blue) const;
    bool readDesc();

    const plat::SurfaceDescription& description() const { return m_description; }
    plat::DirectDrawSurface* surface() const { return m_surface.get(); }
    bool isAttached() const { return m_attached; }

private:
    plat::SurfaceDescription m_description;
    std::shared_ptr<plat::DirectDrawSurface> m_surface;
    bool m_attached;
    void* m_locked = nullptr;
};

class CDDClipper : public CDDObject {
public:
    explicit CDDClipper(std::shared_ptr<plat::DirectDrawClipper> clipper) : m_clipper(std::move(clipper)) {}
    const std::shared_ptr<plat::DirectDrawClipper>& clipper() const { return m_clipper; }

private:
    std::shared_ptr<plat::DirectDrawClipper> m_clipper;
};

// The popup window of full-screen mode.
class FullScreenWind : public plat::WindowObject {};

class CDirectDraw : public CDDObject {
public:
    CDirectDraw() = default;
    ~CDirectDraw() override;
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;

    // Releases the surfaces; makes the platform object unless it exists already.
    bool create();
    // False in full-screen mode.
    bool initWindowed(plat::WindowHandle window, int32_t width, int32_t height);
    // False without a main window of the application.
    bool enterFullScreen(int32_t width, int32_t height, int32_t bitsPerPixel);
    void leaveFullScreen();
    void releaseSurfaces();
    bool isFullScreen() const { return m_fullScreen; }
    // The popup's window rectangle; empty without a popup.
    plat::Rect getFullScreenRect() const;

    plat::DirectDraw* directDraw() const { return m_directDraw.get(); }
    CDDSurface* primary() const { return m_primary.get(); }
    CDDSurface* work() const { return m_work.get(); }
    CDDClipper* clipper() const { return m_clipper.get(); }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    bool isWorkInSystemMemory = false;

private:
    bool setUp(plat::WindowHandle window, int32_t width, int32_t height, int32_t bitsPerPixel, bool fullScreen);

    std::shared_ptr<plat::DirectDraw> m_directDraw;
    std::unique_ptr<CDDSurface> m_primary;
    std::unique_ptr<CDDSurface> m_work;
    std::unique_ptr<CDDClipper> m_clipper;
    std::unique_ptr<FullScreenWind> m_popup;
    plat::Rect m_savedRect;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_fullScreen = false;
};

// The process-wide object, made on first use; waits up to 1000 ms for its turn. Null (holding
// nothing) on time-out or when the object cannot be made.
CDirectDraw* acquireDirectDraw();
void releaseDirectDraw();

} // namespace vn
