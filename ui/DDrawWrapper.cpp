#include "ui/DDrawWrapper.h"

#include "platform/gui/Application.h"
#include "platform/gui/Input.h"
#include "platform/gui/Window.h"
#include "platform/sys/Waitable.h"
#include "ui/GdiHelpers.h"

#include <mutex>

namespace vn {

// --- surfaces -----------------------------------------------------------------------------------

bool CDDSurface::blt(const plat::Rect* destination, CDDSurface* source, const plat::Rect* sourceRect, uint32_t flags)
{
    return keep(m_surface->blt(destination, source ? source->m_surface.get() : nullptr, sourceRect, flags));
}

bool CDDSurface::flip(uint32_t flags) { return keep(m_surface->flip(nullptr, flags)); }

plat::DeviceContext* CDDSurface::getDC()
{
    plat::DeviceContext* dc = nullptr;
    if (!keep(m_surface->getDC(dc)))
        return nullptr;
    return dc;
}

void CDDSurface::releaseDC(plat::DeviceContext* dc)
{
    if (dc)
        keep(m_surface->releaseDC(dc));
}

void* CDDSurface::lock()
{
    if (!keep(m_surface->lock(nullptr, m_description, plat::ddlock::wait)))
        return nullptr;
    m_locked = m_description.surface;
    return m_locked;
}

void CDDSurface::unlock()
{
    if (m_locked)
        keep(m_surface->unlock());
    m_locked = nullptr;
}

int32_t CDDSurface::getRgbBitCount() const
{
    const auto& format = m_description.pixelFormat;
    return (format.flags & plat::ddpf::rgb) ? int32_t(format.rgbBitCount) : 0;
}

void CDDSurface::getRgbMasks(uint32_t& red, uint32_t& green, uint32_t& blue) const
{
    const auto& format = m_description.pixelFormat;
    bool rgb = (format.flags & plat::ddpf::rgb) != 0;
    red = rgb ? format.redMask : 0;
    green = rgb ? format.greenMask : 0;
    blue = rgb ? format.blueMask : 0;
}

bool CDDSurface::readDesc() { return keep(m_surface->getSurfaceDescription(m_description)); }

// --- the direct-drawing object ------------------------------------------------------------------

CDirectDraw::~CDirectDraw()
{
    releaseSurfaces();
    m_directDraw.reset();
    m_popup.reset();
}

bool CDirectDraw::create()
{
    releaseSurfaces();
    if (m_directDraw)
        return true;
    return keep(plat::DirectDraw::create(m_directDraw));
}

bool CDirectDraw::initWindowed(plat::WindowHandle window, int32_t width, int32_t height)
{
    if (m_fullScreen)
        return false;
    return setUp(window, width, height, 0, false);
}

bool CDirectDraw::enterFullScreen(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    plat::Application* application = plat::Application::current();
    plat::WindowHandle mainWindow = application ? application->mainWindowHandle() : plat::WindowHandle{};
    if (!mainWindow)
        return false;
    // Leave a full-screen mode first: the set-up would otherwise leave it after the new popup
    // was made and take that popup away again.
    leaveFullScreen();
    plat::showCursor(false);
    plat::windowRect(mainWindow, m_savedRect);
    m_popup.reset();
    m_popup = std::make_unique<FullScreenWind>();
    plat::CreateParams params;
    params.style = plat::ws::popup | plat::ws::visible;
    params.rect = {0, 0, width, height};
    params.parent = mainWindow;
    m_popup->create(params);
    return setUp(mainWindow, width, height, bitsPerPixel, true);
}

void CDirectDraw::leaveFullScreen()
{
    if (!m_fullScreen)
        return;
    if (m_directDraw)
        keep(m_directDraw->restoreDisplayMode());
    m_fullScreen = false;
    m_popup.reset();
    plat::Application* application = plat::Application::current();
    if (plat::WindowHandle mainWindow = application ? application->mainWindowHandle() : plat::WindowHandle{})
        moveWindowNoZ(mainWindow, m_savedRect);
    plat::showCursor(true);
}

void CDirectDraw::releaseSurfaces()
{
    if (m_fullScreen)
        leaveFullScreen();
    m_work.reset();   // the back buffer before the chain it belongs to
    m_primary.reset();
    m_clipper.reset();
    isWorkInSystemMemory = false;
}

plat::Rect CDirectDraw::getFullScreenRect() const
{
    plat::Rect rect;
    if (m_popup && m_popup->handle())
        plat::windowRect(m_popup->handle(), rect);
    return rect;
}

bool CDirectDraw::setUp(plat::WindowHandle window, int32_t width, int32_t height, int32_t bitsPerPixel, bool fullScreen)
{
    releaseSurfaces();
    if (!m_directDraw)
        return keep(plat::dd::generic);
    if (fullScreen) {
        if (!keep(m_directDraw->setCooperativeLevel(window, plat::ddscl::fullScreen | plat::ddscl::exclusive)))
            return false;
        if (!keep(m_directDraw->setDisplayMode(width, height, bitsPerPixel)))
            return false;
        m_fullScreen = true;
    } else if (!keep(m_directDraw->setCooperativeLevel(window, plat::ddscl::normal))) {
        return false;
    }
    m_width = width;
    m_height = height;

    std::shared_ptr<plat::DirectDrawSurface> surface;
    if (fullScreen) {
        plat::SurfaceDescription description;
        description.flags = plat::ddsd::caps | plat::ddsd::backBufferCount;
        description.backBufferCount = 1;
        description.caps = plat::ddscaps::primarySurface | plat::ddscaps::flip | plat::ddscaps::complex |
                           plat::ddscaps::threeDDevice;
        if (!keep(m_directDraw->createSurface(description, surface)))
            return false;
        m_primary = std::make_unique<CDDSurface>(surface, false);
        std::shared_ptr<plat::DirectDrawSurface> back;
        if (!keep(surface->getAttachedSurface(plat::ddscaps::backBuffer, back))) {
            m_primary.reset();
            return false;
        }
        m_work = std::make_unique<CDDSurface>(back, true);
    } else {
        plat::SurfaceDescription description;
        description.flags = plat::ddsd::caps;
        description.caps = plat::ddscaps::primarySurface;
        if (!keep(m_directDraw->createSurface(description, surface)))
            return false;
        m_primary = std::make_unique<CDDSurface>(surface, false);

        plat::SurfaceDescription workDescription;
        workDescription.flags = plat::ddsd::caps | plat::ddsd::height | plat::ddsd::width;
        workDescription.width = width;
        workDescription.height = height;
        workDescription.caps = plat::ddscaps::offscreenPlain | plat::ddscaps::threeDDevice;
        std::shared_ptr<plat::DirectDrawSurface> work;
        if (!keep(m_directDraw->createSurface(workDescription, work))) {
            m_primary.reset();
            return false;
        }
        m_work = std::make_unique<CDDSurface>(work, false);

        std::shared_ptr<plat::DirectDrawClipper> clipper;
        if (!keep(m_directDraw->createClipper(clipper)))
            return false;
        m_clipper = std::make_unique<CDDClipper>(clipper);
        if (!keep(clipper->setWindow(window)))
            return false;
        if (!keep(surface->setClipper(clipper)))
            return false;
        if (!m_primary->readDesc()) {
            lastResult = m_primary->lastResult;
            return false;
        }
    }

    if (!m_work->readDesc()) {
        lastResult = m_work->lastResult;
        return false;
    }
    if (!(m_work->description().caps & plat::ddscaps::videoMemory))
        isWorkInSystemMemory = true;
    // The platform's surfaces are 32 bits a pixel; deeper palettes are never needed.
    return true;
}

// --- the shared object --------------------------------------------------------------------------

namespace {

struct SharedDirectDraw {
    plat::Semaphore semaphore{1, 1};
    std::unique_ptr<CDirectDraw> object;
};

SharedDirectDraw& shared()
{
    static SharedDirectDraw s_shared;
    return s_shared;
}

} // namespace

CDirectDraw* acquireDirectDraw()
{
    SharedDirectDraw& state = shared();
    if (state.semaphore.wait(1000) != plat::WaitStatus::signalled)
        return nullptr;
    if (!state.object) {
        auto made = std::make_unique<CDirectDraw>();
        if (made->create())
            state.object = std::move(made);
    }
    if (!state.object) {
        state.semaphore.release();
        return nullptr;
    }
    return state.object.get();
}

void releaseDirectDraw() { shared().semaphore.release(); }

} // namespace vn
