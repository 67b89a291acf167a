// Structural check of a WAV file before its bytes reach the decoder: the RIFF chunks must lie
// inside the file, and the format and data chunks must be present and plausible. A file whose
// sizes lie is refused here instead of being trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct WaveFormat {
    uint16_t encoding = 0;  // 1: integer PCM, 3: floating point; others are left to the decoder
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataSize = 0;  // bytes of the data chunk
};

// True when `bytes` is a well-formed WAV file; `error` says what is wrong otherwise.
bool checkWave(const uint8_t* bytes, size_t size, WaveFormat& format, std::string& error);

}  // namespace plat
