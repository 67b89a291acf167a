// Runs every cases/*.vbs file and compares what it shows with its "' expect:" lines (see
// ScriptCaseRunner.h for what a run shows).
#include "ScriptCaseRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace plat::script {
namespace {

std::filesystem::path casesDirectory() { return SCRIPT_CASES_DIR; }

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(casesDirectory(), error)) {
        if (entry.path().extension() == ".vbs")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> expectedLines(const std::string& source)
{
    std::vector<std::string> expected;
    std::istringstream stream(source);
    std::string line;
    const std::string marker = "' expect: ";
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t found = line.find(marker);
        if (found != std::string::npos)
            expected.push_back(line.substr(found + marker.size()));
    }
    return expected;
}

class LanguageCase : public ::testing::TestWithParam<std::string> { };

TEST_P(LanguageCase, ShowsExpectedLines)
{
    std::ifstream file(casesDirectory() / (GetParam() + ".vbs"), std::ios::binary);
    ASSERT_TRUE(file) << "cannot read the case file";
    std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto expected = expectedLines(source);
    ASSERT_FALSE(expected.empty()) << "a case file needs expect lines";

    EXPECT_EQ(testing::runScriptCase(source), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageCase, ::testing::ValuesIn(caseNames()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace plat::script
