#include "platform/gui/DirectDraw.h"

#include "platform/gui/Display.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"

#include <chrono>
#include <new>
#include <thread>

namespace plat {

namespace {

constexpr uint64_t nanosecondsPerSecond = 1000000000ull;
constexpr uint64_t verticalBlanksPerSecond = 60;

} // namespace

DirectDrawResult DirectDrawClipper::setWindow(WindowHandle window)
{
    if (window && !isWindow(window))
        return dd::invalidParams;
    std::lock_guard lock(m_mutex);
    m_window = window;
    return dd::ok;
}

WindowHandle DirectDrawClipper::window() const
{
    std::lock_guard lock(m_mutex);
    return m_window;
}

DirectDrawResult DirectDraw::create(std::shared_ptr<DirectDraw>& object)
{
    object.reset(new (std::nothrow) DirectDraw);
    return object ? dd::ok : dd::outOfMemory;
}

DirectDrawResult DirectDraw::setCooperativeLevel(WindowHandle window, uint32_t flags)
{
    bool full = flags & ddscl::fullScreen;
    bool exclusive = flags & ddscl::exclusive;
    if (full != exclusive || (full && (flags & ddscl::normal)) || (!full && !(flags & ddscl::normal)))
        return dd::invalidParams;
    if (full && !isWindow(window))
        return dd::noWindow;
    if (window && !isWindow(window))
        return dd::invalidParams;
    bool gaveBack;
    {
        std::lock_guard lock(m_mutex);
        gaveBack = !full && m_mode;
        if (!full)
            m_mode.reset(); // leaving exclusive mode gives the display back
        m_level = flags;
        m_window = window;
    }
    if (gaveBack)
        tellDisplayMode(std::nullopt);
    return dd::ok;
}

DirectDrawResult DirectDraw::setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    std::lock_guard lock(m_mutex);
    if (!(m_level & ddscl::exclusive))
        return dd::noExclusiveMode;
    if (bitsPerPixel != 32 || width <= 0 || height <= 0 || width > maxSurfaceSide || height > maxSurfaceSide)
        return dd::invalidMode;
    m_mode = Size{width, height};
    tellDisplayMode(m_mode);
    return dd::ok;
}

DirectDrawResult DirectDraw::restoreDisplayMode()
{
    std::lock_guard lock(m_mutex);
    if (m_mode)
        tellDisplayMode(std::nullopt);
    m_mode.reset();
    return dd::ok;
}

void DirectDraw::tellDisplayMode(std::optional<Size> mode)
{
    if (auto* backend = activeDisplay())
        backend->setDisplayMode(mode);
    // A change of display mode repaints every window, as the screen's contents are gone; the
    // panes that present pictures present them again (over a full-screen popup too).
    for (WindowHandle window : topLevelWindows())
        redrawWindow(window, nullptr, nullptr, rdw::invalidate | rdw::erase | rdw::allChildren);
}

Size DirectDraw::screenSize() const
{
    std::lock_guard lock(m_mutex);
    return m_mode ? *m_mode : displayScreenSize();
}

uint32_t DirectDraw::cooperativeLevel() const
{
    std::lock_guard lock(m_mutex);
    return m_level;
}

DirectDrawResult DirectDraw::createClipper(std::shared_ptr<DirectDrawClipper>& clipper)
{
    clipper = std::make_shared<DirectDrawClipper>();
    return dd::ok;
}

DirectDrawResult DirectDraw::createSurface(const SurfaceDescription& description, std::shared_ptr<DirectDrawSurface>& surface)
{
    surface.reset();
    if (!(description.flags & ddsd::caps))
        return dd::invalidParams;
    uint32_t caps = description.caps;
    if (description.flags & ddsd::pixelFormat) {
        const DirectDrawPixelFormat& f = description.pixelFormat;
        if (!(f.flags & ddpf::rgb) || f.rgbBitCount != 32 || f.redMask != 0xFF0000 || f.greenMask != 0xFF00 ||
            f.blueMask != 0xFF)
            return dd::invalidPixelFormat;
    }
    std::lock_guard lock(m_mutex);
    if (m_level == 0)
        return dd::noCooperativeLevelSet;

    if (caps & ddscaps::primarySurface) {
        if (description.flags & (ddsd::width | ddsd::height))
            return dd::invalidParams;
        if (!m_primary.expired())
            return dd::primarySurfaceAlreadyExists;
        bool chain = caps & ddscaps::flip;
        if (chain) {
            if (!(caps & ddscaps::complex) || !(description.flags & ddsd::backBufferCount) ||
                description.backBufferCount != 1)
                return dd::invalidParams; // one back buffer is what a chain here has
            if (!(m_level & ddscl::exclusive))
                return dd::noExclusiveMode;
        }
        Size screen = m_mode ? *m_mode : displayScreenSize();
        auto self = shared_from_this();
        uint32_t primaryCaps = caps | ddscaps::videoMemory | ddscaps::visible | (chain ? ddscaps::frontBuffer : 0);
        auto primary = std::make_shared<DirectDrawSurface>(self, DirectDrawSurface::Kind::Primary, screen.cx, screen.cy, primaryCaps);
        if (chain) {
            uint32_t backCaps = (caps & ~(ddscaps::primarySurface)) | ddscaps::backBuffer | ddscaps::videoMemory;
            try {
                primary->m_backBuffer = std::make_shared<DirectDrawSurface>(self, DirectDrawSurface::Kind::BackBuffer,
                                                                            screen.cx, screen.cy, backCaps);
            } catch (const std::bad_alloc&) {
                return dd::outOfMemory;
            }
            if (primary->m_backBuffer->m_pixels.isEmpty())
                return dd::outOfMemory;
        }
        m_primary = primary;
        surface = std::move(primary);
        return dd::ok;
    }

    if (!(description.flags & ddsd::width) || !(description.flags & ddsd::height) || description.width <= 0 ||
        description.height <= 0 || description.width > maxSurfaceSide || description.height > maxSurfaceSide)
        return dd::invalidParams;
    if (caps & (ddscaps::flip | ddscaps::backBuffer | ddscaps::frontBuffer))
        return dd::invalidParams;
    uint32_t memory = (caps & ddscaps::systemMemory) ? 0 : ddscaps::videoMemory;
    try {
        surface = std::make_shared<DirectDrawSurface>(shared_from_this(), DirectDrawSurface::Kind::Work,
                                                      description.width, description.height,
                                                      caps | memory | ddscaps::offscreenPlain);
    } catch (const std::bad_alloc&) {
        surface.reset();
        return dd::outOfMemory;
    }
    if (surface->m_pixels.isEmpty()) {
        surface.reset();
        return dd::outOfMemory;
    }
    return dd::ok;
}

DirectDrawResult DirectDraw::waitForVerticalBlank(uint32_t flags)
{
    if (flags != ddwaitvb::blockBegin && flags != ddwaitvb::blockEnd)
        return dd::invalidParams; // waiting on an event is not offered
    // The next 1/60 s tick of the platform clock.
    uint64_t now = clockNanoseconds();
    constexpr uint64_t second = nanosecondsPerSecond;
    constexpr uint64_t rate = verticalBlanksPerSecond;
    uint64_t tick = now / second * rate + now % second * rate / second + 1;
    uint64_t next = tick / rate * second + (tick % rate * second + rate - 1) / rate;
    if (next <= now)
        next = now + 1;
    if (TestClock::isEnabled())
        TestClock::advanceNanoseconds(next - now);
    else
        std::this_thread::sleep_for(std::chrono::nanoseconds(next - now));
    return dd::ok;
}

} // namespace plat
