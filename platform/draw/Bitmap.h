// Bitmaps: pixel stores a memory device context can draw on. A Bitmap is a shared handle;
// copies share the pixels.
#pragma once

#include "platform/draw/Surface.h"

#include <memory>

namespace plat {

class Bitmap {
public:
    // A null bitmap.
    Bitmap() = default;
    // Null when the size is not positive or too large.
    static Bitmap create(int32_t width, int32_t height, Pixel fill = 0)
    {
        auto surface = std::make_shared<Surface>(width, height, fill);
        if (surface->isEmpty())
            return {};
        Bitmap bitmap;
        bitmap.m_surface = std::move(surface);
        return bitmap;
    }

    bool isNull() const { return !m_surface; }
    Surface* surface() const { return m_surface.get(); }
    Size size() const { return m_surface ? Size{m_surface->width(), m_surface->height()} : Size{}; }

    friend bool operator==(const Bitmap& a, const Bitmap& b) { return a.m_surface == b.m_surface; }

private:
    std::shared_ptr<Surface> m_surface;
};

} // namespace plat
