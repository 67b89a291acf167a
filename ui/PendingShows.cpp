#include "ui/PendingShows.h"

#include <algorithm>

namespace vn {

void PendingShows::keep(const void* kind, std::function<void()> show)
{
    std::erase_if(m_kept, [kind](const auto& kept) { return kept.first == kind; });
    m_kept.emplace_back(kind, std::move(show));
}

void PendingShows::windowMade()
{
    // A show may keep nothing new (the window exists now), but it may run any code: the list is
    // taken first.
    std::vector<std::pair<const void*, std::function<void()>>> kept = std::move(m_kept);
    m_kept.clear();
    for (auto& [kind, show] : kept)
        show();
}

} // namespace vn
