#include "tools/teskpack/TimerPeriodCheck.h"

#include "components/logic/ClockGen.h"
#include "components/logic/SimpleTimer.h"
#include "platform/sys/MultimediaTimer.h"

#include <cstdio>
#include <cstdlib>

namespace vn::teskpack {

namespace {

// Seconds as a source writes them: 0.001, 1000.
std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

std::optional<std::string> timerPeriodWarning(const std::string& object, const std::string& type, const StoredInput& input)
{
    if (type != "SimpleTimer" || input.port != "Period" || input.tokenClass != "RealVarTk")
        return std::nullopt;
    plat::TimerCapabilities range;
    if (!plat::timerDeviceCapabilities(range))
        return std::nullopt;
    // The value as the timer holds it, a 32-bit float, and the delay it asks the device for.
    const float seconds = static_cast<float>(std::strtod(input.value.c_str(), nullptr));
    const uint32_t delay = SimpleTimer::delayFor(seconds);
    const std::string shortest = secondsText(range.minimumPeriod / 1000.0) + " (" + std::to_string(range.minimumPeriod) + " ms)";
    const std::string longest = secondsText(range.maximumPeriod / 1000.0) + " (" + std::to_string(range.maximumPeriod) + " ms)";
    const std::string start = "warning: " + object + ".Period " + input.value + " is ";
    const std::string never = ": started with it, " + object + " never ticks";
    if (!(seconds >= 0.0f))
        return start + "shorter than the shortest period the timer keeps, " + shortest + never;
    if (delay < range.minimumPeriod)
        return start + "shorter than the shortest period the timer keeps, " + shortest + never
            + " (it counts a period in whole milliseconds, truncated: " + input.value + " is " + std::to_string(delay) + " ms)";
    if (delay > range.maximumPeriod)
        return start + "longer than the longest period the timer keeps, " + longest + never;
    return std::nullopt;
}

std::optional<std::string> clockPeriodWarning(const std::string& object, const std::string& type, const StoredInput& input)
{
    if (type != "ClockGen" || input.port != "period" || input.tokenClass != "RealVarTk")
        return std::nullopt;
    const float seconds = static_cast<float>(std::strtod(input.value.c_str(), nullptr));
    const float kept = ClockGen::clampPeriod(seconds);
    if (kept == seconds)
        return std::nullopt;
    const float shortest = ClockGen::clampPeriod(0.0f);
    const float longest = ClockGen::clampPeriod(1e30f);
    const bool below = !(seconds >= shortest);
    return "warning: " + object + ".period " + input.value + " is " + (below ? "shorter" : "longer") + " than the "
        + (below ? "shortest" : "longest") + " period the clock generator keeps, " + secondsText(kept) + " s: "
        + object + " ticks every " + secondsText(kept) + " s (it takes periods from " + secondsText(shortest) + " to "
        + secondsText(longest) + " s)";
}

} // namespace vn::teskpack
