// Window handles: small numbers naming a window in the process-wide window table. Numbers are
// never reused, so a handle kept after its window is gone names nothing and every call given
// it fails instead of reaching some newer window.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

class WindowHandle {
public:
    constexpr WindowHandle() = default;
    constexpr explicit WindowHandle(uint32_t value) : m_value(value) {}

    constexpr uint32_t value() const { return m_value; }
    constexpr explicit operator bool() const { return m_value != 0; }
    friend constexpr bool operator==(WindowHandle, WindowHandle) = default;

private:
    uint32_t m_value = 0;
};

using MessageId = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

// A window's message handler: answers one message sent or dispatched to the window.
using WindowProcedure = std::function<LResult(WindowHandle, MessageId, WParam, LParam)>;

// Handles travel in message parameters as their numbers.
constexpr WParam handleToParam(WindowHandle h) { return h.value(); }
constexpr WindowHandle handleFromParam(uintptr_t p) { return WindowHandle(uint32_t(p)); }

} // namespace plat

template <>
struct std::hash<plat::WindowHandle> {
    size_t operator()(plat::WindowHandle h) const noexcept { return std::hash<uint32_t>()(h.value()); }
};
