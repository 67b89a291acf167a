// The link stages of the work screens' loaded views (Vandrel's idle pass): every view of a work
// screen that needs linking runs stage 1, then every one stage 2, then stage 3, as one round over
// the views the screen held when the round began. A round may run in slices: once it has run
// until the slice's end it stops where it is and goes on at the next idle pass, so that the
// loop's other work (input, painting, timers, quit requests, the exit time) has its turn
// between slices, as it has between the hand-off's deliveries. A view gone meanwhile, or closed
// (the processor it had when the round began gone), is passed over. The first tokens of the
// connections stage 1 makes go once every connection is made and stage 2 has fed the default
// tokens (core/HeldFirstTokens.h), so that the page's order decides nothing. What the outputs emit while
// stage 2 feeds the default tokens is held and delivered at the stage's end, each output's
// latest token once, sources first (core/HeldEmissions.h): a chain of N processors, stored in
// either order, costs N deliveries, not N * N.
#pragma once

#include "core/Reference.h"

#include <chrono>
#include <optional>
#include <vector>

namespace vn {

class IProcessorView;
class ProViewContainer;

class LinkStages {
public:
    using Clock = std::chrono::steady_clock;

    LinkStages();
    ~LinkStages();
    LinkStages(const LinkStages&) = delete;
    LinkStages& operator=(const LinkStages&) = delete;

    // Goes on with the screen's round, begun here when the screen needs linking, until it ends
    // or `until` has come (none: to its end). Answers whether the screen is linked: no round
    // left, and no view loaded since that needs one.
    bool run(ProViewContainer& container, std::optional<Clock::time_point> until);
    // Whether a round is under way on some screen.
    bool isLinking() const { return !m_rounds.empty(); }
    // Whether the screen is linked: no round under way on it, and no view loaded that needs one.
    bool isLinked(ProViewContainer& container) const;

private:
    struct Round;
    std::vector<Round> m_rounds;
};

} // namespace vn
