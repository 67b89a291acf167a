// System: process-wide facts about the machine.
#pragma once

#include <cstdint>

namespace vn {

class System {
public:
    virtual ~System() = default;

    static System* instance();

    // Processors the process may run on; at least 1.
    virtual int processorCount() = 0;
    // Installed physical memory in bytes (0 when the host does not tell).
    virtual uint64_t physicalMemory() = 0;
};

} // namespace vn
