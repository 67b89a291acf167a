// The periods a timer (SimpleTimer) keeps: it counts a period in whole milliseconds, truncated
// toward zero (0.005 s runs every 4 ms, 0.0009 s is 0 ms), and the timer device takes delays
// from its shortest period to its longest (1 ms to 1,000,000 ms). A timer started with a period
// outside never ticks, and nothing says so when it plays: teskpack warns at the input's line. So
// does a clock generator's period that it clamps.
#pragma once

#include "tools/teskpack/PlugCompoState.h"

#include <optional>
#include <string>

namespace vn::teskpack {

// For an input value of the object `object` whose processor has the type `type`: the warning
// ("warning: ...") when it is a timer's Period it can never tick at.
std::optional<std::string> timerPeriodWarning(const std::string& object, const std::string& type, const StoredInput& input);

// The warning when it is a clock generator's (ClockGen) period outside the ones it keeps, 0.01 to
// 2 s: it clamps the period, so the clock ticks at the nearest it keeps.
std::optional<std::string> clockPeriodWarning(const std::string& object, const std::string& type, const StoredInput& input);

} // namespace vn::teskpack
