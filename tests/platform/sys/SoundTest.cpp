#include "platform/sys/Sound.h"
#include "platform/sys/SoundWave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

void putU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    putU16(out, uint16_t(v));
    putU16(out, uint16_t(v >> 16));
}

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

// A WAV file of `frames` frames of a square wave.
std::vector<uint8_t> makeWave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames,
    uint16_t encoding = 1)
{
    uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    std::vector<uint8_t> samples;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            for (uint16_t b = 0; b < bits / 8; ++b)
                samples.push_back((i / 20) % 2 ? 0x40 : 0xC0);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    putU32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + samples.size()));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, encoding);
    putU16(out, channels);
    putU32(out, rate);
    putU32(out, rate * blockAlign);
    putU16(out, blockAlign);
    putU16(out, bits);
    putTag(out, "data");
    putU32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

void setU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

// Damaged files: each a valid file with one lie.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

const Damage s_damages[] = {
    {"RIFF size past the end", [](auto& b) { setU32(b, 4, static_cast<uint32_t>(b.size())); }},
    {"RIFF size huge", [](auto& b) { setU32(b, 4, 0xFFFFFFF0u); }},
    {"data size past the end", [](auto& b) { setU32(b, 40, static_cast<uint32_t>(b.size())); }},
    {"data size huge", [](auto& b) { setU32(b, 40, 0xFFFFFFFFu); }},
    {"format chunk size huge", [](auto& b) { setU32(b, 16, 0x7FFFFFFFu); }},
    {"format chunk too short", [](auto& b) { setU32(b, 16, 8); }},
    {"truncated in the header", [](auto& b) { b.resize(30); }},
    {"truncated in the data", [](auto& b) { b.resize(b.size() - 10); }},
    {"no channels", [](auto& b) { b[22] = 0; }},
    {"block size lies", [](auto& b) { b[32] = 7; }},
    {"not a wave", [](auto& b) { b[8] = 'X'; }},
    {"empty", [](auto& b) { b.clear(); }},
};

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override
    {
        char pattern[] = "/tmp/vnsoundXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        playSound(nullptr, 0);
        SoundRecorder::stop();
        fs::remove_all(m_folder);
    }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        fs::path path = m_folder / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    static bool becomesSilent()
    {
        for (int i = 0; i < 500 && soundPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !soundPlaying();
    }

    fs::path m_folder;
};

TEST_F(SoundTest, RecorderSeesEveryCallWithoutADevice)
{
    std::string good = write("tone.wav", makeWave(1, 8000, 16, 400));
    SoundRecorder::start(false);
    EXPECT_TRUE(playSound(good.c_str(), soundFlags::async | soundFlags::noDefault));
    EXPECT_TRUE(playSound(good.c_str(), soundFlags::async | soundFlags::noDefault | soundFlags::loop));
    EXPECT_FALSE(playSound("SystemAsterisk", soundFlags::async | soundFlags::noDefault));
    EXPECT_TRUE(playSound(nullptr, soundFlags::sync));
    EXPECT_FALSE(soundPlaying());

    auto calls = SoundRecorder::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls[0].hasName);
    EXPECT_EQ(calls[0].name, good);
    EXPECT_EQ(calls[0].flags, 0x03u);
    EXPECT_TRUE(calls[0].played);
    EXPECT_EQ(calls[1].flags, 0x0Bu);
    EXPECT_EQ(calls[2].name, "SystemAsterisk");
    EXPECT_FALSE(calls[2].played);
    EXPECT_FALSE(calls[3].hasName);
    EXPECT_EQ(calls[3].flags, 0u);
}

TEST_F(SoundTest, NamesInWindowsFormAreMapped)
{
    write("Tone.wav", makeWave(1, 8000, 16, 400));
    const char* drive = std::getenv("VN_DRIVE_D");
    std::string saved = drive ? drive : "";
    ::setenv("VN_DRIVE_D", m_folder.c_str(), 1);
    SoundRecorder::start(false);
    EXPECT_TRUE(playSound("D:\\tone.WAV", soundFlags::async));
    EXPECT_TRUE(playSound((m_folder.string() + "\\Tone.wav").c_str(), soundFlags::async));
    EXPECT_FALSE(playSound("D:\\other.wav", soundFlags::async));
    if (drive)
        ::setenv("VN_DRIVE_D", saved.c_str(), 1);
    else
        ::unsetenv("VN_DRIVE_D");
}

TEST_F(SoundTest, DamagedWavesFailQuietly)
{
    const std::vector<uint8_t> valid = makeWave(1, 8000, 16, 400);
    WaveFormat format;
    std::string error;
    ASSERT_TRUE(checkWave(valid.data(), valid.size(), format, error)) << error;
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.sampleRate, 8000u);
    EXPECT_EQ(format.dataSize, 800u);

    for (bool useDevice : {false, true}) {
        for (const auto& damage : s_damages) {
            SCOPED_TRACE(damage.name);
            auto bytes = valid;
            damage.apply(bytes);
            EXPECT_FALSE(checkWave(bytes.data(), bytes.size(), format, error));
            EXPECT_FALSE(error.empty());
            std::string path = write("damaged.wav", bytes);
            SoundRecorder::start(useDevice);
            EXPECT_FALSE(playSound(path.c_str(), soundFlags::async | soundFlags::noDefault));
            EXPECT_FALSE(soundPlaying());
            ASSERT_EQ(SoundRecorder::calls().size(), 1u);
            EXPECT_FALSE(SoundRecorder::calls()[0].played);
        }
    }
    // Neither a missing file nor a folder is a sound.
    EXPECT_FALSE(playSound((m_folder / "missing.wav").c_str(), soundFlags::async));
    EXPECT_FALSE(playSound(m_folder.c_str(), soundFlags::async));
    // Nor a pipe nobody writes, nor a device: refused at once, never waited for nor read on.
    ASSERT_EQ(::mkfifo((m_folder / "pipe.wav").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", m_folder / "zero.wav");
    for (const char* name : {"pipe.wav", "zero.wav"}) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(playSound((m_folder / name).c_str(), soundFlags::sync | soundFlags::noDefault));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST_F(SoundTest, ValidWavesPlayOnTheDummyDevice)
{
    struct Format {
        uint16_t channels, bits, encoding;
        uint32_t rate;
    } formats[] = {{1, 16, 1, 8000}, {2, 8, 1, 22050}, {2, 16, 1, 44100}, {1, 32, 3, 48000}};
    for (const auto& f : formats) {
        SCOPED_TRACE(std::to_string(f.channels) + " channels, " + std::to_string(f.bits) + " bits");
        // About 20 ms of sound.
        std::string path = write("tone.wav", makeWave(f.channels, f.rate, f.bits, f.rate / 50, f.encoding));
        ASSERT_TRUE(playSound(path.c_str(), soundFlags::async | soundFlags::noDefault));
        EXPECT_TRUE(becomesSilent()) << "a sound played once never ended";
    }
}

TEST_F(SoundTest, LoopPlaysUntilStoppedOrReplaced)
{
    std::string shortTone = write("short.wav", makeWave(1, 8000, 16, 160));  // 20 ms
    ASSERT_TRUE(playSound(shortTone.c_str(), soundFlags::async | soundFlags::noDefault | soundFlags::loop));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(soundPlaying());
    ASSERT_TRUE(playSound(nullptr, soundFlags::sync));
    EXPECT_FALSE(soundPlaying());
    // Stopping when nothing plays is harmless.
    EXPECT_TRUE(playSound(nullptr, soundFlags::sync));

    // A new sound replaces a loop and plays once.
    ASSERT_TRUE(playSound(shortTone.c_str(), soundFlags::async | soundFlags::loop));
    ASSERT_TRUE(playSound(shortTone.c_str(), soundFlags::async));
    EXPECT_TRUE(becomesSilent());

    // A sound that fails does not leave the previous one playing.
    ASSERT_TRUE(playSound(shortTone.c_str(), soundFlags::async | soundFlags::loop));
    EXPECT_FALSE(playSound((m_folder / "missing.wav").c_str(), soundFlags::async));
    EXPECT_FALSE(soundPlaying());
}

// Run by NoAudioDeviceIsQuiet in a fresh process of this program, where the real audio
// drivers are tried; it does nothing in an ordinary run.
TEST(SoundWithoutDummyDriver, PlayOnce)
{
    const char* wave = std::getenv("VN_SOUND_TEST_WAVE");
    if (!wave)
        return;
    playSound(wave, soundFlags::async | soundFlags::noDefault);
    playSound(nullptr, soundFlags::sync);
}

// A machine without a sound card (or without any audio driver) plays nothing and says nothing.
TEST_F(SoundTest, NoAudioDeviceIsQuiet)
{
    std::string wave = write("tone.wav", makeWave(1, 8000, 16, 80));
    fs::path errors = m_folder / "stderr.txt";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int descriptor = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(descriptor, 2);
        ::dup2(quiet, 1);
        ::setenv("VN_SOUND_TEST_WAVE", wave.c_str(), 1);
        ::unsetenv("SDL_AUDIODRIVER");
        ::execl("/proc/self/exe", "test", "--gtest_filter=SoundWithoutDummyDriver.PlayOnce", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(errors);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace plat
