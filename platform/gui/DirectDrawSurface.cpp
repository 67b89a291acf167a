#include "platform/draw/DeviceContext.h"
#include "platform/gui/DirectDraw.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"

#include <algorithm>

namespace plat {

namespace {

// Copies `from` of `source` onto `to` of `target` (both inside their surfaces), scaling to the
// nearest pixel when the sizes differ.
void copyPixels(const Surface& source, const Rect& from, Surface& target, const Rect& to)
{
    int32_t w = to.width();
    int32_t h = to.height();
    if (w == from.width() && h == from.height()) {
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(source.row(from.top + y) + from.left, w, target.row(to.top + y) + to.left);
        return;
    }
    for (int32_t y = 0; y < h; ++y) {
        const Pixel* in = source.row(from.top + int32_t(int64_t(y) * from.height() / h));
        Pixel* out = target.row(to.top + y) + to.left;
        for (int32_t x = 0; x < w; ++x)
            out[x] = in[from.left + int32_t(int64_t(x) * from.width() / w)];
    }
}

bool isInside(const Rect& rect, const Rect& bounds)
{
    return rect.left < rect.right && rect.top < rect.bottom && rect.left >= bounds.left && rect.top >= bounds.top &&
           rect.right <= bounds.right && rect.bottom <= bounds.bottom;
}

} // namespace

DirectDrawSurface::DirectDrawSurface(std::shared_ptr<DirectDraw> owner, Kind kind, int32_t width, int32_t height, uint32_t caps)
    : m_owner(std::move(owner)), m_kind(kind), m_caps(caps), m_width(width), m_height(height)
{
    if (kind != Kind::Primary)
        m_pixels.resize(width, height, 0);
}

DirectDrawSurface::~DirectDrawSurface() = default;

Rect DirectDrawSurface::bounds() const { return {0, 0, m_width, m_height}; }

DirectDrawResult DirectDrawSurface::getSurfaceDescription(SurfaceDescription& description) const
{
    description = {};
    description.flags = ddsd::caps | ddsd::width | ddsd::height | ddsd::pixelFormat;
    description.width = m_width;
    description.height = m_height;
    description.caps = m_caps;
    description.pixelFormat = {ddpf::rgb, 32, 0xFF0000, 0xFF00, 0xFF};
    if (m_kind != Kind::Primary) {
        description.flags |= ddsd::pitch;
        description.pitch = m_width * int32_t(sizeof(Pixel));
    }
    if (m_backBuffer) {
        description.flags |= ddsd::backBufferCount;
        description.backBufferCount = 1;
    }
    return dd::ok;
}

DirectDrawResult DirectDrawSurface::lock(const Rect* rect, SurfaceDescription& description, uint32_t)
{
    std::lock_guard lock(m_mutex);
    if (m_kind == Kind::Primary)
        return dd::unsupported;
    if (isBusy())
        return dd::surfaceBusy;
    Rect area = rect ? *rect : bounds();
    if (!isInside(area, bounds()))
        return dd::invalidRect;
    getSurfaceDescription(description);
    description.flags |= ddsd::surface;
    description.surface = m_pixels.row(area.top) + area.left;
    m_locked = true;
    return dd::ok;
}

DirectDrawResult DirectDrawSurface::unlock()
{
    std::lock_guard lock(m_mutex);
    if (!m_locked)
        return dd::notLocked;
    m_locked = false;
    return dd::ok;
}

DirectDrawResult DirectDrawSurface::getDC(DeviceContext*& dc)
{
    dc = nullptr;
    std::lock_guard lock(m_mutex);
    if (m_kind == Kind::Primary)
        return dd::unsupported;
    if (isBusy())
        return dd::surfaceBusy;
    m_dc = std::make_unique<DeviceContext>(m_pixels);
    dc = m_dc.get();
    return dd::ok;
}

DirectDrawResult DirectDrawSurface::releaseDC(DeviceContext* dc)
{
    std::lock_guard lock(m_mutex);
    if (!m_dc || dc != m_dc.get())
        return dd::invalidParams;
    m_dc.reset();
    return dd::ok;
}

DirectDrawResult DirectDrawSurface::setClipper(std::shared_ptr<DirectDrawClipper> clipper)
{
    std::lock_guard lock(m_mutex);
    m_clipper = std::move(clipper);
    return dd::ok;
}

std::shared_ptr<DirectDrawClipper> DirectDrawSurface::clipper() const
{
    std::lock_guard lock(m_mutex);
    return m_clipper;
}

DirectDrawResult DirectDrawSurface::getAttachedSurface(uint32_t caps, std::shared_ptr<DirectDrawSurface>& surface)
{
    std::lock_guard lock(m_mutex);
    surface.reset();
    if (!m_backBuffer || !(caps & ddscaps::backBuffer))
        return dd::notFound;
    surface = m_backBuffer;
    return dd::ok;
}

void DirectDrawSurface::readScreen(const Rect& screen, Surface& out) const
{
    out.resize(screen.width(), screen.height(), 0);
    readScreenInto(screen, out, {0, 0});
}

void DirectDrawSurface::readScreenInto(const Rect& screen, Surface& out, Point at) const
{
    for (int32_t y = 0; y < screen.height(); ++y)
        std::fill_n(out.row(at.y + y) + at.x, screen.width(), Pixel(0));
    std::vector<WindowHandle> windows = topLevelWindows();
    // Bottom of the z-order first, so upper windows cover lower ones.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!isWindowVisible(*it))
            continue;
        std::shared_ptr<WindowSurface> target = windowSurface(*it);
        if (!target)
            continue;
        std::lock_guard surfaceLock(target->mutex);
        Rect shown{target->origin.x, target->origin.y, target->origin.x + target->surface.width(),
                   target->origin.y + target->surface.height()};
        Rect part = shown.intersect(screen);
        if (part.isEmpty())
            continue;
        Rect from{part.left - shown.left, part.top - shown.top, part.right - shown.left, part.bottom - shown.top};
        Rect to{part.left - screen.left + at.x, part.top - screen.top + at.y, part.right - screen.left + at.x,
                part.bottom - screen.top + at.y};
        copyPixels(target->surface, from, out, to);
    }
}

DirectDrawResult DirectDrawSurface::writeScreen(const Rect& to, const Surface& source, const Rect& from) const
{
    // The source scaled to the destination size first, so the windows get plain copies.
    const Surface* pixels = &source;
    Rect area = from;
    Surface scaled;
    if (from.width() != to.width() || from.height() != to.height()) {
        scaled.resize(to.width(), to.height());
        copyPixels(source, from, scaled, scaled.bounds());
        pixels = &scaled;
        area = scaled.bounds();
    }
    DeviceContext sourceDc(*const_cast<Surface*>(pixels));

    auto drawInto = [&](WindowHandle window, const Region* screenLimit) {
        Rect placed;
        if (!windowRect(window, placed))
            return;
        WindowContext context(window, WindowContext::Area::Window);
        if (!context.isValid())
            return;
        DeviceContext& dc = context.dc();
        if (screenLimit) {
            Region limit = *screenLimit;
            limit.offset(-placed.left, -placed.top);
            dc.selectClipRegion(&limit, RegionOp::Intersect);
        }
        dc.bitBlt(to.left - placed.left, to.top - placed.top, to.width(), to.height(), &sourceDc, area.left, area.top);
    };

    std::shared_ptr<DirectDrawClipper> clip = clipper();
    if (clip) {
        WindowHandle window = clip->window();
        if (!window)
            return dd::noClipList;
        if (isWindow(window))
            drawInto(window, nullptr);
        return dd::ok;
    }
    // No clipper: each visible top-level window gets the part of the rectangle it shows.
    Region remaining(to);
    for (WindowHandle window : topLevelWindows()) {
        Rect placed;
        if (remaining.isEmpty())
            break;
        if (!isWindowVisible(window) || !windowRect(window, placed))
            continue;
        Region part = remaining;
        part.intersect(placed);
        if (!part.isEmpty())
            drawInto(window, &part);
        remaining.subtract(placed);
    }
    return dd::ok;
}

DirectDrawResult DirectDrawSurface::blt(const Rect* destination, DirectDrawSurface* source, const Rect* sourceRect, uint32_t)
{
    if (!source)
        return dd::invalidParams;
    std::unique_lock ownLock(m_mutex, std::defer_lock);
    std::unique_lock sourceLock(source->m_mutex, std::defer_lock);
    if (source == this)
        ownLock.lock();
    else
        std::lock(ownLock, sourceLock);
    if (isBusy() || source->isBusy())
        return dd::surfaceBusy;

    Rect from = sourceRect ? *sourceRect : source->bounds();
    if (!isInside(from, source->bounds()))
        return dd::invalidRect;
    Rect to = destination ? *destination : bounds();
    if (to.left >= to.right || to.top >= to.bottom)
        return dd::invalidRect;

    // Source pixels: a work surface's own, or what the screen shows under the rectangle.
    Surface screenPixels;
    const Surface* pixels = &source->m_pixels;
    if (source->m_kind == Kind::Primary && m_kind != Kind::Primary && from.width() == to.width() &&
        from.height() == to.height()) {
        // Straight from the screen into this surface.
        if (!isInside(to, bounds()))
            return dd::invalidRect;
        source->readScreenInto(from, m_pixels, {to.left, to.top});
        return dd::ok;
    }
    if (source->m_kind == Kind::Primary) {
        source->readScreen(from, screenPixels);
        pixels = &screenPixels;
        from = screenPixels.bounds();
    } else if (source == this) {
        screenPixels = source->m_pixels; // overlapping copies read the picture before the blit
        pixels = &screenPixels;
    }

    if (m_kind == Kind::Primary)
        return writeScreen(to, *pixels, from);
    if (!isInside(to, bounds()))
        return dd::invalidRect;
    copyPixels(*pixels, from, m_pixels, to);
    return dd::ok;
}

DirectDrawResult DirectDrawSurface::flip(DirectDrawSurface* target, uint32_t)
{
    std::lock_guard lock(m_mutex);
    if (m_kind != Kind::Primary || !m_backBuffer)
        return dd::notFlippable;
    if (target && target != m_backBuffer.get())
        return dd::invalidParams;
    std::lock_guard backLock(m_backBuffer->m_mutex);
    if (m_backBuffer->isBusy())
        return dd::surfaceBusy;
    Surface shown;
    readScreen(bounds(), shown);
    DirectDrawResult result = writeScreen(bounds(), m_backBuffer->m_pixels, m_backBuffer->bounds());
    if (dd::succeeded(result))
        m_backBuffer->m_pixels = std::move(shown);
    return result;
}

} // namespace plat
