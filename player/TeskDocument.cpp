#include "player/TeskDocument.h"

namespace vn {

std::optional<size_t> TeskDocument::startPage() const
{
    if (pages.empty())
        return std::nullopt;
    size_t start = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].startFlag != 0)
            start = i;
    }
    return start;
}

size_t TeskDocument::objectCount() const
{
    size_t count = mainPage ? mainPage->objects.size() : 0;
    for (const TeskPageRecord& page : pages)
        count += page.objects.size();
    return count;
}

} // namespace vn
