#pragma once
// Facts about the machine.
#include <cstdint>

namespace plat {

// Processors the process may run on; at least 1.
uint32_t processorCount();
// Installed physical memory in bytes; 0 when the host does not say.
uint64_t physicalMemory();

} // namespace plat
