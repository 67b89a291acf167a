// The sound player through the platform's recorder (no audio device): each name handed on
// unchanged with the flags of the loop setting, the stop call of a false loop, and what
// linking does.
#include "SystemTestSupport.h"

#include "components/system/SoundPlayer.h"
#include "core/Vandrel.h"
#include "platform/sys/Sound.h"
#include "tests/ui/UiTestSupport.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace system_test {
namespace {

// A WAV file of a few 8-bit mono samples.
std::string tinyWave()
{
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::string samples(16, char(0x80));
    return "RIFF" + u32(uint32_t(4 + 8 + 16 + 8 + samples.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(8000) + u32(8000) + u16(1) + u16(8) + "data" + u32(uint32_t(samples.size())) + samples;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drive.file("sounds/ding.wav", tinyWave());
        plat::SoundRecorder::start(false);
    }
    void TearDown() override
    {
        plat::SoundRecorder::stop();
        getVandrel()->setBasePath(Str());
    }

    // "NAME FLAGS played|failed", or "stop FLAGS" for a call without a name.
    static std::vector<std::string> calls()
    {
        std::vector<std::string> lines;
        for (const plat::SoundCall& call : plat::SoundRecorder::calls()) {
            const std::string flags = std::to_string(call.flags);
            lines.push_back(call.hasName ? call.name + " " + flags + (call.played ? " played" : " failed") : "stop " + flags);
        }
        return lines;
    }

    DriveScope drive;
};

TEST_F(SoundPlayerTest, NamesPlayOnceOrInALoopAndAFalseLoopStops)
{
    SystemNetwork network;
    Ref<Processor> player = network.add("SoundPlayer");
    network.inject(player, "fileName", text("C:\\sounds\\ding.wav"));
    network.inject(player, "loop", boolean(true));
    network.inject(player, "fileName", text("C:\\sounds\\ding.wav"));
    network.inject(player, "loop", boolean(false));
    network.inject(player, "loop", boolean(false));
    EXPECT_EQ(calls(), (std::vector<std::string>{"C:\\sounds\\ding.wav 3 played", "C:\\sounds\\ding.wav 11 played",
                                                 "stop 0", "stop 0"}));
}

TEST_F(SoundPlayerTest, TheNameIsNotResolvedAndAFailureChangesNothing)
{
    getVandrel()->setBasePath(Str("C:\\sounds"));
    vn::testing::FatalLogCapture log;
    SystemNetwork network;
    Ref<Processor> player = network.add("SoundPlayer");
    network.inject(player, "loop", boolean(true));
    network.inject(player, "fileName", text("ding.wav"));   // relative to the process's folder: not found
    network.inject(player, "fileName", text("SystemAsterisk"));
    network.inject(player, "fileName", text(""));
    network.inject(player, "fileName", text("C:\\sounds\\ding.wav"));
    EXPECT_EQ(calls(), (std::vector<std::string>{"ding.wav 11 failed", "SystemAsterisk 11 failed", " 11 failed",
                                                 "C:\\sounds\\ding.wav 11 played"}));
    EXPECT_TRUE(refCast<SoundPlayer>(player)->isLooping()) << "a failed sound leaves the loop setting";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"SoundPlayer : cannot play ding.wav: No such file or directory",
                                                      "SoundPlayer : cannot play SystemAsterisk: No such file or directory"}))
        << "one line for each name that does not play; an empty name asks for nothing";
}

// What is no sound file is said by its kind; nothing is waited for.
TEST_F(SoundPlayerTest, ALineNamesWhyAFileDoesNotPlay)
{
    ASSERT_EQ(::mkfifo((drive.folder / "sounds/pipe.wav").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", drive.folder / "sounds/zero.wav");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (drive.folder / "sounds/socket.wav").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
    drive.file("sounds/large.wav", tinyWave());
    std::filesystem::resize_file(drive.folder / "sounds/large.wav", uint64_t(100) << 30); // sparse
    drive.file("sounds/text.wav", "no wave at all");
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"pipe.wav", "no program writes the pipe"},
        {"zero.wav", "not a regular file (a device)"},
        {"socket.wav", "not a regular file (a socket)"},
        {"large.wav", "larger than 67108864 bytes"},
    };
    vn::testing::FatalLogCapture log;
    SystemNetwork network;
    Ref<Processor> player = network.add("SoundPlayer");
    std::vector<std::string> expected;
    for (const auto& each : cases) {
        network.inject(player, "fileName", text(("C:\\sounds\\" + std::string(each.name)).c_str()));
        expected.push_back("SoundPlayer : cannot play C:\\sounds\\" + std::string(each.name) + ": " + each.reason);
    }
    EXPECT_EQ(log.lines(), expected);
    network.inject(player, "fileName", text("C:\\sounds\\text.wav"));
    ASSERT_EQ(log.lines().size(), std::size(cases) + 1);
    EXPECT_EQ(log.lines().back().rfind("SoundPlayer : cannot play C:\\sounds\\text.wav: ", 0), 0u) << log.lines().back();
    EXPECT_GT(log.lines().back().size(), std::string("SoundPlayer : cannot play C:\\sounds\\text.wav: ").size());
}

TEST_F(SoundPlayerTest, LinkingStopsASoundButPlaysNothing)
{
    SystemNetwork network;
    network.add("SoundPlayer");
    network.link();
    EXPECT_EQ(calls(), std::vector<std::string>{"stop 0"}) << "loop's default false stops; fileName gets nothing";
}

} // namespace
} // namespace system_test
