// Checks a WAV file from arbitrary bytes: the check must never read outside them, and what it
// accepts must describe chunks that lie inside the input.
#include "platform/sys/SoundWave.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::WaveFormat format;
    std::string error;
    if (plat::checkWave(data, size, format, error) && format.dataSize > size)
        __builtin_trap();
    return 0;
}
