// A headless vnnet script that ends right after `link`: its screenshot shows the page as it
// stands, every widget drawn and every processor without a picture hidden, the same picture as
// when the script waits 0.8 s before it ends.
#include "ToolRun.h"

#include "platform/draw/PngWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace tools_test;

struct EndCase {
    const char* name;
    const char* script;
};

void PrintTo(const EndCase& endCase, std::ostream* out) { *out << endCase.name; }

const EndCase endCases[] = {
    {"OneDisplay", "new DD TextDisplay at 10 10 300 30\nlink\n"},
    {"DisplayWithItsText", "new DD TextDisplay at 10 10 300 30\ndefault DD.val shown at the end\nlink\n"},
    // A constant's text window and an adder have nothing to show outside edit mode.
    {"SeveralProcessors",
     "new C TextConstant\ndata C str=from a constant\nnew A IntAdd\nnew G HGauge at 10 50 160 40\n"
     "new DD TextDisplay at 10 10 300 30\nconnect C.val DD.val\ndefault G.val 0.5\nlink\n"},
};

class VnnetEndPicture : public ::testing::TestWithParam<EndCase> {};

TEST_P(VnnetEndPicture, ScriptEndingAtLinkShowsWhatAWaitShows)
{
    const vn::testing::ScratchFolder folder("vnnet-end-picture");
    std::string pictures[2];
    for (int waits = 0; waits < 2; ++waits) {
        const std::string script = folder.file(waits ? "waits.vnnet" : "ends.vnnet");
        pictures[waits] = folder.file(waits ? "waits.png" : "ends.png");
        ASSERT_TRUE(writeFile(script, std::string(GetParam().script) + (waits ? "wait 800\n" : "")));
        ToolRun run = runTool(VNNET_PATH, "'" + script + "'", "VN_DISPLAY=headless VN_SCREENSHOT='" + pictures[waits] + "'");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
    }
    plat::Surface waited;
    ASSERT_TRUE(plat::readPng(pictures[1], waited));
    const plat::Pixel background = waited.pixel(2, 2);
    EXPECT_NE(waited.pixel(10, 10), background) << "the display's frame is drawn";
    EXPECT_TRUE(samePicture(pictures[0], pictures[1])) << "the picture at the script's end differs from the one 0.8 s later";
}

INSTANTIATE_TEST_SUITE_P(Scripts, VnnetEndPicture, ::testing::ValuesIn(endCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
