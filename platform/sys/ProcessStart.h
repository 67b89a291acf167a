// When the process started, on the steady clock: the time the system gives for the process's
// creation (its fork; an exec keeps it), so that the time the loader and the libraries'
// initialisers take counts too. To the end of the system's clock tick it fell in (10 ms as a
// rule): never before the true start.
#pragma once

#include <chrono>
#include <optional>

namespace plat {

// The start of the process; none when the system does not tell it.
std::optional<std::chrono::steady_clock::time_point> processStart();

} // namespace plat
