// A delivery nested deeper than the stack allows: a chain of processors, each one's result
// into the next one, goes down the call stack one handler after the other. Past the room the
// thread's stack has, the token stops at the input it reached, with one line in the fatal log
// that names that processor; the program goes on, and so does the rest of the network.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using namespace tools_test;

// The line, with the control's name in two parts (letters, number) and its processor's type.
const std::regex stopLine("\\[fatal log\\] stack overflow: a delivery nested too deep stopped at (?:page '[A-Za-z]+', )?"
                          "control '([A-Za-z]+)([0-9]+)' \\(([A-Za-z]+)\\), input a");

// vnnet: 50,000 adders in a chain (not linked), a value injected at its head and one near its
// end. The first stops where the main thread's stack ends, the second reaches the end.
TEST(DeepDelivery, AChainDeeperThanTheStackStopsWithOneLineAndTheScriptGoesOn)
{
    constexpr int length = 50000;
    std::string script;
    for (int i = 0; i < length; ++i)
        script += "new P" + std::to_string(i) + " IntAdd\n";
    for (int i = 0; i + 1 < length; ++i)
        script += "connect P" + std::to_string(i) + ".res P" + std::to_string(i + 1) + ".a\n";
    script += "watch P" + std::to_string(length - 1) + ".res\n";
    script += "inject P0.a 5\n";
    script += "inject P" + std::to_string(length - 10) + ".a 7\n";
    const vn::testing::ScratchFolder folder("deep-delivery");
    const std::string path = folder.file("chain.vnnet");
    ASSERT_TRUE(writeFile(path, script));
    ToolRun run = runTool(VNNET_PATH, "'" + path + "'", "VN_DISPLAY=headless");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, "P" + std::to_string(length - 1) + ".res 7\n");
    std::vector<std::string> errors = linesOf(run.errors);
    ASSERT_EQ(errors.size(), 1u) << run.errors;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(errors[0], match, stopLine)) << errors[0];
    EXPECT_EQ(match[1].str(), "P");
    EXPECT_GT(std::stoi(match[2].str()), 1000) << "stopped where the stack has room";
    EXPECT_LT(std::stoi(match[2].str()), length - 1);
    EXPECT_EQ(match[3].str(), "IntAdd");
}

#if defined(VN_KESTRUN)

// A project whose start page holds a chain of negations. Once the page is linked, its script
// sends a value down the whole chain, then one into a short network of its own, whose result it
// shows in a box and then ends the session.
std::string chainPage(int length)
{
    std::string source = "document \"Deep\"\nwindow 200 100\npage \"Chain\" start\n";
    for (int i = 0; i < length; ++i) {
        source += "  plugcompo N" + std::to_string(i) + " 0 0 10 10\n    processor IntNeg\n";
        if (i + 1 < length)
            source += "    connect res -> N" + std::to_string(i + 1) + ".a\n";
        source += "  end plugcompo\n";
    }
    source +=
        "  plugcompo Head 0 0 10 10\n    processor IntegerScriptSrc\n    connect val -> HeadHold.set\n  end plugcompo\n"
        "  plugcompo HeadHold 0 0 10 10\n    processor IntegerHolder\n    connect val -> N0.a\n  end plugcompo\n"
        "  plugcompo Near 0 0 10 10\n    processor IntegerScriptSrc\n    connect val -> NearHold.set\n  end plugcompo\n"
        "  plugcompo NearHold 0 0 10 10\n    processor IntegerHolder\n    connect val -> Twice.a\n  end plugcompo\n"
        "  plugcompo Twice 0 0 10 10\n    processor IntNeg\n    connect res -> Watch.val\n  end plugcompo\n"
        "  plugcompo Watch 0 0 10 10\n    processor IntegerWatcher\n    connect newVal -> Shown.val\n  end plugcompo\n"
        "  plugcompo Shown 0 0 10 10\n    processor IntegerScriptSink\n"
        "    handler SendInteger(Val)\n      MsgBox \"after \" & Val\n      Leave.InjectSignal\n    end handler\n"
        "  end plugcompo\n"
        "  plugcompo Leave 0 0 10 10\n    processor SignalScriptSrc\n    connect sig -> Ends.exit\n  end plugcompo\n"
        "  plugcompo Ends 0 0 10 10\n    processor Session\n  end plugcompo\n"
        "  plugcompo Go 0 0 10 10\n    processor Starter\n    connect init -> Ready.sig\n  end plugcompo\n"
        "  plugcompo Ready 0 0 10 10\n    processor SignalScriptSink\n"
        "    handler SendSignal()\n      Head.InjectInteger 1\n      Near.InjectInteger 3\n    end handler\n"
        "  end plugcompo\n"
        "end page\n";
    return source;
}

// kestrun on a 1 MB stack: the value sent down the chain of 4,000 stops with one line, and the
// page plays on: the second value reaches the script, which shows it and ends the session.
TEST(DeepDelivery, APageKeepsPlayingAfterADeliveryStopped)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun pack = bench.pack("deep", chainPage(4000));
    ASSERT_EQ(pack.status, 0) << pack.errors;
    ToolRun play = bench.playUntilClosed("deep", 120000, "ulimit -s 1024 &&");
    EXPECT_EQ(play.status, 0) << play.errors;
    std::vector<std::string> errors = linesOf(play.errors);
    ASSERT_EQ(errors.size(), 2u) << play.errors;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(errors[0], match, stopLine)) << errors[0];
    EXPECT_EQ(match[1].str(), "N");
    EXPECT_EQ(match[3].str(), "IntNeg");
    EXPECT_EQ(errors[1], "[message box] VBScript | after -3");
}

#endif

} // namespace
