// The page activation interface: a dispatch interface of the player's own that a control built
// for the player may answer. Once the control is created on a page, the player calls its
// method 10 (no arguments, no result).
#pragma once

#include "platform/com/Dispatch.h"

#include <stdexcept>
#include <string>

namespace vn {

constexpr plat::Guid pageActivationInterfaceId =
    plat::makeGuid(0x7C3B9E21, 0x4D58, 0x4F1A, 0x9E, 0x6B, 0x2A, 0x81, 0xD4, 0x0C, 0x55, 0x13);
constexpr plat::DispId pageActivationDispId = 10;

// The activation call answered a failure; raised to whoever created the control.
class PageActivationError : public std::runtime_error {
public:
    explicit PageActivationError(plat::HRESULT status)
        : std::runtime_error("page activation failed")
        , m_status(status)
    {
    }
    plat::HRESULT status() const { return m_status; }

private:
    plat::HRESULT m_status;
};

} // namespace vn
