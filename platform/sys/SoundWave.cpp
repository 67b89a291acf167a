#include "platform/sys/SoundWave.h"

#include <cstring>

namespace plat {

namespace {

uint16_t u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t u32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool fail(std::string& error, const char* what)
{
    error = what;
    return false;
}

}  // namespace

bool checkWave(const uint8_t* bytes, size_t size, WaveFormat& format, std::string& error)
{
    format = {};
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");
    uint64_t riffEnd = uint64_t(u32(bytes + 4)) + 8;
    if (riffEnd > size)
        return fail(error, "the RIFF size runs past the end of the file");
    bool haveFormat = false, haveData = false;
    uint64_t position = 12;
    while (position + 8 <= riffEnd) {
        const uint8_t* chunk = bytes + position;
        uint64_t chunkSize = u32(chunk + 4);
        uint64_t body = position + 8;
        if (chunkSize > riffEnd - body)
            return fail(error, "a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16)
                return fail(error, "format chunk too short");
            const uint8_t* f = bytes + body;
            format.encoding = u16(f);
            format.channels = u16(f + 2);
            format.sampleRate = u32(f + 4);
            format.blockAlign = u16(f + 12);
            format.bitsPerSample = u16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return fail(error, "data chunk before the format chunk");
            format.dataSize = static_cast<uint32_t>(chunkSize);
            haveData = true;
        }
        position = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat)
        return fail(error, "no format chunk");
    if (!haveData)
        return fail(error, "no data chunk");
    if (format.channels == 0 || format.channels > 8 || format.sampleRate == 0 || format.sampleRate > 384000
        || format.blockAlign == 0)
        return fail(error, "implausible format");
    if ((format.encoding == 1 || format.encoding == 3)
        && (format.bitsPerSample == 0 || format.bitsPerSample > 32 || format.bitsPerSample % 8 != 0
            || format.blockAlign != format.channels * format.bitsPerSample / 8))
        return fail(error, "inconsistent sample layout");
    return true;
}

}  // namespace plat
