// Runs every .vnnet script of a "scripts" folder under tests/ (the drivers' own in
// tests/tools/scripts, each component family's beside its tests) through vnnet and compares
// what it prints with the script's own expectation lines:
//   # expect: LINE           the next line vnnet prints on standard output (all of them, in order)
//   # expect-exit: N         the exit status (0 when not given)
//   # expect-stderr: TEXT    a line vnnet prints on standard error
#include "ToolRun.h"

#include "platform/draw/PngWriter.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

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
using namespace tools_test;

const fs::path testsFolder = fs::path(VN_SOURCE_DIR) / "tests";

std::vector<std::string> readLines(const fs::path& path) { return linesOf(vn::test::readFile(path.string())); }

struct VnnetRun {
    int status = -1;
    std::vector<std::string> out;
    std::vector<std::string> errors;
};

// environment: "NAME=VALUE ..." settings for this run alone.
VnnetRun runVnnet(const std::string& arguments, const std::string& environment = "")
{
    ToolRun run = runTool(VNNET_PATH, arguments, environment);
    return {run.status, linesOf(run.out), linesOf(run.errors)};
}

// The scripts' paths relative to tests/, without the extension: the .vnnet files of the folders
// named "scripts" (other test programs keep fixtures of their own elsewhere).
std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(testsFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".vnnet"
            && entry.path().parent_path().filename() == "scripts")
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
    EXPECT_EQ(missing.errors, std::vector<std::string>{"vnnet: cannot open '/nonexistent/script.vnnet': No such file or directory"});
}

// "-" reads the script from the standard input: a closed one is an error, not an empty script.
TEST(Vnnet, AClosedStandardInputIsAnErrorNotAnEmptyScript)
{
    VnnetRun closed = runVnnet("- <&-");
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(closed.errors, std::vector<std::string>{"vnnet: cannot read the standard input: it is closed"});
    EXPECT_EQ(closed.out, std::vector<std::string>{});
    VnnetRun empty = runVnnet("- </dev/null");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.errors, std::vector<std::string>{});
    VnnetRun piped = runVnnet("- <'" + (testsFolder / "tools/scripts/byte_order_mark.vnnet").string() + "'");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, std::vector<std::string>{"e.out marked"});
}

TEST(Vnnet, HelpDescribesEveryCommandOfTheScriptLanguage)
{
    VnnetRun run = runVnnet("--help");
    ASSERT_EQ(run.status, 0);
    for (const char* command : {"new NAME TYPE [at X Y W H]", "data NAME TEXT", "default NAME.PORT TEXT",
                                "connect A.OUT B.IN", "watch NAME.PORT", "link", "inject NAME.PORT [TEXT]",
                                "idle [N]", "wait MS"}) {
        const std::string start = std::string("  ") + command + " ";
        EXPECT_TRUE(std::any_of(run.out.begin(), run.out.end(),
                                [&](const std::string& line) { return line.rfind(start, 0) == 0; }))
            << command;
    }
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
        for (const char* option : {"--palette", "--ports TYPE", "--help"})
            EXPECT_TRUE(std::any_of(usage.begin(), usage.end(),
                                    [&](const std::string& line) { return line.find(option) != std::string::npos; }))
                << option;
        EXPECT_TRUE((test.firstError ? run.out : run.errors).empty());
    }
}

// --ports: one line per port of a processor of the type, inputs first, each in port order.
TEST(Vnnet, PortsOfATypeInPortOrder)
{
    struct Case {
        const char* type;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"IntAdder", {"input | a | IntegerToken | data", "input | b | IntegerToken | data",
                      "output | sum | IntegerToken | data"}},
        {"SignalCounter", {"input | tick | StatelessToken | event", "input | reset | StatelessToken | event",
                           "output | count | IntegerToken | data", "output | done | StatelessToken | event"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        VnnetRun run = runVnnet(std::string("--ports ") + test.type);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, test.lines);
        EXPECT_EQ(run.errors, std::vector<std::string>{});
    }
    VnnetRun unknown = runVnnet("--ports NoSuchType");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, std::vector<std::string>{});
    EXPECT_EQ(unknown.errors, std::vector<std::string>{"vnnet: unknown processor type 'NoSuchType'"});
    VnnetRun missing = runVnnet("--ports");
    EXPECT_EQ(missing.status, 2);
    ASSERT_FALSE(missing.errors.empty());
    EXPECT_EQ(missing.errors.front(), "vnnet: --ports takes one processor type");
}

// The bytes of a literal, zeros inside included.
template <size_t N>
std::string bytesOf(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// A file that is no script, given as the script: status 2 and one line that says so, none of
// the file's bytes on the terminal.
TEST(Vnnet, AFileThatIsNoScriptIsOneLineAndStatusTwo)
{
    const vn::testing::ScratchFolder folder("vnnet-noscript");
    struct Case {
        const char* name;
        std::string bytes; // none: a folder of that name
        const char* reason;
    };
    const Case cases[] = {
        {"picture.png", bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"), "is not a script (it holds binary data)"},
        {"project.tsk", bytesOf("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0>\0\3\0\xFE\xFF"),
         "is not a script (it holds binary data)"},
        {"escape.txt", "new e TextEcho\n\x1b[2Jinject e.in x\n", "is not a script (it holds binary data)"},
        {"folder.vnnet", "", "is a folder, not a script"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = folder.file(test.name);
        if (test.bytes.empty())
            fs::create_directory(path);
        else
            ASSERT_TRUE(writeFile(path, test.bytes));
        ToolRun run = runTool(VNNET_PATH, "'" + path + "'");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.errors, "vnnet: '" + path + "' " + test.reason + "\n");
    }
    // A project source is a text: its first line is the error.
    const std::string source = folder.file("source.tesk");
    ASSERT_TRUE(writeFile(source, "document \"Name\"\nwindow 100 100\n"));
    ToolRun run = runTool(VNNET_PATH, "'" + source + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "vnnet: line 1: unknown command 'document'\n");
}

} // namespace
