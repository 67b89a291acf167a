// A writer that a clock drives (a write every 10 ms), in a vnnet run killed with SIGKILL at
// moments spread over the run, 20 times for each kind of file (a small text, a large one, a
// universe): the file is the old one or a whole new one after every kill, never empty or cut.
// What a kill leaves beside the file is removed by the next run that writes it. The moments come
// from one measured run; no verdict depends on where they land.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tools_test {
namespace {

namespace fs = std::filesystem;

struct WriterCase {
    const char* name;
    std::string writer; // the script lines that make the writer "w" and give it its token
};

std::vector<WriterCase> writerCases()
{
    const std::string universe = std::string(VN_SOURCE_DIR) + "/tests/components/scene3d/fixtures/room.uni";
    return {
        {"small text", "new w IntegerWriter\ndefault w.val 12345\n"},
        {"large text", "new w TextWriter\ndefault w.val " + std::string(300 * 1024, 'x') + "\n"},
        {"universe", "new r TovekReader\nnew h UniverseHolder\nnew w TovekWriter\nconnect r.val h.set\nconnect h.val w.val\n"
                     "inject r.fileName " + universe + "\n"},
    };
}

// The writer given the file's name at every tick of a 10 ms timer, for `milliseconds`.
std::string tickingScript(const WriterCase& writer, const std::string& file, int milliseconds)
{
    return writer.writer + "new t SimpleTimer\n"
                           "default t.Period 0.01\n"
                           "new n TextEvMaker\n"
                           "default n.val " + file + "\n"
                           "connect t.Tic n.send\n"
                           "connect n.ev w.fileName\n"
                           "link\n"
                           "inject t.Start\n"
                           "wait " + std::to_string(milliseconds) + "\n";
}

// vnnet on the script, headless, its output and errors dropped: its process id.
pid_t startVnnet(const std::string& script)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {VNNET_PATH, script};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    std::vector<std::string> settings = {"VN_DISPLAY=headless"};
    for (char** each = environ; *each; ++each)
        if (std::string(*each).rfind("VN_DISPLAY=", 0) != 0)
            settings.push_back(*each);
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    pid_t process = -1;
    if (posix_spawn(&process, VNNET_PATH, &actions, nullptr, arguments.data(), environment.data()) != 0)
        process = -1;
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

TEST(WriterKilled, TheFileIsTheOldOneOrAWholeNewOneAfterEveryKill)
{
    constexpr int kills = 20;
    for (const WriterCase& writer : writerCases()) {
        SCOPED_TRACE(writer.name);
        const vn::testing::ScratchFolder folder("writer-killed");
        const std::string file = folder.file("kept.txt");
        const std::string old = "the old file\r\n";

        // The new file, and how long a run that writes it a while takes here and now.
        ASSERT_TRUE(writeFile(folder.file("whole.vnnet"), tickingScript(writer, file, 300)));
        const auto start = std::chrono::steady_clock::now();
        ToolRun whole = runTool(VNNET_PATH, "'" + folder.file("whole.vnnet") + "'", "VN_DISPLAY=headless");
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(whole.status, 0) << whole.errors;
        const std::string written = vn::test::readFile(file);
        ASSERT_FALSE(written.empty());

        ASSERT_TRUE(writeFile(folder.file("ticking.vnnet"), tickingScript(writer, file, 600000)));
        std::map<std::string, int> outcomes; // how the kills fell, for the record
        for (int kill = 0; kill < kills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            ASSERT_TRUE(writeFile(file, old));
            const pid_t run = startVnnet(folder.file("ticking.vnnet"));
            ASSERT_GT(run, 0);
            // From the start to past the measured run, with a spread inside each tick.
            std::this_thread::sleep_for(took * (kill + 0.5) * 1.2 / kills + std::chrono::microseconds(kill * 433 % 10000));
            ::kill(run, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(run, &status, 0), run);
            const std::string now = vn::test::readFile(file);
            EXPECT_TRUE(now == old || now == written) << "the file is " << now.size() << " bytes, neither the old file ("
                                                      << old.size() << ") nor the new one (" << written.size() << ")";
            ++outcomes[now == old ? "old" : now == written ? "new" : "broken"];
        }
        for (const auto& [outcome, count] : outcomes)
            RecordProperty(std::string(writer.name) + " " + outcome, count);
        // A run that writes the file removes what the kills left beside it.
        ASSERT_EQ(runTool(VNNET_PATH, "'" + folder.file("whole.vnnet") + "'", "VN_DISPLAY=headless").status, 0);
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"kept.txt", "ticking.vnnet", "whole.vnnet"}));
    }
}

} // namespace
} // namespace tools_test
