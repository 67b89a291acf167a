#include "platform/sys/SystemInfo.h"

#include <thread>
#include <unistd.h>

namespace plat {

uint32_t processorCount()
{
    unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}

uint64_t physicalMemory()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return uint64_t(pages) * uint64_t(pageSize);
}

} // namespace plat
