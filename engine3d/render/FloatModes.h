// The floating-point modes of the renderer. Render workers, the render tree and the wireframe
// drawing run with every exception masked, rounding toward minus infinity and denormals flushed
// to zero, so that float-to-integer conversions in rendering code round down; resolves of the
// accumulation rasters round to nearest. A routine that changes the mode does it through a
// FloatModeGuard, which puts the caller's mode back on every exit, also when an exception passes.
#pragma once

#include <cstdint>

namespace vn::e3d {

// Exceptions masked, round down, flush-to-zero.
inline constexpr uint32_t kRenderFloatMode = 0xBF80;
// Exceptions masked, round to nearest, flush-to-zero.
inline constexpr uint32_t kResolveFloatMode = 0x9F80;

// The vector unit's control and status word of the calling thread.
uint32_t currentFloatMode();
void setFloatMode(uint32_t mode);

class FloatModeGuard {
public:
    // Saves the thread's mode and sets `mode`.
    explicit FloatModeGuard(uint32_t mode);
    ~FloatModeGuard() { setFloatMode(m_saved); }
    FloatModeGuard(const FloatModeGuard&) = delete;
    FloatModeGuard& operator=(const FloatModeGuard&) = delete;

    uint32_t savedMode() const { return m_saved; }

private:
    uint32_t m_saved;
};

} // namespace vn::e3d
