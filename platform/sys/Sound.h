// The simple sound call: one WAV file at a time per process, played in the background, once or
// in a loop, through the audio device when there is one.
//
// A new sound replaces the one playing; a null name stops it. A name that is not a playable
// WAV file (missing, damaged, or a system sound name, which this platform has none of), or a
// machine without an audio device, plays nothing and answers false, quietly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The call's flags, with the platform's numbers.
namespace soundFlags {
inline constexpr uint32_t sync = 0x00;
inline constexpr uint32_t async = 0x01;
inline constexpr uint32_t noDefault = 0x02;  // nothing plays in place of a failed sound (never does here)
inline constexpr uint32_t loop = 0x08;       // repeat until stopped or replaced
}

// Plays the WAV file `name` (a path, Windows form accepted), or stops with a null name. The
// sound always plays in the background: the call does not wait for it to end.
bool playSound(const char* name, uint32_t flags);

// Why the calling thread's last playSound played nothing: the file's reason ("No such file or
// directory", "not a regular file (a FIFO)", "larger than N bytes"), the format's, or "no audio
// device"; empty after one that played.
std::string soundFailure();

// Whether a sound is still audible (a loop, or a sound not yet at its end).
bool soundPlaying();

struct SoundCall {
    bool hasName = false;  // false for the stop call
    std::string name;
    uint32_t flags = 0;
    bool played = false;   // the answer of the call
};

// Lets tests see the calls. With useDevice false no device is touched: a call answers true
// when its file is a WAV that could be played.
class SoundRecorder {
public:
    static void start(bool useDevice);
    static void stop();
    static std::vector<SoundCall> calls();
};

}  // namespace plat
