// The thread id, shell execution and system colours: the id of the delivering thread, the
// shell's "open" call with the name as received (an argument list: a name holding ';', '$()'
// or quotes runs nothing else; a failed open logged), and the 25 colours read once and handed
// to later connections.
#include "SystemTestSupport.h"

#include "platform/gui/SystemColors.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Thread.h"
#include "tests/ui/UiTestSupport.h"
#include "tokens/ColorTokens.h"

#include <chrono>
#include <thread>

namespace system_test {
namespace {

namespace fs = std::filesystem;

// --- ThreadId --------------------------------------------------------------------------------------

TEST(ThreadId, TheIdOfTheThreadThatDeliversTheSignal)
{
    SystemNetwork network;
    Ref<Processor> threadId = network.add("ThreadId");
    network.watch(threadId, "id");
    const std::string here = "id " + std::to_string(static_cast<int32_t>(plat::currentThreadId()));
    network.inject(threadId, "sig", signal());
    network.inject(threadId, "sig", signal());
    EXPECT_EQ(network.log.take(), (std::vector<std::string>{here, here}));

    Ref<Token> token = signal();
    uint32_t worker = 0;
    std::thread([&] {
        worker = plat::currentThreadId();
        network.inject(threadId, "sig", token);
    }).join();
    ASSERT_NE(worker, plat::currentThreadId());
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"id " + std::to_string(static_cast<int32_t>(worker))});
}

// --- ShellExec -------------------------------------------------------------------------------------

class ShellExecTest : public ::testing::Test {
protected:
    void TearDown() override { plat::ShellRecorder::stop(); }

    // An executable script under the drive's folder that writes "ran" to a marker file.
    fs::path script(const std::string& name, const fs::path& marker)
    {
        const fs::path path = drive.file(name, "#!/bin/sh\necho ran > '" + marker.string() + "'\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // The calls the recorder saw: "VERB | FILE | PARAMETERS | SHOW | ARGUMENTS".
    static std::vector<std::string> calls()
    {
        std::vector<std::string> lines;
        for (const plat::ShellCall& call : plat::ShellRecorder::calls()) {
            std::string line = call.verb + " | " + call.file + " | " + call.parameters + " | " +
                               std::to_string(call.showCommand) + " |";
            for (const std::string& argument : call.arguments)
                line += " [" + argument + "]";
            lines.push_back(line);
        }
        return lines;
    }

    DriveScope drive;
};

TEST_F(ShellExecTest, OpenHandsTheLastNameToTheShellAsReceived)
{
    plat::ShellRecorder::start(false);
    const fs::path program = script("bin/tool", drive.folder / "marker");
    vn::testing::FatalLogCapture log;
    SystemNetwork network;
    Ref<Processor> shell = network.add("ShellExec");
    network.inject(shell, "open", signal());   // no name yet: the shell fails, nothing else happens
    network.inject(shell, "fileName", text("C:\\bin\\tool"));
    EXPECT_EQ(plat::ShellRecorder::calls().size(), 1u) << "a new name alone opens nothing";
    network.inject(shell, "open", signal());
    network.inject(shell, "open", signal());
    const std::string started = "open | C:\\bin\\tool |  | 1 | [" + program.string() + "]";
    EXPECT_EQ(calls(), (std::vector<std::string>{"open |  |  | 1 |", started, started}));
    EXPECT_EQ(plat::ShellRecorder::calls()[0].result, plat::ShellResult::fileNotFound);
    EXPECT_TRUE(log.lines().empty()) << "an empty name asks for nothing; a started program is no failure";
    network.inject(shell, "fileName", text("C:\\bin\\missing"));
    network.inject(shell, "open", signal());
    EXPECT_TRUE(network.log.take().empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ShellExec : cannot open C:\\bin\\missing (error 2)"});
}

TEST_F(ShellExecTest, ANameIsOneArgumentNeverACommandLine)
{
    plat::ShellRecorder::start(false);
    SystemNetwork network;
    Ref<Processor> shell = network.add("ShellExec");
    for (const char* name : {"C:\\tool; touch C:\\pwned", "C:\\tool $(touch C:\\pwned)", "\"C:\\tool\" & touch x",
                             "`touch pwned`"}) {
        network.inject(shell, "fileName", text(name));
        network.inject(shell, "open", signal());
    }
    for (const plat::ShellCall& call : plat::ShellRecorder::calls()) {
        EXPECT_NE(call.result, plat::ShellResult::started) << call.file << ": no such file";
        EXPECT_TRUE(call.arguments.empty()) << call.file;
    }
}

TEST_F(ShellExecTest, AProgramWhoseNameHoldsShellCharactersRunsAloneWithNoArguments)
{
    plat::ShellRecorder::start(true);
    const std::string name = "run;touch pwned$(touch pwned2)'x\"";
    const fs::path marker = drive.folder / "marker";
    const fs::path program = script(name, marker);
    plat::setCurrentDirectory(drive.folder.string());
    SystemNetwork network;
    Ref<Processor> shell = network.add("ShellExec");
    network.inject(shell, "fileName", text(("C:\\" + name).c_str()));
    network.inject(shell, "open", signal());
    ASSERT_EQ(plat::ShellRecorder::calls().size(), 1u);
    EXPECT_EQ(plat::ShellRecorder::calls()[0].arguments, std::vector<std::string>{program.string()});
    ASSERT_EQ(plat::ShellRecorder::calls()[0].result, plat::ShellResult::started);
    // The started program ends by itself; wait for its marker (real time, bounded).
    for (int i = 0; i < 500 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(drive.folder / "pwned"));
    EXPECT_FALSE(fs::exists(drive.folder / "pwned2"));
}

// --- SystemColors ----------------------------------------------------------------------------------

class SystemColorsTest : public ::testing::Test {
protected:
    void TearDown() override { plat::resetSystemColors(); }
};

TEST_F(SystemColorsTest, EachOutputCarriesItsColourReadAtCreation)
{
    plat::setSystemColor(plat::SystemColor::Highlight, plat::rgb(0, 128, 255));
    const plat::ColorRef window = plat::systemColor(plat::SystemColor::Window);
    SystemNetwork network;
    Ref<Processor> colors = network.add("SystemColors");
    plat::setSystemColor(plat::SystemColor::Window, plat::rgb(1, 2, 3));   // after creation: not seen
    ASSERT_EQ(colors->outputs.size(), 25);
    int index = 0;
    for (OutputPort* output : colors->outputs) {
        Ref<ColorToken> token = refCast<ColorToken>(output->getCurrentToken());
        ASSERT_TRUE(token) << index;
        float rgb[3];
        token->getRGB(rgb);
        const plat::ColorRef expected = index == int(plat::SystemColor::Window) ? window : plat::systemColor(index);
        EXPECT_EQ(rgb[0], plat::colorRed(expected) / 255.0f) << index;
        EXPECT_EQ(rgb[1], plat::colorGreen(expected) / 255.0f) << index;
        EXPECT_EQ(rgb[2], plat::colorBlue(expected) / 255.0f) << index;
        ++index;
    }
    Ref<ColorTk> highlight = refCast<ColorTk>(colors->findOutput(Str("highlight"))->getCurrentToken());
    EXPECT_EQ(highlight->red.get(), 0.0f);
    EXPECT_NEAR(highlight->green.get(), 0.50196f, 1e-5f);
    EXPECT_EQ(highlight->blue.get(), 1.0f);
}

TEST_F(SystemColorsTest, ConnectionsMadeLaterGetTheSameColourAtOnce)
{
    SystemNetwork network;
    Ref<Processor> colors = network.add("SystemColors");
    network.watch(colors, "buttonFace", "first");
    network.watch(colors, "buttonFace", "second");
    network.watch(colors, "infoBackground");
    ASSERT_EQ(network.log.seen().size(), 3u);
    EXPECT_EQ(network.log.seen()[0].token.get(), network.log.seen()[1].token.get()) << "one token for every connection";
    EXPECT_EQ(network.log.take(), (std::vector<std::string>{"first 192,192,192", "second 192,192,192",
                                                            "infoBackground 255,255,225"}));
}

} // namespace
} // namespace system_test
