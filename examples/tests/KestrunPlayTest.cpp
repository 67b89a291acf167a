// Each example played by kestrun, headless, as `./run demo` plays it: the message boxes its
// scripts show are exactly those of <name>.expected, so the networks really computed what the
// scripts were sent, and the pages were walked in the order the scripts asked; and nothing
// reaches the fatal log, whose lines kestrun copies to standard error.
#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "ExampleSupport.h"

#include <fstream>
#include <sstream>
#include <string>

namespace examples_test {
namespace {

std::vector<std::string> linesOf(const std::string& path, bool messageBoxesOnly)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        if (!messageBoxesOnly || line.rfind("[message box]", 0) == 0)
            lines.push_back(line);
    return lines;
}

class PlayedExamples : public ::testing::TestWithParam<std::string> {
protected:
    TemporaryRegistry m_registry;
};

TEST_P(PlayedExamples, ShowExactlyTheExpectedMessageBoxes)
{
    const std::string name = GetParam();
    std::istringstream servers(VN_SERVER_LIBRARIES);
    std::string server;
    while (servers >> server)
        ASSERT_EQ(runCommand(std::string(VN_REGSVR) + " -s " + server), 0) << server;
    const std::string folder = m_registry.folder();
    const std::string messages = folder + "/messages.txt";
    // The examples' pages do their work (the scene reads its universe) within the exit time, which
    // a sanitizer build needs several times over.
    std::string command = "VN_DISPLAY=headless VN_EXIT_AFTER_MS=" + std::to_string(2000 * VN_BUILD_SLOWNESS)
                          + " VN_DRIVE_C=" + folder + " VN_SCREENSHOT= "
                          + std::string(VN_KESTRUN) + " " + documentPath(name) + " 2>" + messages;
    EXPECT_EQ(runCommand(command), 0);
    std::string expected = std::string(VN_EXAMPLES_SOURCE_DIR) + "/" + name + "/" + name + ".expected";
    EXPECT_EQ(linesOf(messages, true), linesOf(expected, false));
    for (const std::string& line : linesOf(messages, false))
        EXPECT_NE(line.rfind("[fatal log]", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(Examples, PlayedExamples, ::testing::ValuesIn(exampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace examples_test

#endif
