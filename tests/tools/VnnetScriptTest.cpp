// Runs every .vnnet script under tests/ (the drivers' own in tests/tools/scripts, each
// component family's beside its tests) through vnnet and compares what it prints with the
// script's own expectation lines:
//   # expect: LINE           the next line vnnet prints on standard output (all of them, in order)
//   # expect-exit: N         the exit status (0 when not given)
//   # expect-stderr: TEXT    a line vnnet prints on standard error
#include "platform/draw/PngWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path testsFolder = fs::path(VN_SOURCE_DIR) / "tests";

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

struct VnnetRun {
    int status = -1;
    std::vector<std::string> out;
    std::vector<std::string> errors;
};

// environment: "NAME=VALUE ..." settings for this run alone.
VnnetRun runVnnet(const std::string& arguments, const std::string& environment = "")
{
    std::string base = (fs::temp_directory_path() / ("vnnet-test-" + std::to_string(getpid()))).string();
    std::string command = environment + " '" + VNNET_PATH + "' " + arguments + " >'" + base + ".out' 2>'" + base + ".err'";
    VnnetRun run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readLines(base + ".out");
    run.errors = readLines(base + ".err");
    fs::remove(base + ".out");
    fs::remove(base + ".err");
    return run;
}

// The scripts' paths relative to tests/, without the extension.
std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(testsFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".vnnet")
            names.push_back(fs::relative(entry.path(), testsFolder).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string afterTag(const std::string& line, const std::string& tag)
{
    return line.rfind(tag, 0) == 0 ? line.substr(tag.size()) : std::string("\x01");
}

class VnnetScript : public ::testing::TestWithParam<std::string> {};

TEST_P(VnnetScript, PrintsWhatItExpects)
{
    fs::path script = testsFolder / (GetParam() + ".vnnet");
    std::vector<std::string> expectedOut;
    std::vector<std::string> expectedErrors;
    int expectedStatus = 0;
    for (const std::string& line : readLines(script)) {
        if (std::string text = afterTag(line, "# expect: "); text != "\x01")
            expectedOut.push_back(text);
        else if (std::string status = afterTag(line, "# expect-exit: "); status != "\x01")
            expectedStatus = std::atoi(status.c_str());
        else if (std::string error = afterTag(line, "# expect-stderr: "); error != "\x01")
            expectedErrors.push_back(error);
    }
    VnnetRun run = runVnnet("'" + script.string() + "'");
    EXPECT_EQ(run.status, expectedStatus);
    EXPECT_EQ(run.out, expectedOut);
    EXPECT_EQ(run.errors, expectedErrors);
}

INSTANTIATE_TEST_SUITE_P(Scripts, VnnetScript, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST(Vnnet, PaletteListsEveryProcessorTypeInPaletteOrder)
{
    VnnetRun run = runVnnet("--palette");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> expected{
        "Test | TextEcho | Passes each text on",
        "Test | IntAdder | Adds two integers",
        "Test | TextPrefix | Puts its prefix before each text",
        "Test | SignalCounter | Counts signals",
        "Test / Values | RealHalf | Halves a real",
        "Test / Values | BoolNot | Inverts a boolean",
        "Test / Values | TextSeqReverse | Reverses a sequence of texts",
    };
    // Other registered components may come around them; these keep their order.
    auto at = run.out.begin();
    for (const std::string& line : expected) {
        at = std::find(at, run.out.end(), line);
        ASSERT_NE(at, run.out.end()) << line;
    }
    for (const std::string& line : run.out) {
        size_t first = line.find(" | ");
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_NE(line.find(" | ", first + 3), std::string::npos) << line;
    }
}

// The page of tests/tools/scripts/widgets_on_the_page.vnnet: a gauge and a text display in the
// grid's first two cells, an adder that takes no cell, a text display put at (8, 60, 200 x 30).
// Taken at once after the script, and after the page stayed for VN_EXIT_AFTER_MS.
class VnnetScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(VnnetScreenshot, ShowsTheWidgetsAtTheirPlaces)
{
    const std::string picture = (fs::temp_directory_path() / ("vnnet-page-" + std::to_string(getpid()) + ".png")).string();
    const fs::path script = testsFolder / "tools/scripts/widgets_on_the_page.vnnet";
    VnnetRun run = runVnnet("'" + script.string() + "'",
                            std::string("VN_DISPLAY=headless VN_EXIT_AFTER_MS=") + GetParam() + " VN_SCREENSHOT='" + picture + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, std::vector<std::string>{});
    plat::Surface page;
    ASSERT_TRUE(plat::readPng(picture, page)) << "no screenshot";
    fs::remove(picture);
    ASSERT_EQ(page.width(), 344) << "the page holds the widest row and a margin";
    ASSERT_EQ(page.height(), 98) << "the page holds the lowest view and a margin";

    const plat::Pixel background = page.pixel(2, 2);
    auto isBackground = [&](int32_t x, int32_t y) { return page.pixel(x, y) == background; };
    // Pixels darker than mid grey inside the rectangle: the text of a display.
    auto darkPixels = [&](plat::Rect r) {
        int count = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                const plat::Pixel p = page.pixel(x, y);
                count += plat::pixelRed(p) < 100 && plat::pixelGreen(p) < 100 && plat::pixelBlue(p) < 100;
            }
        return count;
    };

    // The gauge in the first cell (8, 8)-(168, 48) at three quarters of its range: a bar of
    // 120 pixels from its left edge in the default style's colour, the rest in its back colour.
    const plat::Pixel bar = page.pixel(8, 8);
    EXPECT_NE(bar, background);
    for (int32_t y = 8; y < 48; ++y)
        for (int32_t x = 8; x < 168; ++x)
            ASSERT_EQ(page.pixel(x, y) == bar, x < 128) << "gauge pixel " << x << "," << y;
    for (plat::Point outside : {plat::Point{7, 20}, plat::Point{60, 7}, plat::Point{60, 48}})
        EXPECT_TRUE(isBackground(outside.x, outside.y)) << "beside the gauge " << outside.x << "," << outside.y;
    EXPECT_TRUE(isBackground(4, 4)) << "the hidden adder shows nothing";

    // The text display of the second cell (176, 8)-(336, 48) shows its text, and so does the one
    // put at (8, 60)-(208, 90); nothing dark lies between them.
    EXPECT_GT(darkPixels({180, 12, 332, 44}), 20) << "the second cell's text";
    EXPECT_GT(darkPixels({12, 63, 204, 87}), 20) << "the placed display's text";
    EXPECT_TRUE(isBackground(172, 28)) << "between the cells";
    EXPECT_TRUE(isBackground(340, 28)) << "after the row";
    EXPECT_EQ(darkPixels({0, 49, 344, 59}), 0) << "between the rows";
    EXPECT_EQ(darkPixels({212, 52, 344, 98}), 0) << "beside the placed display";
}

INSTANTIATE_TEST_SUITE_P(Vnnet, VnnetScreenshot, ::testing::Values("", "30"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return *info.param ? std::string("AfterExitTime") : std::string("AtTheScriptsEnd");
                         });

TEST(Vnnet, MissingScriptOrArgumentsAreUsageErrors)
{
    EXPECT_EQ(runVnnet("").status, 2);
    VnnetRun missing = runVnnet("/nonexistent/script.vnnet");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.errors, std::vector<std::string>{"vnnet: cannot open '/nonexistent/script.vnnet'"});
}

TEST(Vnnet, HelpOnOutputAndUnknownOptionsAsUsageErrors)
{
    struct Case {
        const char* arguments;
        int status;
        const char* firstError; // the line before the usage on standard error; null: the usage on standard output
    };
    const Case cases[] = {
        {"--help", 0, nullptr},
        {"-h", 0, nullptr},
        {"--bogus", 2, "vnnet: unknown option --bogus"},
        {"-x script.vnnet", 2, "vnnet: unknown option -x"},
        {"a.vnnet b.vnnet", 2, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        VnnetRun run = runVnnet(test.arguments);
        EXPECT_EQ(run.status, test.status);
        std::vector<std::string> usage = test.firstError ? run.errors : run.out;
        if (test.firstError && *test.firstError) {
            ASSERT_FALSE(usage.empty());
            EXPECT_EQ(usage.front(), test.firstError);
            usage.erase(usage.begin());
        }
        ASSERT_GE(usage.size(), 3u);
        EXPECT_EQ(usage[0].rfind("usage: vnnet SCRIPT", 0), 0u) << usage[0];
        EXPECT_NE(usage[2].find("--help"), std::string::npos) << usage[2];
        EXPECT_TRUE((test.firstError ? run.out : run.errors).empty());
    }
}

} // namespace
