// Runs every scripts/*.vnnet of this folder through vnnet and compares what it prints with the
// script's expectation lines ("# expect: LINE", all of standard output in order;
// "# expect-exit: N", 0 when not given).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path s_scripts = fs::path(VN_SOURCE_DIR) / "tests" / "components" / "logic" / "scripts";

std::vector<std::string> readLines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(s_scripts))
        if (entry.path().extension() == ".vnnet")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LogicScript : public ::testing::TestWithParam<std::string> {};

TEST_P(LogicScript, PrintsWhatItExpects)
{
#ifndef VNNET_PATH
    GTEST_SKIP() << "vnnet is not built";
#else
    const fs::path script = s_scripts / (GetParam() + ".vnnet");
    std::vector<std::string> expected;
    int expectedStatus = 0;
    const std::string expectTag = "# expect: ";
    const std::string exitTag = "# expect-exit: ";
    for (const std::string& line : readLines(script)) {
        if (line.rfind(expectTag, 0) == 0)
            expected.push_back(line.substr(expectTag.size()));
        else if (line.rfind(exitTag, 0) == 0)
            expectedStatus = std::atoi(line.substr(exitTag.size()).c_str());
    }
    const fs::path output = fs::temp_directory_path() / ("logic-script-" + std::to_string(getpid()) + ".out");
    const std::string command = std::string("'") + VNNET_PATH + "' '" + script.string() + "' >'" + output.string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, expectedStatus);
    EXPECT_EQ(readLines(output), expected);
    fs::remove(output);
#endif
}

INSTANTIATE_TEST_SUITE_P(Scripts, LogicScript, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace
