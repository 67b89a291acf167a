// GdiSelectGuard: selects a pen, brush or font into a device context and, when it goes out of
// scope, selects back the tool that was there before. A guard made empty, or from a selection
// that recorded nothing (a null font leaves the selection alone), restores nothing.
#pragma once

#include "platform/draw/DeviceContext.h"

#include <utility>
#include <variant>

namespace vn {

class GdiSelectGuard {
public:
    GdiSelectGuard() = default;
    GdiSelectGuard(plat::DeviceContext& dc, const plat::Pen& pen) : m_dc(&dc), m_previous(dc.selectPen(pen)) {}
    GdiSelectGuard(plat::DeviceContext& dc, const plat::Brush& brush) : m_dc(&dc), m_previous(dc.selectBrush(brush)) {}
    GdiSelectGuard(plat::DeviceContext& dc, const plat::Font& font) : m_dc(&dc)
    {
        plat::Font previous = dc.selectFont(font);
        if (!previous.isNull())
            m_previous = std::move(previous);
    }
    ~GdiSelectGuard() { restore(); }

    GdiSelectGuard(const GdiSelectGuard&) = delete;
    GdiSelectGuard& operator=(const GdiSelectGuard&) = delete;
    GdiSelectGuard(GdiSelectGuard&& other) noexcept
        : m_dc(std::exchange(other.m_dc, nullptr)), m_previous(std::exchange(other.m_previous, std::monostate{}))
    {
    }

    bool hasPrevious() const { return m_dc && !std::holds_alternative<std::monostate>(m_previous); }

    // Selects the previous tool back now; the guard then holds nothing.
    void restore()
    {
        if (m_dc) {
            if (auto* pen = std::get_if<plat::Pen>(&m_previous))
                m_dc->selectPen(*pen);
            else if (auto* brush = std::get_if<plat::Brush>(&m_previous))
                m_dc->selectBrush(*brush);
            else if (auto* font = std::get_if<plat::Font>(&m_previous))
                m_dc->selectFont(*font);
        }
        m_dc = nullptr;
        m_previous = std::monostate{};
    }

private:
    plat::DeviceContext* m_dc = nullptr;
    std::variant<std::monostate, plat::Pen, plat::Brush, plat::Font> m_previous;
};

} // namespace vn
