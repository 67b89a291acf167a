// Emissions of data outputs held back while a page's default tokens go in (the second link
// stage), then delivered once, each output's latest token alone. Fed one processor after the
// other, a chain of N processors with a default on each would otherwise carry each processor's
// new value down the whole rest of the chain: N * N / 2 deliveries where N do. A data input keeps
// only its last token, so the values every processor holds at the end are the same.
//
// While a Holding lives on a thread, each outermost emission of a data output on that thread
// becomes the output's current token at once and waits in the list; an event output delivers as
// ever. deliver then sends the held tokens, each only while it is still its output's current
// token: one that a later emission (this delivery's, upstream) replaced has been delivered in its
// newer form already. Those of outputs with no held output feeding their processor go first, in
// the order they came, then the rest: a chain stored from its end costs N deliveries too.
#pragma once

#include "core/Reference.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace vn {

class OutputPort;
class Token;

class HeldEmissions {
public:
    using Clock = std::chrono::steady_clock;

    // This thread's outermost data emissions are held in `held` while it lives.
    class Holding {
    public:
        explicit Holding(HeldEmissions& held);
        ~Holding();
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        HeldEmissions* m_outer;
    };

    // Whether the output's emission of the token was held (by this thread's Holding).
    static bool hold(OutputPort& output, Token* token);

    bool isEmpty() const { return m_next == m_held.size(); }
    // Delivers the held tokens still current, in turn, until all are delivered (true) or `until`
    // has come (false: the rest at the next call).
    bool deliver(std::optional<Clock::time_point> until);

private:
    // Puts the held tokens of outputs fed by no other held output first, keeping their order.
    void orderSourcesFirst();

    std::vector<std::pair<WeakRef<OutputPort>, Ref<Token>>> m_held;
    size_t m_next = 0;
    bool m_ordered = false;
};

} // namespace vn
