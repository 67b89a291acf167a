#include "engine3d/render/FloatModes.h"

#include <xmmintrin.h>

namespace vn::e3d {

uint32_t currentFloatMode() { return _mm_getcsr(); }

void setFloatMode(uint32_t mode) { _mm_setcsr(mode); }

FloatModeGuard::FloatModeGuard(uint32_t mode) : m_saved(_mm_getcsr()) { _mm_setcsr(mode); }

} // namespace vn::e3d
