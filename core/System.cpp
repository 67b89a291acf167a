#include "core/System.h"

#include "platform/sys/SystemInfo.h"

#include <algorithm>

namespace vn {

namespace {

class PlatformSystem final : public System {
public:
    int processorCount() override { return std::max(1, static_cast<int>(plat::processorCount())); }
    uint64_t physicalMemory() override { return plat::physicalMemory(); }
};

} // namespace

System* System::instance()
{
    // Made on first use, so that static initialisers of other files may already ask it, and
    // never destroyed, so that threads still running at exit may too.
    static PlatformSystem* const s_system = new PlatformSystem;
    return s_system;
}

} // namespace vn
