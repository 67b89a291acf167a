#include "platform/sys/RuntimeRandom.h"

namespace plat {

namespace {

thread_local uint32_t t_state = 1;

} // namespace

void runtimeSrand(uint32_t seed)
{
    t_state = seed;
}

int32_t runtimeRand()
{
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int32_t>((t_state >> 16) & 0x7FFF);
}

} // namespace plat
