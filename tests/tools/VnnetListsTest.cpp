// What vnnet tells of the engine besides running scripts: the commands a 3D view takes, made
// from the view's command table, and what its usage says of project data and of couplers.
#include "ToolRun.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace tools_test {
namespace {

ToolRun runVnnet(const std::string& arguments) { return runTool(VNNET_PATH, arguments, "VN_DISPLAY=headless"); }

bool holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(VnnetViewCommands, ListsTheCommandsOfTheViewsTableAndNoStepObjects)
{
    ToolRun run = runVnnet("--view-commands");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> commands = linesOf(run.out);
    for (const char* command : {"TogglePerspOrtho", "InitViewPt", "Pi1ViewPt", "FLTViewPt", "SetLeftSpin", "ClearRotate",
                                "CenterView", "SpeedUp"})
        EXPECT_TRUE(holds(commands, command)) << command;
    // The objects the Set... commands install turn or move the observer; they are no commands.
    for (const char* step : {"LeftRotater", "ForwardMover", "LeftSpinner"})
        EXPECT_FALSE(holds(commands, step)) << step;
    for (const std::string& command : commands)
        EXPECT_TRUE(std::regex_match(command, std::regex("[A-Za-z0-9]+"))) << command;
}

// Every command the scene example sends to its view is one the view takes.
TEST(VnnetViewCommands, ListsEveryCommandTheSceneExampleSends)
{
    const std::vector<std::string> commands = linesOf(runVnnet("--view-commands").out);
    const std::string source = vn::test::readFile((std::filesystem::path(VN_SOURCE_DIR) / "examples/scene/scene.tesk").string());
    const std::regex sent("Command\\.InjectText \"([A-Za-z0-9]+)\"");
    int found = 0;
    for (std::sregex_iterator match(source.begin(), source.end(), sent), end; match != end; ++match, ++found)
        EXPECT_TRUE(holds(commands, (*match)[1].str())) << (*match)[1].str();
    EXPECT_GE(found, 5);
}

// The commands examples/README.md names are commands the view takes (the other names there are
// a processor, the modes and the activities the scene uses).
TEST(VnnetViewCommands, TheExamplesReadmeNamesOnlyCommandsTheViewTakes)
{
    const std::vector<std::string> commands = linesOf(runVnnet("--view-commands").out);
    const std::string readme = vn::test::readFile((std::filesystem::path(VN_SOURCE_DIR) / "examples/README.md").string());
    const size_t start = readme.find("## The commands of a 3D view");
    ASSERT_NE(start, std::string::npos);
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    const std::vector<std::string> others = {"TovekView", "TextScriptSrc", "RealisticSpots", "Solid",
                                             "Wireframe", "ObsMove", "ObsOrbit", "ObjTurn"};
    const std::regex named("`([A-Z][A-Za-z0-9]+)`");
    int found = 0;
    for (std::sregex_iterator match(section.begin(), section.end(), named), end; match != end; ++match) {
        const std::string name = (*match)[1].str();
        if (std::find(others.begin(), others.end(), name) != others.end())
            continue;
        ++found;
        EXPECT_TRUE(holds(commands, name)) << name;
    }
    EXPECT_GE(found, 8);
}

TEST(VnnetUsage, SaysThatDataEmitsAtOnceAndNamesTheCouplers)
{
    ToolRun run = runVnnet("--help");
    ASSERT_EQ(run.status, 0);
    for (const char* words : {"--view-commands", "emits at once", "watch lines that should see it come before it",
                              "through a holder", "through a watcher", "an event maker"})
        EXPECT_NE(run.out.find(words), std::string::npos) << words;
}

} // namespace
} // namespace tools_test
