#include "platform/gui/ChildGrid.h"

namespace plat::detail {

ChildGrid::Span ChildGrid::spanOf(const Rect& rect)
{
    // The last pixel is right - 1 (half-open rectangles); arithmetic shifts round down for
    // negative coordinates too.
    return {rect.left >> cellShift, rect.top >> cellShift, int32_t((int64_t(rect.right) - 1) >> cellShift),
            int32_t((int64_t(rect.bottom) - 1) >> cellShift)};
}

int64_t ChildGrid::cellCount(const Rect& rect)
{
    if (rect.isEmpty())
        return 0;
    const Span s = spanOf(rect);
    return (int64_t(s.right) - s.left + 1) * (int64_t(s.bottom) - s.top + 1);
}

void ChildGrid::add(WindowHandle child, const Rect& rect)
{
    if (rect.isEmpty())
        return;
    if (cellCount(rect) > wideCells) {
        m_wide.push_back(child);
        return;
    }
    const Span s = spanOf(rect);
    for (int32_t row = s.top; row <= s.bottom; ++row)
        for (int32_t column = s.left; column <= s.right; ++column)
            m_cells[key(column, row)].push_back(child);
}


void ChildGrid::remove(WindowHandle child, const Rect& rect)
{
    if (rect.isEmpty())
        return;
    if (cellCount(rect) > wideCells) {
        m_wide.remove(child);
        return;
    }
    const Span s = spanOf(rect);
    for (int32_t row = s.top; row <= s.bottom; ++row)
        for (int32_t column = s.left; column <= s.right; ++column) {
            auto cell = m_cells.find(key(column, row));
            if (cell == m_cells.end())
                continue;
            cell->second.remove(child);
            if (cell->second.empty())
                m_cells.erase(cell);
        }
}

void ChildGrid::collectNear(const Rect& rect, std::vector<WindowHandle>& out) const
{
    out.insert(out.end(), m_wide.begin(), m_wide.end());
    if (rect.isEmpty())
        return;
    const Span s = spanOf(rect);
    for (int32_t row = s.top; row <= s.bottom; ++row)
        for (int32_t column = s.left; column <= s.right; ++column)
            if (auto cell = m_cells.find(key(column, row)); cell != m_cells.end())
                out.insert(out.end(), cell->second.begin(), cell->second.end());
}

} // namespace plat::detail
