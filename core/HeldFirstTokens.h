// The first tokens of the connections a page's first link stage makes, held until every
// connection of the page is made and the unconnected inputs have their default tokens (the
// second stage). A connection hands its output's current token to its input as it is made; made
// in the page's order, a constant's value would reach a watcher before the watcher's own
// connections exist, and the event the watcher sends then would reach nobody: the page's order
// would decide in silence. Held, every first token goes once the page is wired and its
// processors hold their default values (a comparison its threshold), in the order the
// connections were made, so what the network does is the same in any order. The link resends
// them while the second stage's held emissions are held (core/HeldEmissions.h): what they make
// data outputs emit is delivered once with the rest, so a chain costs N deliveries, not N * N / 2.
//
// While a Holding lives on a thread, connectPorts on that thread keeps the new connection in the
// list instead of handing its output's current token on; deliver then has each connection still
// there resend its output's current token (the token it holds then).
#pragma once

#include "core/Reference.h"

#include <chrono>
#include <optional>
#include <vector>

namespace vn {

class Connection;

class HeldFirstTokens {
public:
    using Clock = std::chrono::steady_clock;

    class Holding {
    public:
        explicit Holding(HeldFirstTokens& held);
        ~Holding();
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        HeldFirstTokens* m_outer;
    };

    // Whether the new connection's first token was held (by this thread's Holding).
    static bool hold(Connection& connection);

    // Resends the held connections' tokens in turn, until all are sent (true) or `until` has
    // come (false: the rest at the next call).
    bool deliver(std::optional<Clock::time_point> until);

private:
    std::vector<WeakRef<Connection>> m_held;
    size_t m_next = 0;
};

} // namespace vn
