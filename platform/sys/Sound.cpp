#include "platform/sys/Sound.h"

#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"
#include "platform/sys/SoundWave.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include <dlfcn.h>

namespace plat {

namespace {

constexpr size_t maxWaveFileSize = 64u << 20;

// One sound on its own device, fed by SDL's audio thread.
struct Playback {
    SDL_AudioDeviceID device = 0;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    Uint32 position = 0;
    bool loop = false;
    Uint8 silence = 0;
    std::atomic<bool> finished{false};
};

// Never destroyed: the audio thread may still run while the process ends.
struct SoundState {
    std::mutex mutex;
    Playback* current = nullptr;
    bool audioTried = false;
    bool audioReady = false;
    bool recording = false;
    bool recordingUsesDevice = true;
    std::vector<SoundCall> calls;
};

SoundState& state()
{
    static SoundState* s = new SoundState;
    return *s;
}

void feed(void* user, Uint8* stream, int length)
{
    auto* playback = static_cast<Playback*>(user);
    Uint32 wanted = static_cast<Uint32>(length);
    while (wanted > 0) {
        if (playback->position >= playback->length) {
            if (playback->loop && playback->length > 0) {
                playback->position = 0;
            } else {
                std::memset(stream, playback->silence, wanted);
                playback->finished = true;
                return;
            }
        }
        Uint32 chunk = std::min(wanted, playback->length - playback->position);
        std::memcpy(stream, playback->samples + playback->position, chunk);
        playback->position += chunk;
        stream += chunk;
        wanted -= chunk;
    }
}

void stopCurrent(SoundState& s)
{
    if (!s.current)
        return;
    SDL_CloseAudioDevice(s.current->device);  // waits for the audio thread to leave the callback
    SDL_FreeWAV(s.current->samples);
    delete s.current;
    s.current = nullptr;
}

// The wave file's bytes: only a regular file within the size is read (a pipe or a device is
// refused, never waited for).
// Why the last call of this thread played nothing.
thread_local std::string t_failure;

bool failed(std::string reason)
{
    t_failure = std::move(reason);
    return false;
}

bool readFile(const char* name, std::vector<uint8_t>& bytes)
{
    std::string content;
    std::string reason;
    if (!readRegularFile(mapPath(name), maxWaveFileSize, content, reason))
        return failed(reason);
    bytes.assign(content.begin(), content.end());
    return true;
}

// Decodes the file into samples; false (nothing allocated) when it is not a playable WAV.
bool loadWave(const char* name, SDL_AudioSpec& spec, Uint8*& samples, Uint32& length)
{
    std::vector<uint8_t> bytes;
    WaveFormat format;
    std::string error;
    if (!readFile(name, bytes))
        return false;
    if (!checkWave(bytes.data(), bytes.size(), format, error))
        return failed(error);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
        return failed(SDL_GetError());
    return SDL_LoadWAV_RW(stream, 1, &spec, &samples, &length) != nullptr || failed(SDL_GetError());
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library prints its own failures (no sound card, say) on standard error; a sound
// that cannot play must fail quietly, so its message printer is replaced when SDL loaded it.
void silenceAlsa()
{
    void* library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetPrinter = int (*)(Printer);
    if (auto set = reinterpret_cast<SetPrinter>(::dlsym(library, "snd_lib_error_set_handler")))
        set(ignoreAlsaMessage);
    ::dlclose(library);
}

bool audioReady(SoundState& s)
{
    if (!s.audioTried) {
        s.audioTried = true;
        s.audioReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (s.audioReady)
            silenceAlsa();
    }
    return s.audioReady;
}

bool play(SoundState& s, const char* name, uint32_t flags, bool useDevice)
{
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!loadWave(name, spec, samples, length))
        return false;
    if (!useDevice) {
        SDL_FreeWAV(samples);
        return true;
    }
    if (!audioReady(s)) {
        SDL_FreeWAV(samples);
        return failed("no audio device");
    }
    auto* playback = new Playback;
    playback->samples = samples;
    playback->length = length;
    playback->loop = (flags & soundFlags::loop) != 0;
    spec.callback = feed;
    spec.userdata = playback;
    spec.samples = 1024;
    // No changes allowed: SDL converts the file's format to whatever the device takes.
    playback->device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (playback->device == 0) {
        SDL_FreeWAV(samples);
        delete playback;
        return failed("the audio device cannot be opened");
    }
    playback->silence = spec.silence;
    s.current = playback;
    SDL_PauseAudioDevice(playback->device, 0);
    return true;
}

}  // namespace

std::string soundFailure() { return t_failure; }

bool playSound(const char* name, uint32_t flags)
{
    t_failure.clear();
    SoundState& s = state();
    std::lock_guard lock(s.mutex);
    bool useDevice = !s.recording || s.recordingUsesDevice;
    if (useDevice)
        stopCurrent(s);
    bool played = name ? play(s, name, flags, useDevice) : true;
    if (s.recording)
        s.calls.push_back({name != nullptr, name ? name : "", flags, played});
    return played;
}

bool soundPlaying()
{
    SoundState& s = state();
    std::lock_guard lock(s.mutex);
    return s.current && !s.current->finished;
}

void SoundRecorder::start(bool useDevice)
{
    SoundState& s = state();
    std::lock_guard lock(s.mutex);
    s.recording = true;
    s.recordingUsesDevice = useDevice;
    s.calls.clear();
}

void SoundRecorder::stop()
{
    SoundState& s = state();
    std::lock_guard lock(s.mutex);
    s.recording = false;
    s.calls.clear();
}

std::vector<SoundCall> SoundRecorder::calls()
{
    SoundState& s = state();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

}  // namespace plat
