// A writer that a clock drives (a write every millisecond), in a vnnet run killed with SIGKILL at
// moments spread over the run, 20 times for each kind of file (a small text, a large one, a
// universe): the file is the old one or a whole new one after every kill, never empty or cut, and
// nothing is left beside it. What a kill leaves in the programs' passing folder (a new version
// killed as it took the file's place) is removed by the next run that writes. The moments come
// from one measured run; no verdict depends on where they land.
#include "ToolRun.h"
#include "VnnetProcess.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

// The writer given the file's name every millisecond, for `milliseconds`.
std::string tickingScript(const WriterCase& writer, const std::string& file, int milliseconds)
{
    return tickingWriterScript(writer.writer, file, "0.001", milliseconds);
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriterKilled, TheFileIsTheOldOneOrAWholeNewOneAndNothingIsLeftBesideIt)
{
    constexpr int kills = 20;
    for (const WriterCase& writer : writerCases()) {
        SCOPED_TRACE(writer.name);
        const vn::testing::ScratchFolder folder("writer-killed");
        // The programs' data (their passing folder) in a folder of the test's own.
        const vn::testing::ScratchFolder data("writer-killed-data");
        const std::string dataSetting = "XDG_DATA_HOME=" + data.path().string();
        const std::string file = folder.file("kept.txt");
        const std::string old = "the old file\r\n";
        const std::vector<std::string> scripts = {"kept.txt", "ticking.vnnet", "whole.vnnet"};

        // The new file, and how long a run that writes it a while takes here and now.
        ASSERT_TRUE(writeFile(folder.file("whole.vnnet"), tickingScript(writer, file, 300)));
        const auto start = std::chrono::steady_clock::now();
        ToolRun whole = runTool(VNNET_PATH, "'" + folder.file("whole.vnnet") + "'", "VN_DISPLAY=headless " + dataSetting);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(whole.status, 0) << whole.errors;
        const std::string written = vn::test::readFile(file);
        ASSERT_FALSE(written.empty());

        ASSERT_TRUE(writeFile(folder.file("ticking.vnnet"), tickingScript(writer, file, 600000)));
        std::map<std::string, int> outcomes; // how the kills fell, for the record
        for (int kill = 0; kill < kills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            ASSERT_TRUE(writeFile(file, old));
            VnnetProcess run(folder.file("ticking.vnnet"), {dataSetting});
            ASSERT_TRUE(run.started());
            // From the start to past the measured run, with a spread inside each tick.
            std::this_thread::sleep_for(took * (kill + 0.5) * 1.2 / kills + std::chrono::microseconds(kill * 433 % 1000));
            run.signal(SIGKILL);
            ASSERT_TRUE(run.waitFor(std::chrono::seconds(30)));
            const std::string now = vn::test::readFile(file);
            EXPECT_TRUE(now == old || now == written) << "the file is " << now.size() << " bytes, neither the old file ("
                                                      << old.size() << ") nor the new one (" << written.size() << ")";
            EXPECT_EQ(namesIn(folder.path()), scripts) << "a kill left a file beside the written one";
            ++outcomes[now == old ? "old" : now == written ? "new" : "broken"];
        }
        for (const auto& [outcome, count] : outcomes)
            RecordProperty(std::string(writer.name) + " " + outcome, count);
        // A run that writes removes what the kills left in the passing folder.
        ASSERT_EQ(runTool(VNNET_PATH, "'" + folder.file("whole.vnnet") + "'", "VN_DISPLAY=headless " + dataSetting).status, 0);
        EXPECT_EQ(namesIn(folder.path()), scripts);
        EXPECT_EQ(namesIn(data.path() / "vandrel" / "replacing"), std::vector<std::string>{});
    }
}

} // namespace
} // namespace tools_test
