#include "platform/sys/ProcessStart.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace plat {

std::optional<std::chrono::steady_clock::time_point> processStart()
{
    // Field 22 of /proc/self/stat: the start, in clock ticks since the system booted. The name
    // (field 2) is in parentheses and may hold spaces: the fields are counted after its end.
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number)
        if (!(fields >> field))
            return std::nullopt;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return std::nullopt;
    // The tick is the one the start fell in: its end is taken, so that a time counted from the
    // start (the exit time) never comes early, up to a tick late at most.
    const unsigned long long startTicks = std::strtoull(field.c_str(), nullptr, 10) + 1;
    const auto sinceBoot = std::chrono::seconds(boot.tv_sec) + std::chrono::nanoseconds(boot.tv_nsec);
    const auto startedAfterBoot = std::chrono::nanoseconds(startTicks * 1000000000ull / (unsigned long long)ticksPerSecond);
    // A start later than now (a clock that disagrees) counts as now.
    const auto age = sinceBoot > startedAfterBoot ? sinceBoot - startedAfterBoot : std::chrono::nanoseconds(0);
    return std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(age);
}

} // namespace plat
