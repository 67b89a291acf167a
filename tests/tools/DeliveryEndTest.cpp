// A delivery that lasts past the exit time: one signal into a repeater that sends a million
// signals into a counter whose value goes down a chain of 200 adders, some seconds of work in
// one emission. The exit time's guard interrupts it as it interrupts a script that lasts: the
// tokens it has yet to hand on stay where they are, the fatal log says where the delivery
// stopped, and vnnet ends for its exit time (status 0), not for a quit request, and not once
// the whole delivery is done.
#include "ToolRun.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using namespace tools_test;

TEST(DeliveryEnd, ADeliveryLastingPastTheExitTimeStopsThereAndVnnetEndsForIt)
{
    constexpr int adders = 200;
    std::string script = "new h SigRepeat\n"
                         "new r SigRepeat\n"
                         "default r.count 1000000\n"
                         "new c IntCounter\n"
                         "connect h.rep r.sig\n"
                         "connect r.rep c.inc\n";
    for (int i = 1; i <= adders; ++i)
        script += "new a" + std::to_string(i) + " IntAdd\n";
    script += "link\nconnect c.val a1.a\n";
    for (int i = 2; i <= adders; ++i)
        script += "connect a" + std::to_string(i - 1) + ".res a" + std::to_string(i) + ".a\n";
    script += "inject h.sig\nwait 600000\n";
    const vn::testing::ScratchFolder folder("delivery-end");
    const std::string path = folder.file("long.vnnet");
    ASSERT_TRUE(writeFile(path, script));
    // Long enough for the making, whatever the build; the delivery outlasts it many times over.
    const int exitAfter = 300 * VN_BUILD_SLOWNESS;
    const ToolRun run = runTool(VNNET_PATH, "'" + path + "'",
                                "VN_DISPLAY=headless VN_EXIT_AFTER_MS=" + std::to_string(exitAfter));
    EXPECT_EQ(run.status, 0) << run.errors;
    // It stops at whichever input it reaches next: the counter's or an adder's.
    const std::regex told("\\[fatal log\\] delivery stopped at control '(c' \\(IntCounter\\), input inc|a[0-9]+' "
                          "\\(IntAdd\\), input a): the program is ending\nvnnet: line "
                          + std::to_string(2 * adders + 8) + ": ended by VN_EXIT_AFTER_MS\n");
    EXPECT_TRUE(std::regex_match(run.errors, told)) << run.errors;
}

} // namespace
