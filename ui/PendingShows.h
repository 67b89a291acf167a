// Values for a window that does not exist yet. A widget's inputs may deliver values before its
// window is made (tokens given to a processor before its view made the window, or to one that
// never gets a view): each is kept, the latest of each kind, and shown in the order they came
// once the window exists. With the window there a value is shown at once and nothing is kept.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vn {

class PendingShows {
public:
    // `kind` tells apart what replaces what: any address that stands for one kind of value.
    template <class Show>
    void show(bool windowExists, const void* kind, Show&& show)
    {
        if (windowExists)
            show();
        else
            keep(kind, std::function<void()>(std::forward<Show>(show)));
    }
    // The window exists from now on: what was kept is shown, oldest first.
    void windowMade();
    bool isEmpty() const { return m_kept.empty(); }

private:
    void keep(const void* kind, std::function<void()> show);

    std::vector<std::pair<const void*, std::function<void()>>> m_kept;
};

} // namespace vn
